#pragma once
// The windows of the scenario's AI scripting: team types, script types,
// task forces, AI triggers and variable names. Each shows one record (and
// one line of it) at a time, copied from the document when shown or
// switched to, and stores what the user changed through the edit layer as
// one step when the user switches records, presses a button or closes the
// window. A store names only records in use: a window on an empty table,
// or on a free slot, makes nothing.
#include "document/Change.h"
#include "ui/windows/ChoiceList.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quib {

class Document;
struct Map;

// What the five windows share: shown and hidden, never destroyed; a store
// on closing; a refresh on every notice of the parts it shows.
class ScriptingWindow : public QWidget {
    Q_OBJECT
public:
    ScriptingWindow(Document& doc, QWidget* owner, const char* title, QSize outerSize, std::vector<DocPart> parts);
    ~ScriptingWindow() override;

    // The menu command: nothing while the window is shown; else it is
    // filled from the document and shown.
    void open();
    // Hides the window without storing it (a load or a new map).
    void closeUnstored();
    // The controls from the document, and what the user changed back into
    // it as one step (none when nothing changed).
    virtual void refresh() = 0;
    virtual void store() = 0;

Q_SIGNALS:
    // A text for the status bar (an add that made nothing).
    void status(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    Document& doc() { return doc_; }
    // Runs `stores` (setField calls) as one step named `text`; notices the
    // store itself causes do not refresh the window in the middle of it.
    void storeAs(const std::string& text, const std::function<void()>& stores);
    // Stores, then runs a button's effect and refreshes.
    void afterStore(const std::function<void()>& effect);
    // Labels a control: the label in the row above it.
    static void addLabelled(QGridLayout* grid, int row, int column, const char* label, QWidget* control);
    // The values of a list: a store leaves the field when nothing is
    // selected or the selection is what was shown.
    static std::optional<int> changedChoice(const ChoiceList* list, std::optional<int> shown);
    // A number typed into a field the user edited; nothing otherwise, and
    // for a text that is not a number.
    static std::optional<long long> typedNumber(const QLineEdit* edit);
    // The text of a field the user edited, as the document keeps texts.
    static std::optional<std::string> typedText(const QLineEdit* edit);
    static void showText(QLineEdit* edit, const std::string& text);
    static void showNumber(QLineEdit* edit, long long n);
    // A check box over a number: shown checked for any value but 0; a
    // store writes 0 or 1 only when the user turned it over, so that other
    // numbers stay as read.
    static std::optional<long long> turnedOver(const QCheckBox* box, long long held);

private:
    Document& doc_;
    std::vector<DocPart> parts_;
    int observer_ = 0;
    bool storing_ = false;
};

class TeamtypesWindow : public ScriptingWindow {
    Q_OBJECT
public:
    TeamtypesWindow(Document& doc, QWidget* owner);
    void refresh() override;
    void store() override;
    int displayed() const { return displayed_; }

private:
    void add();
    void remove();

    int displayed_ = 0;
    ChoiceList* selector_;
    std::array<QCheckBox*, 21> checks_{};
    QLineEdit* name_;
    QLineEdit* priority_;
    QLineEdit* max_;
    ChoiceList* techlevel_;
    ChoiceList* script_;
    ChoiceList* taskforce_;
    ChoiceList* experience_;
    ChoiceList* waypoint_;
    ChoiceList* house_;
    QPushButton* addButton_;
    QPushButton* deleteButton_;
    // The values the lists showed, in the order of kListFields.
    std::array<std::optional<int>, 6> shownLists_{};
    // Disabled while the window shows no record in use.
    std::vector<QWidget*> recordControls_;
};

// A window over records that hold lines (script types and their commands,
// task forces and their units): a record selector and a line selector, the
// fields of the derived window, then Add and Delete buttons for records and
// for lines.
class LinedRecordWindow : public ScriptingWindow {
    Q_OBJECT
public:
    int displayed() const { return displayed_; }
    int lineDisplayed() const { return lineDisplayed_; }
    void refresh() final;

protected:
    struct Texts {
        const char* record;       // the selector's label
        const char* lines;        // the line selector's label
        const char* buttons[4];   // add and delete a record, add and delete a line
        QString tableFull;        // the status text of an add on a full table
        QString recordFull;       // ... of an add of a line to a full record
    };
    struct Ops {
        Choices (*records)(const Map&);
        Choices (*lines)(const Map&, int record);
        std::optional<int> (*create)(Document&);
        bool (*remove)(Document&, int record);
        std::optional<int> (*addLine)(Document&, int record);
        bool (*removeLine)(Document&, int record, int line);
    };
    LinedRecordWindow(Document& doc, QWidget* owner, const char* title, QSize outerSize, DocPart part, Texts texts,
                      Ops ops);
    // Adds a labelled field below the ones before it; a line field is gray
    // while no line is shown, a record field while no record is.
    void addField(const char* label, QWidget* control, bool ofLine);
    // Adds the buttons: called by the derived window after its fields.
    void addButtons();
    // Shows the derived window's fields of the record and line shown.
    virtual void refreshFields(bool lineInUse) = 0;

    int displayed_ = 0;
    int lineDisplayed_ = 0;

private:
    Texts texts_;
    Ops ops_;
    QGridLayout* grid_;
    int row_ = 0;
    ChoiceList* selector_;
    ChoiceList* lines_;
    std::vector<QWidget*> recordControls_;
    std::vector<QWidget*> lineControls_;
};

class ScriptsWindow : public LinedRecordWindow {
    Q_OBJECT
public:
    ScriptsWindow(Document& doc, QWidget* owner);
    void store() override;

private:
    void refreshFields(bool lineInUse) override;

    ChoiceList* command_;
    QLineEdit* parameter_;
    QLineEdit* name_;
    std::optional<int> shownCommand_;
};

class TaskforcesWindow : public LinedRecordWindow {
    Q_OBJECT
public:
    TaskforcesWindow(Document& doc, QWidget* owner);
    void store() override;

private:
    void refreshFields(bool lineInUse) override;

    ChoiceList* kind_;
    QLineEdit* count_;
    QLineEdit* name_;
    QLineEdit* group_;
    std::optional<int> shownKind_;
};

class AITriggersWindow : public ScriptingWindow {
    Q_OBJECT
public:
    AITriggersWindow(Document& doc, QWidget* owner);
    void refresh() override;
    void store() override;
    int displayed() const { return displayed_; }

private:
    int displayed_ = 0;
    ChoiceList* selector_;
    QCheckBox* enabled_;
};

class VariableNamesWindow : public ScriptingWindow {
    Q_OBJECT
public:
    VariableNamesWindow(Document& doc, QWidget* owner);
    void refresh() override;
    void store() override;
    int displayed() const { return displayed_; }

private:
    int displayed_ = 0;
    ChoiceList* selector_;
    QLineEdit* name_;
    QCheckBox* initiallySet_;
    QPushButton* deleteButton_;
};

} // namespace quib
