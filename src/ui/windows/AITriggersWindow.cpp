/*
 * Shows one AI trigger at a time, picked from a list, and lets the user switch it on or off. The
 * slot in displayed_ ties the parts together: refresh fills the controls from the map for that
 * slot, and store writes the check box back to it. Picking another entry goes through afterStore,
 * which is handed the change of slot.
 */
#include "ui/windows/ScriptingWindows.h"

#include "document/AITriggers.h"
#include "document/Document.h"
#include "document/Fields.h"
#include "document/Map.h"
#include "document/edit/FieldEdit.h"

#include <QCheckBox>
#include <QGridLayout>

namespace quib {

AITriggersWindow::AITriggersWindow(Document& doc, QWidget* owner)
    : ScriptingWindow(doc, owner, "AITrigger", {416, 104}, {DocPart::AITriggers})
{
    auto* grid = new QGridLayout(this);
    selector_ = new ChoiceList;
    selector_->setMinimumContentsLength(40);
    addLabelled(grid, 0, 0, "Name", selector_);
    enabled_ = new QCheckBox(QStringLiteral("Enabled"));
    grid->addWidget(enabled_, 2, 0);
    grid->setRowStretch(3, 1);
    selector_->setObjectName(QStringLiteral("selector"));
    enabled_->setObjectName(QStringLiteral("enabled"));
    connect(selector_, &ChoiceList::chosenByUser, this,
            [this](int value) { afterStore([this, value] { displayed_ = value; }); });
}

void AITriggersWindow::refresh()
{
    const Map& map = doc().map();
    const AITriggers& t = map_getAITriggers(map);
    selector_->setChoices(choices_aiTriggers(map));
    selector_->showValue(displayed_);
    enabled_->setChecked(aiTrigger_getEnabled(t, displayed_) != 0);
    // The box is greyed out for a slot that is not active.
    enabled_->setEnabled(aiTrigger_isActive(t, displayed_) != 0);
}

void AITriggersWindow::store()
{
    const int slot = displayed_;
    storeAs("Change AI trigger", [&] {
        const long long held = aiTrigger_getEnabled(map_getAITriggers(doc().map()), slot);
        // The box is compared with the value held in the map, and the field is set only if
        // turnedOver returns a value.
        if (const auto v = turnedOver(enabled_, held))
            edit::setField(doc(), RecordKind::AITrigger, slot, static_cast<int>(AITriggerField::Enabled),
                           std::int64_t{*v});
    });
}

} // namespace quib
