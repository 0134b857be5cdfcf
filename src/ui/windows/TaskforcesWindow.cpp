#include "ui/windows/ScriptingWindows.h"

#include "document/Document.h"
#include "document/Fields.h"
#include "document/Map.h"
#include "document/TaskForces.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "ui/StatusTexts.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace quib {

TaskforcesWindow::TaskforcesWindow(Document& doc, QWidget* owner)
    : ScriptingWindow(doc, owner, "Taskforces", {288, 408}, {DocPart::Taskforces})
{
    auto* grid = new QGridLayout(this);
    selector_ = new ChoiceList;
    lines_ = new ChoiceList;
    kind_ = new ChoiceList;
    count_ = new QLineEdit;
    name_ = new QLineEdit;
    group_ = new QLineEdit;
    addLabelled(grid, 0, 0, "Taskforce:", selector_);
    addLabelled(grid, 2, 0, "Units:", lines_);
    addLabelled(grid, 4, 0, "Unit type:", kind_);
    addLabelled(grid, 6, 0, "Number of units:", count_);
    addLabelled(grid, 8, 0, "Name of taskforce:", name_);
    addLabelled(grid, 10, 0, "Group:", group_);
    auto* addForce = new QPushButton(QStringLiteral("Add taskforce"));
    auto* deleteForce = new QPushButton(QStringLiteral("Delete this taskforce"));
    auto* addUnit = new QPushButton(QStringLiteral("Add unit"));
    auto* deleteUnit = new QPushButton(QStringLiteral("Delete this unit"));
    int row = 12;
    for (QPushButton* b : {addForce, deleteForce, addUnit, deleteUnit})
        grid->addWidget(b, row++, 0);
    grid->setRowStretch(row, 1);
    selector_->setObjectName(QStringLiteral("selector"));
    lines_->setObjectName(QStringLiteral("lines"));
    kind_->setObjectName(QStringLiteral("kind"));
    count_->setObjectName(QStringLiteral("count"));
    name_->setObjectName(QStringLiteral("name"));
    group_->setObjectName(QStringLiteral("group"));
    recordControls_ = {lines_, name_, group_, deleteForce, addUnit};
    lineControls_ = {kind_, count_, deleteUnit};
    kind_->setChoices(choices_taskforceKinds(map_getTypes(doc.map())));

    connect(selector_, &ChoiceList::chosenByUser, this, [this](int value) {
        afterStore([this, value] {
            displayed_ = value;
            lineDisplayed_ = 0;
        });
    });
    connect(lines_, &ChoiceList::chosenByUser, this,
            [this](int value) { afterStore([this, value] { lineDisplayed_ = value; }); });
    connect(addForce, &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (const std::optional<int> made = edit::createTaskforce(this->doc())) {
                displayed_ = *made;
                lineDisplayed_ = 0;
            } else {
                Q_EMIT status(statusText_tableFull("task force", kTaskforceCapacity, "task forces"));
            }
        });
    });
    connect(deleteForce, &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (edit::deleteTaskforce(this->doc(), displayed_))
                displayed_ = lineDisplayed_ = 0;
        });
    });
    connect(addUnit, &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (const std::optional<int> made = edit::addTaskforceLine(this->doc(), displayed_))
                lineDisplayed_ = *made;
            else
                Q_EMIT status(QStringLiteral("The task force is full (%1 units)").arg(kTaskforceLineCapacity));
        });
    });
    connect(deleteUnit, &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (edit::deleteTaskforceLine(this->doc(), displayed_, lineDisplayed_))
                lineDisplayed_ = 0;
        });
    });
}

void TaskforcesWindow::refresh()
{
    const Map& map = doc().map();
    const Taskforces& f = map_getTaskforces(map);
    selector_->setChoices(choices_taskforces(map));
    selector_->showValue(displayed_);
    lines_->setChoices(choices_taskforceLines(map, displayed_));
    lines_->showValue(lineDisplayed_);
    const bool inUse = taskforce_isActive(f, displayed_) != 0;
    const bool lineInUse = inUse && lineDisplayed_ >= 0 && lineDisplayed_ < taskforce_getNumLines(f, displayed_);
    // A type the database lacks (kept as read) shows no selection.
    const FieldValue kind =
        fields_get(map, RecordKind::TaskforceLine, displayed_, static_cast<int>(TaskforceLineField::Kind), lineDisplayed_);
    shownKind_ = lineInUse ? std::optional<int>(static_cast<int>(std::get<std::int64_t>(kind))) : std::nullopt;
    kind_->showValue(shownKind_);
    showNumber(count_, lineInUse ? taskforce_getCount(f, displayed_, lineDisplayed_) : 0);
    showText(name_, inUse ? taskforce_getName(f, displayed_) : std::string());
    showNumber(group_, taskforce_getGroup(f, displayed_));
    for (QWidget* w : recordControls_)
        w->setEnabled(inUse);
    for (QWidget* w : lineControls_)
        w->setEnabled(lineInUse);
}

void TaskforcesWindow::store()
{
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
