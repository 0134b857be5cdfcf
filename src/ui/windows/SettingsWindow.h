#pragma once
// The settings windows: small tool windows owned by the main window,
// created once and then only shown and hidden. A window is filled from the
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
#include <memory>
#include <vector>

class QGridLayout;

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

private:
    RecordKind kind_;
    int slot_ = -1;
};

// Lays controls out in rows of one or two columns: item i goes to column
// i % columns, row i / columns; a check box fills its cell, any other
// control stands below its label.
class FieldGrid {
public:
    FieldGrid(QGridLayout* grid, int columns) : grid_(grid), columns_(columns) {}
    void add(const FieldControl& control);
    void add(QWidget* label, QWidget* control);

private:
    QGridLayout* grid_;
    int columns_;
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

} // namespace quib
