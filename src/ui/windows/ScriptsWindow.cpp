/*
 * Shows one script and one of its commands, and writes edited fields back to the document. The
 * constructor gives the base window its texts and the functions that list, create and delete
 * scripts and lines, then builds the three fields. refreshFields fills them from displayed_ and
 * lineDisplayed_ and notes the command shown; store compares with that note, so it relies on the
 * last refresh.
 */
#include "ui/windows/ScriptingWindows.h"

#include "document/Document.h"
#include "document/Fields.h"
#include "document/Map.h"
#include "document/ScriptTypes.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "ui/StatusTexts.h"

#include <QLineEdit>

namespace quib {

ScriptsWindow::ScriptsWindow(Document& doc, QWidget* owner)
    : LinedRecordWindow(doc, owner, "Scripts", {288, 376}, DocPart::Scripttypes,
                        {"Script:",
                         "Command:",
                         {"Add script", "Delete this script", "Add command", "Delete this command"},
                         statusText_tableFull("script", kScripttypeCapacity, "scripts"),
                         QStringLiteral("The script is full (%1 commands)").arg(kScriptLineCapacity)},
                        {choices_scripttypes, choices_scriptLines, edit::createScripttype, edit::deleteScripttype,
                         edit::addScriptLine, edit::deleteScriptLine}),
      command_(new ChoiceList), parameter_(new QLineEdit), name_(new QLineEdit)
{
    command_->setObjectName(QStringLiteral("command"));
    parameter_->setObjectName(QStringLiteral("parameter"));
    name_->setObjectName(QStringLiteral("name"));
    addField("Command type:", command_, true);
    addField("Parameter:", parameter_, true);
    addField("Name of script:", name_, false);
    addButtons();
    command_->setChoices(choices_scriptActions(map_getTypes(doc.map())));
}

// Without a line in use the command is nullopt, so no command number stands for "none". An
// inactive slot shows an empty name instead of whatever the slot holds.
void ScriptsWindow::refreshFields(bool lineInUse)
{
    const Scripttypes& s = map_getScripttypes(doc().map());
    shownCommand_ = lineInUse ? std::optional<int>(scripttype_getCommand(s, displayed_, lineDisplayed_)) : std::nullopt;
    command_->showValue(shownCommand_);
    showNumber(parameter_, scripttype_getParameter(s, displayed_, lineDisplayed_));
    showText(name_, scripttype_isActive(s, displayed_) ? scripttype_getName(s, displayed_) : std::string());
}

// The slot and line are copied before the edit begins, so all three fields go to the same record
// and line. Each field is written just when its helper returns a value; the name belongs to the
// script, while command and parameter also need the line number.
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
