/*
 * Puts together the windows for team types, scripts, task forces, AI triggers and variable names
 * from SelectorWindow, which shows one record at a time. Each function adds fields and buttons in
 * the order they are to appear, and a button's Needs says whether it depends on a record, a line
 * or nothing. The button handlers change the document through an edit function and, where another
 * record or line is to be shown, tell the window which; a full table is reported on the status
 * line. Scripts and task forces share makeLined, since both have records made of lines.
 */
#include "ui/windows/ScriptingWindows.h"

#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "document/VariableNames.h"
#include "document/edit/Edits.h"
#include "ui/StatusTexts.h"

namespace quib {

namespace {

using Needs = SelectorWindow::Needs;

void say(WindowServices& services, const QString& text)
{
    // The status callback is optional; without one the message is dropped.
    if (services.status)
        services.status(text);
}

template <class Field>
int f(Field field)
{
    return static_cast<int>(field);
}

// What differs between the scripts and the task forces windows: the kinds,
// the texts and the edits of records and lines.
struct LinedWindow {
    // makeScriptsWindow and makeTaskforcesWindow fill these members by position, so the order
    // matters: swapping two of the same type, such as kind and lineKind or the two full texts,
    // still compiles.
    RecordKind kind;
    RecordKind lineKind;
    const char* title;
    QSize minimum;
    const char* selectorLabel;
    const char* linesLabel;
    std::vector<std::pair<RecordKind, int>> fields;
    const char* buttons[4]; // add and delete a record, add and delete a line
    QString tableFull;
    QString recordFull;
    // makeLined takes an empty result from create or addLine to mean there was no room, and false
    // from a remove to mean that nothing was deleted and the window stays where it is.
    std::optional<int> (*create)(edit::Editor);
    bool (*remove)(edit::Editor, int record);
    std::optional<int> (*addLine)(edit::Editor, int record);
    bool (*removeLine)(edit::Editor, int record, int line);
};

SettingsWindow* makeLined(WindowServices& services, QWidget* owner, LinedWindow def)
{
    auto* w = new SelectorWindow(services, def.kind, QString::fromLatin1(def.title), def.minimum,
                                 QString::fromLatin1(def.selectorLabel), 1, FieldGrid::Labels::Above, owner);
    w->addLineSelector(def.lineKind, QString::fromLatin1(def.linesLabel));
    // Fields of the record and of the line may be mixed; the kind in each pair tells which of the
    // two a field belongs to.
    for (const auto& [kind, field] : def.fields)
        w->addField(kind, field);
    const edit::Editor editor = services.editor;
    // The handlers run after this function has returned, so editor and def are captured by copy;
    // services is captured by reference and must outlive the window.
    w->addButton(QString::fromLatin1(def.buttons[0]), Needs::Nothing, [w, editor, &services, def] {
        if (const std::optional<int> made = def.create(editor))
            w->showRecord(*made);
        else
            say(services, def.tableFull);
    });
    w->addButton(QString::fromLatin1(def.buttons[1]), Needs::Record, [w, editor, def] {
        // The slot is read at the click, not when the button is made, so the record deleted is the
        // one shown then. Afterwards the window goes back to record 0.
        if (def.remove(editor, w->slot()))
            w->showRecord(0);
    });
    w->addButton(QString::fromLatin1(def.buttons[2]), Needs::Record, [w, editor, &services, def] {
        if (const std::optional<int> made = def.addLine(editor, w->slot()))
            w->showLine(*made);
        else
            say(services, def.recordFull);
    });
    w->addButton(QString::fromLatin1(def.buttons[3]), Needs::Line, [w, editor, def] {
        // The record stays the same; only the line goes back to 0.
        if (def.removeLine(editor, w->slot(), w->line()))
            w->showLine(0);
    });
    return w;
}

} // namespace

SettingsWindow* makeTeamtypesWindow(WindowServices& services, QWidget* owner)
{
    using F = TeamtypeField;
    auto* w = new SelectorWindow(services, RecordKind::Teamtype, QStringLiteral("Teamtypes"), QSize(560, 464),
                                 QStringLiteral("Teamtype:"), 2, FieldGrid::Labels::Beside, owner);
    // The check boxes two by two, in the window's order; "Group" shows the
    // team's group number as a box that stores 0 or 1.
    constexpr F kChecks[] = {
        F::Loadable,     F::Full,        F::Annoyance,   F::GuardSlower,  F::Recruiter,
        F::Autocreate,   F::Prebuild,    F::Reinforce,   F::Droppod,      F::Whiner,
        F::LooseRecruit, F::Aggressive,  F::Suicide,     F::Group,        F::OnTransOnly,
        F::AvoidThreats, F::IonImmune,   F::TransportsReturnOnUnload,     F::AreTeamMembersRecruitable,
        F::IsBaseDefence, F::OnlyTargetHouseEnemy,
    };
    for (const F field : kChecks)
        w->addField(RecordKind::Teamtype, f(field), ControlKind::Check);
    // The 21 check boxes leave the last row of two half full; ending it starts Name at the left of
    // a new row.
    w->cells().endRow();
    w->addField(RecordKind::Teamtype, f(F::Name));
    w->addField(RecordKind::Teamtype, f(F::Priority));
    w->addField(RecordKind::Teamtype, f(F::Max));
    // Name and Priority fill one row and Max starts the next, so the cell skipped beside Max lets
    // the lists begin on a new row with TechLevel at the left.
    w->cells().skip();
    for (const F field : {F::TechLevel, F::Script, F::Taskforce, F::VeteranLevel, F::Waypoint, F::House})
        w->addField(RecordKind::Teamtype, f(field), ControlKind::List);
    const edit::Editor editor = services.editor;
    w->addButton(QStringLiteral("Add teamtype"), Needs::Nothing, [w, editor, &services] {
        if (const std::optional<int> made = edit::createTeamtype(editor))
            w->showRecord(*made);
        else
            say(services, statusText_tableFull("team type", kTeamtypeCapacity, "team types"));
    });
    w->addButton(QStringLiteral("Delete this teamtype"), Needs::Record, [w, editor] {
        if (edit::deleteTeamtype(editor, w->slot()))
            w->showRecord(0);
    });
    // The lists of script types, task forces and houses follow their tables.
    w->alsoFollow(DocPart::Scripttypes);
    // Without following these tables, a script, task force or house changed elsewhere could leave
    // old entries in the lists while the window is open.
    w->alsoFollow(DocPart::Taskforces);
    w->alsoFollow(DocPart::Houses);
    return w;
}

SettingsWindow* makeScriptsWindow(WindowServices& services, QWidget* owner)
{
    // The two command fields come first, below the command list they depend on, and the name of
    // the script itself comes last.
    return makeLined(services, owner,
                     {RecordKind::Scripttype,
                      RecordKind::ScriptLine,
                      "Scripts",
                      {288, 376},
                      "Script:",
                      "Command:",
                      {{RecordKind::ScriptLine, f(ScriptLineField::Command)},
                       {RecordKind::ScriptLine, f(ScriptLineField::Parameter)},
                       {RecordKind::Scripttype, f(ScripttypeField::Name)}},
                      {"Add script", "Delete this script", "Add command", "Delete this command"},
                      statusText_tableFull("script", kScripttypeCapacity, "scripts"),
                      QStringLiteral("The script is full (%1 commands)").arg(kScriptLineCapacity),
                      edit::createScripttype,
                      edit::deleteScripttype,
                      edit::addScriptLine,
                      edit::deleteScriptLine});
}

SettingsWindow* makeTaskforcesWindow(WindowServices& services, QWidget* owner)
{
    // Kind and Count belong to the chosen unit line, Name and Group to the task force as a whole,
    // so picking another line concerns only the first two.
    return makeLined(services, owner,
                     {RecordKind::Taskforce,
                      RecordKind::TaskforceLine,
                      "Taskforces",
                      {288, 408},
                      "Taskforce:",
                      "Units:",
                      {{RecordKind::TaskforceLine, f(TaskforceLineField::Kind)},
                       {RecordKind::TaskforceLine, f(TaskforceLineField::Count)},
                       {RecordKind::Taskforce, f(TaskforceField::Name)},
                       {RecordKind::Taskforce, f(TaskforceField::Group)}},
                      {"Add taskforce", "Delete this taskforce", "Add unit", "Delete this unit"},
                      statusText_tableFull("task force", kTaskforceCapacity, "task forces"),
                      QStringLiteral("The task force is full (%1 units)").arg(kTaskforceLineCapacity),
                      edit::createTaskforce,
                      edit::deleteTaskforce,
                      edit::addTaskforceLine,
                      edit::deleteTaskforceLine});
}

SettingsWindow* makeAITriggersWindow(WindowServices& services, QWidget* owner)
{
    // No buttons are added: a trigger can be picked and its Enabled field changed here, but
    // triggers are neither made nor deleted.
    auto* w = new SelectorWindow(services, RecordKind::AITrigger, QStringLiteral("AITrigger"), QSize(416, 104),
                                 QStringLiteral("Name"), 1, FieldGrid::Labels::Above, owner);
    w->addField(RecordKind::AITrigger, f(AITriggerField::Enabled));
    return w;
}

SettingsWindow* makeVariableNamesWindow(WindowServices& services, QWidget* owner)
{
    auto* w = new SelectorWindow(services, RecordKind::VariableName, QStringLiteral("Names of variables"),
                                 QSize(288, 232), QStringLiteral("Variable:"), 1, FieldGrid::Labels::Above, owner);
    w->addField(RecordKind::VariableName, f(VariableNameField::Name));
    // The variable's number shown as a box: any number but 0 is set.
    w->addField(RecordKind::VariableName, f(VariableNameField::ID), ControlKind::Check);
    const edit::Editor editor = services.editor;
    w->addButton(QStringLiteral("Add variable"), Needs::Nothing, [w, editor, &services] {
        // A full table leaves the variable shown as it was and only gives the message.
        if (const std::optional<int> made = edit::createVariable(editor, ""))
            w->showRecord(*made);
        else
            say(services, statusText_tableFull("variable", kVariableNameCapacity, "variables"));
    });
    // The later variables move down a slot: the window goes on with the one
    // that took the deleted one's place (the first in use when it was last).
    w->addButton(QStringLiteral("Delete variable"), Needs::Record,
                 [w, editor] { edit::deleteVariable(editor, w->slot()); });
    return w;
}

} // namespace quib
