#pragma once
// The settings windows: small tool windows owned by the main window,
// made when first asked for and then only shown and hidden. A window is filled from the
// document when it is opened and stores its controls when it is closed with
// its close box (or when it switches to another record), as one undo step
// named after the window; a store that changes nothing is no step. While
// open it listens to the records it shows: a change of one of them (an
// undo, a drag on the map) shows the new state, a delete of the record or a
// new document hides the window without storing.
#include "document/Change.h"
#include "document/RecordKind.h"
#include "ui/windows/FieldControl.h"
#include "ui/windows/Subscription.h"

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGridLayout;
class QPushButton;

namespace quib {

class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    // A hidden tool window titled `title`, at least `minimum` large (the
    // layout may make it larger: nothing is clipped at any font or scale).
    SettingsWindow(WindowServices& services, const QString& title, QSize minimum, QWidget* owner);
    ~SettingsWindow() override;

    // Fills the window from the document and shows it; an open window is
    // filled again, dropping what was typed.
    void open();
    // Stores the controls as one step and hides the window.
    void closeAndStore();
    // Hides the window without storing.
    void dismiss();
    // The window is open (shown).
    bool isOpen() const { return isVisible(); }

Q_SIGNALS:
    // The window opened or closed (the map view marks the record shown).
    void openChanged(bool open);

protected:
    // Document into controls.
    virtual void load() = 0;
    // Controls into the document, inside the window's step; the messages of
    // fields kept as they were go to `problems`.
    virtual void store(QStringList& problems) = 0;
    // The notice concerns a record the window shows.
    virtual bool concerns(const Change& change) const = 0;
    // The record shown is still there.
    virtual bool recordExists() const { return true; }
    // Hears every notice of the document, shown or hidden, the window's
    // own stores too, before the window refreshes for it (what a window
    // keeps between refreshes, the long lists, goes stale here).
    virtual void noticed(const Change& change) { (void)change; }
    // A notice that takes the record shown away hides the window; a window
    // that picks its record itself shows another one instead.
    virtual bool closesWhenGone() const { return true; }
    // Runs an edit the window makes itself (a button's add or delete) without
    // refreshing on its notices; the window refreshes after it.
    void quietly(const std::function<void()>& edits);
    // Stores every control into record `slot`.
    void storeControls(const std::vector<FieldControl*>& controls, int slot, QStringList& problems);
    // Runs the store as one step named after the window.
    void storeAsStep();
    // Sizes the window to its controls (after a row was shown or hidden).
    void fit();

    void closeEvent(QCloseEvent* event) override;

    WindowServices& services_;

private:
    void changed(const Change& change);

    Subscription subscription_;
    QSize minimum_;
    bool storing_ = false;
};

// Sizes a window to what its layout needs, never smaller than `minimum`
// (the smallest size its text gives): its minimum size becomes the larger
// of the two, so that the window cannot be made smaller than its controls.
// (A minimum size set on the window alone would let the layout squeeze its
// controls below their own minimum.)
void settingsWindow_fit(QWidget* window, QSize minimum);

// A window on one record of many (a building, a house, a trigger): it
// shows the record `slot()` and stores into it.
class RecordWindow : public SettingsWindow {
    Q_OBJECT
public:
    RecordWindow(WindowServices& services, RecordKind kind, const QString& title, QSize minimum, QWidget* owner);
    RecordKind kind() const { return kind_; }
    int slot() const { return slot_; }
    // Shows record `slot`; an open window stores the record it showed first.
    void openFor(int slot);

protected:
    bool concerns(const Change& change) const override;
    bool recordExists() const override;
    // Switches the window to record `slot` (a selector of the window): an
    // open window stores the record it showed first, then shows `slot`.
    void showSlot(int slot);
    // Shows record `slot` from the next load on, storing nothing.
    void setSlot(int slot) { slot_ = slot; }

private:
    RecordKind kind_;
    int slot_ = -1;
};

