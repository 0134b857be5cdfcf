/*
 * Shows one variable at a time and lets the user rename it, set its initial state, add one or
 * delete it. displayed_ is the slot shown: refresh() fills the widgets from that slot of the
 * document, and store() writes them back to it through edit::setField. Each button or list handler
 * wraps its change of displayed_ in afterStore.
 */
#include "ui/windows/ScriptingWindows.h"

#include "document/Document.h"
#include "document/Fields.h"
#include "document/Map.h"
#include "document/VariableNames.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "ui/StatusTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace quib {

VariableNamesWindow::VariableNamesWindow(Document& doc, QWidget* owner)
    : ScriptingWindow(doc, owner, "Names of variables", {288, 232}, {DocPart::VariableNames})
{
    auto* grid = new QGridLayout(this);
    selector_ = new ChoiceList;
    name_ = new QLineEdit;
    addLabelled(grid, 0, 0, "Variable:", selector_);
    addLabelled(grid, 2, 0, "Name:", name_);
    initiallySet_ = new QCheckBox(QStringLiteral("Initially set"));
    grid->addWidget(initiallySet_, 4, 0);
    auto* addButton = new QPushButton(QStringLiteral("Add variable"));
    deleteButton_ = new QPushButton(QStringLiteral("Delete variable"));
    grid->addWidget(addButton, 5, 0);
    grid->addWidget(deleteButton_, 6, 0);
    grid->setRowStretch(7, 1);
    selector_->setObjectName(QStringLiteral("selector"));
    name_->setObjectName(QStringLiteral("name"));
    initiallySet_->setObjectName(QStringLiteral("initiallySet"));

    // The slot is assigned inside the callback, not before afterStore is called: store() takes its
    // target from displayed_, so an early change would send the text typed for the old variable to
    // the new one.
    connect(selector_, &ChoiceList::chosenByUser, this,
            [this](int value) { afterStore([this, value] { displayed_ = value; }); });
    connect(addButton, &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (const std::optional<int> made = edit::createVariable(this->doc(), ""))
                displayed_ = *made;
            else
                Q_EMIT status(statusText_tableFull("variable", kVariableNameCapacity, "variables"));
        });
    });
    // The window goes on with the first variable in use: the variable
    // deleted leaves a gap in the list, not a record to show.
    connect(deleteButton_, &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (edit::deleteVariable(this->doc(), displayed_)) {
                const Choices left = choices_variables(this->doc().map());
                // Slot 0 stands in when no variable is left, so displayed_ stays a slot number.
                displayed_ = left.empty() ? 0 : left.front().value;
            }
        });
    });
}

void VariableNamesWindow::refresh()
{
    const Map& map = doc().map();
    const VariableNames& v = map_getVariableNames(map);
    selector_->setChoices(choices_variables(map));
    selector_->showValue(displayed_);
    const bool inUse = variablename_isActive(v, displayed_) != 0;
    // A deleted variable answers "No name"; an empty field keeps that from looking like a typed
    // name.
    showText(name_, inUse ? variablename_getName(v, displayed_) : std::string());
    initiallySet_->setChecked(variablename_getID(v, displayed_) != 0);
    // The list and the add button are left out, so a map without variables can still get its first
    // one.
    for (QWidget* w : {static_cast<QWidget*>(name_), static_cast<QWidget*>(initiallySet_),
                       static_cast<QWidget*>(deleteButton_)})
        w->setEnabled(inUse);
}

void VariableNamesWindow::store()
{
    // Taken once, so that name and ID go to the same record even if displayed_ changes during an
    // edit.
    const int slot = displayed_;
    storeAs("Change variable", [&] {
        Document& d = doc();
        if (const auto text = typedText(name_))
            edit::setField(d, RecordKind::VariableName, slot, static_cast<int>(VariableNameField::Name), *text);
        const long long held = variablename_getID(map_getVariableNames(d.map()), slot);
        if (const auto v = turnedOver(initiallySet_, held))
            edit::setField(d, RecordKind::VariableName, slot, static_cast<int>(VariableNameField::ID),
                           std::int64_t{*v});
    });
}

} // namespace quib
