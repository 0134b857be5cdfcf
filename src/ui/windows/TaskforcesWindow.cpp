/*
 * Shows one task force and one of its unit lines, and writes the user's edits back to the
 * document. The constructor gives the base window its texts, list makers and add and delete
 * functions, then builds the four fields. refreshFields() fills them from displayed_ and
 * lineDisplayed_; store() sets just the fields whose helper returns a value. The two meet in
 * shownKind_, which holds the type last shown, so that store() can tell a new choice from an
 * untouched one.
 */
#include "ui/windows/ScriptingWindows.h"

#include "document/Document.h"
#include "document/Fields.h"
#include "document/Map.h"
#include "document/TaskForces.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "ui/StatusTexts.h"

#include <QLineEdit>

namespace quib {

TaskforcesWindow::TaskforcesWindow(Document& doc, QWidget* owner)
    : LinedRecordWindow(doc, owner, "Taskforces", {288, 408}, DocPart::Taskforces,
                        {"Taskforce:",
                         "Units:",
                         {"Add taskforce", "Delete this taskforce", "Add unit", "Delete this unit"},
                         statusText_tableFull("task force", kTaskforceCapacity, "task forces"),
                         QStringLiteral("The task force is full (%1 units)").arg(kTaskforceLineCapacity)},
                        {choices_taskforces, choices_taskforceLines, edit::createTaskforce, edit::deleteTaskforce,
                         edit::addTaskforceLine, edit::deleteTaskforceLine}),
      kind_(new ChoiceList), count_(new QLineEdit), name_(new QLineEdit), group_(new QLineEdit)
{
    kind_->setObjectName(QStringLiteral("kind"));
    count_->setObjectName(QStringLiteral("count"));
    name_->setObjectName(QStringLiteral("name"));
    group_->setObjectName(QStringLiteral("group"));
    // True marks the two fields that belong to the unit line, false the two of the task force
    // itself.
    addField("Unit type:", kind_, true);
    addField("Number of units:", count_, true);
    addField("Name of taskforce:", name_, false);
    addField("Group:", group_, false);
    addButtons();
    // refreshFields() selects in this list but does not fill it, so the types have to be in place
    // from here on.
    kind_->setChoices(choices_taskforceKinds(map_getTypes(doc.map())));
}

void TaskforcesWindow::refreshFields(bool lineInUse)
{
    const Map& map = doc().map();
    const Taskforces& f = map_getTaskforces(map);
    // A type the database lacks (kept as read) shows no selection.
    const FieldValue kind =
        fields_get(map, RecordKind::TaskforceLine, displayed_, static_cast<int>(TaskforceLineField::Kind), lineDisplayed_);
    // With no line in use the value read is ignored and nothing is selected. std::get throws when
    // the field does not hold an integer.
    shownKind_ = lineInUse ? std::optional<int>(static_cast<int>(std::get<std::int64_t>(kind))) : std::nullopt;
    kind_->showValue(shownKind_);
    showNumber(count_, lineInUse ? taskforce_getCount(f, displayed_, lineDisplayed_) : 0);
    showText(name_, taskforce_isActive(f, displayed_) ? taskforce_getName(f, displayed_) : std::string());
    showNumber(group_, taskforce_getGroup(f, displayed_));
}

void TaskforcesWindow::store()
{
    // Copied before the edits, so that each setField() below aims at the same task force and line
    // even if the displayed ones move meanwhile.
    const int slot = displayed_;
    const int line = lineDisplayed_;
    storeAs("Change taskforce", [&] {
        Document& d = doc();
        if (const auto text = typedText(name_))
            edit::setField(d, RecordKind::Taskforce, slot, static_cast<int>(TaskforceField::Name), *text);
        if (const auto v = changedChoice(kind_, shownKind_))
            edit::setField(d, RecordKind::TaskforceLine, slot, static_cast<int>(TaskforceLineField::Kind),
                           std::int64_t{*v}, line);
        if (const auto n = typedNumber(count_))
            edit::setField(d, RecordKind::TaskforceLine, slot, static_cast<int>(TaskforceLineField::Count),
                           std::int64_t{*n}, line);
        if (const auto n = typedNumber(group_))
            edit::setField(d, RecordKind::Taskforce, slot, static_cast<int>(TaskforceField::Group), std::int64_t{*n});
    });
}

} // namespace quib