// Lays controls out in rows of one or two columns: item i goes to column
// i % columns, row i / columns; a check box fills its cell, any other
// control stands below its label (or beside it, in a grid of labels beside:
// each column is then a column of labels and one of controls, and a control
// without a label spans both).
class FieldGrid {
public:
    enum class Labels : std::uint8_t { Above, Beside };
    FieldGrid(QGridLayout* grid, int columns, Labels labels = Labels::Above)
        : grid_(grid), columns_(columns), labels_(labels)
    {
    }
    void add(const FieldControl& control);
    void add(QWidget* label, QWidget* control);
    // Leaves the next cell empty.
    void skip() { ++next_; }
    // The next item starts a row.
    void endRow();

private:
    QGridLayout* grid_;
    int columns_;
    Labels labels_;
    int next_ = 0;
};

// One row of a window made of a table: a field and how it is shown.
struct FieldRow {
    RecordKind kind;
    int field;
    ControlKind control = ControlKind::Auto;
};

// A window that is a table of fields of single records (general settings,
// lighting): groups of rows, each laid out in `columns` columns, one below
// the other.
class FieldTableWindow : public SettingsWindow {
    Q_OBJECT
public:
    FieldTableWindow(WindowServices& services, const QString& title, QSize minimum, int columns,
                     const std::vector<std::vector<FieldRow>>& groups, QWidget* owner);
    // The control of a field, or null.
    FieldControl* control(RecordKind kind, int field) const;

protected:
    void load() override;
    void store(QStringList& problems) override;
    bool concerns(const Change& change) const override;

private:
    std::vector<std::unique_ptr<FieldControl>> controls_;
};

// A window on one record of a table that picks its record itself (team
// types, scripts, task forces, AI triggers, variables): a selector of the
// records in use on top, then the record's fields, and buttons that store
// the window first and then act (add, delete). It may show one line of the
// record too (a script's command, a task force's unit): a line selector and
// the line's fields. Choosing in a selector stores the window and shows the
// record or line chosen. The window stays open when the record it shows
// goes (an undo of its add, a delete): it shows the first record in use
// instead, or, on an empty table, its controls greyed; a store names only
// records and lines in use, so that no window brings a free record into use.
class SelectorWindow : public RecordWindow {
    Q_OBJECT
public:
    // The selector is labelled `selectorLabel`; the fields are laid out in
    // `columns` columns, labels as `labels` says.
    SelectorWindow(WindowServices& services, RecordKind kind, const QString& title, QSize minimum,
                   const QString& selectorLabel, int columns, FieldGrid::Labels labels, QWidget* owner);
    ~SelectorWindow() override;

    class ChoiceList* selector() const { return selector_; }
    // The line selector, or null for a window without lines.
    class ChoiceList* lineSelector() const { return lineSelector_; }
    // The line shown.
    int line() const { return line_; }
    // The control of a field of the record or the line, or null.
    FieldControl* control(RecordKind kind, int field) const;

    // What a button needs to be pressed.
    enum class Needs : std::uint8_t { Nothing, Record, Line };
    // The grid the window's items go to, in order.
    FieldGrid& cells() { return cells_; }
    // Adds a line selector of `lineKind` labelled `label` as the next item.
    void addLineSelector(RecordKind lineKind, const QString& label);
    // Adds the control of a field of the record (the window's kind) or of
    // the line (the line kind) as the next item.
    FieldControl* addField(RecordKind kind, int field, ControlKind control = ControlKind::Auto);
    // Adds a button as the next item: pressing it stores the window, runs
    // `act` (which may show another record or line) and refreshes.
    QPushButton* addButton(const QString& text, Needs needs, std::function<void()> act);
    // Also refresh on notices of `part` (the lists a field offers).
    void alsoFollow(DocPart part) { parts_.push_back(part); }
    // Shows record `slot` (and line `line`) on the next load.
    void showRecord(int slot, int line = 0);
    void showLine(int line) { line_ = line; }

protected:
    void load() override;
    void store(QStringList& problems) override;
    bool concerns(const Change& change) const override;
    bool closesWhenGone() const override { return false; }

private:
    void storeShown();
    bool lineExists() const;

    QGridLayout* grid_;
    FieldGrid cells_;
    class ChoiceList* selector_;
    class ChoiceList* lineSelector_ = nullptr;
    std::optional<RecordKind> lineKind_;
    int line_ = 0;
    std::vector<DocPart> parts_;
    std::vector<std::unique_ptr<FieldControl>> recordControls_;
    std::vector<std::unique_ptr<FieldControl>> lineControls_;
    std::vector<std::pair<QPushButton*, Needs>> buttons_;
};

} // namespace quib
