#include "ui/windows/ScriptingWindows.h"

#include "document/Document.h"
#include "document/Fields.h"
#include "document/Map.h"
#include "document/ScriptTypes.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "ui/StatusTexts.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace quib {

ScriptsWindow::ScriptsWindow(Document& doc, QWidget* owner)
    : ScriptingWindow(doc, owner, "Scripts", {288, 376}, {DocPart::Scripttypes})
{
    auto* grid = new QGridLayout(this);
    selector_ = new ChoiceList;
    lines_ = new ChoiceList;
    command_ = new ChoiceList;
    parameter_ = new QLineEdit;
    name_ = new QLineEdit;
    addLabelled(grid, 0, 0, "Script:", selector_);
    addLabelled(grid, 2, 0, "Command:", lines_);
    addLabelled(grid, 4, 0, "Command type:", command_);
    addLabelled(grid, 6, 0, "Parameter:", parameter_);
    addLabelled(grid, 8, 0, "Name of script:", name_);
    auto* addScript = new QPushButton(QStringLiteral("Add script"));
    auto* deleteScript = new QPushButton(QStringLiteral("Delete this script"));
    auto* addCommand = new QPushButton(QStringLiteral("Add command"));
    auto* deleteCommand = new QPushButton(QStringLiteral("Delete this command"));
    int row = 10;
    for (QPushButton* b : {addScript, deleteScript, addCommand, deleteCommand})
        grid->addWidget(b, row++, 0);
    grid->setRowStretch(row, 1);
    selector_->setObjectName(QStringLiteral("selector"));
    lines_->setObjectName(QStringLiteral("lines"));
    command_->setObjectName(QStringLiteral("command"));
    parameter_->setObjectName(QStringLiteral("parameter"));
    name_->setObjectName(QStringLiteral("name"));
    recordControls_ = {lines_, name_, deleteScript, addCommand};
    lineControls_ = {command_, parameter_, deleteCommand};
    command_->setChoices(choices_scriptActions(map_getTypes(doc.map())));

    connect(selector_, &ChoiceList::chosenByUser, this, [this](int value) {
        afterStore([this, value] {
            displayed_ = value;
            lineDisplayed_ = 0;
        });
    });
    connect(lines_, &ChoiceList::chosenByUser, this,
            [this](int value) { afterStore([this, value] { lineDisplayed_ = value; }); });
    connect(addScript, &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (const std::optional<int> made = edit::createScripttype(this->doc())) {
                displayed_ = *made;
                lineDisplayed_ = 0;
            } else {
                Q_EMIT status(statusText_tableFull("script", kScripttypeCapacity, "scripts"));
            }
        });
    });
    connect(deleteScript, &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (edit::deleteScripttype(this->doc(), displayed_))
                displayed_ = lineDisplayed_ = 0;
        });
    });
    connect(addCommand, &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (const std::optional<int> made = edit::addScriptLine(this->doc(), displayed_))
                lineDisplayed_ = *made;
            else
                Q_EMIT status(QStringLiteral("The script is full (%1 commands)").arg(kScriptLineCapacity));
        });
    });
    connect(deleteCommand, &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (edit::deleteScriptLine(this->doc(), displayed_, lineDisplayed_))
                lineDisplayed_ = 0;
        });
    });
}

void ScriptsWindow::refresh()
{
    const Map& map = doc().map();
    const Scripttypes& s = map_getScripttypes(map);
    selector_->setChoices(choices_scripttypes(map));
    selector_->showValue(displayed_);
    lines_->setChoices(choices_scriptLines(map, displayed_));
    lines_->showValue(lineDisplayed_);
    const bool inUse = scripttype_isActive(s, displayed_) != 0;
    const bool lineInUse = inUse && lineDisplayed_ >= 0 && lineDisplayed_ < scripttype_getNumLines(s, displayed_);
    shownCommand_ = lineInUse ? std::optional<int>(scripttype_getCommand(s, displayed_, lineDisplayed_)) : std::nullopt;
    command_->showValue(shownCommand_);
    showNumber(parameter_, scripttype_getParameter(s, displayed_, lineDisplayed_));
    showText(name_, inUse ? scripttype_getName(s, displayed_) : std::string());
    for (QWidget* w : recordControls_)
        w->setEnabled(inUse);
    for (QWidget* w : lineControls_)
        w->setEnabled(lineInUse);
}

void ScriptsWindow::store()
{
    const int slot = displayed_;
    const int line = lineDisplayed_;
    storeAs("Change script", [&] {
        Document& d = doc();
        if (const auto text = typedText(name_))
            edit::setField(d, RecordKind::Scripttype, slot, static_cast<int>(ScripttypeField::Name), *text);
        if (const auto v = changedChoice(command_, shownCommand_))
            edit::setField(d, RecordKind::ScriptLine, slot, static_cast<int>(ScriptLineField::Command),
                           std::int64_t{*v}, line);
        if (const auto n = typedNumber(parameter_))
            edit::setField(d, RecordKind::ScriptLine, slot, static_cast<int>(ScriptLineField::Parameter),
                           std::int64_t{*n}, line);
    });
}

} // namespace quib
