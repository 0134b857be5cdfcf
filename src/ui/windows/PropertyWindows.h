#pragma once
// The property windows of placed objects: "Building properties", "Unit
// properties", "Infantry properies", "Aircraft properties", "Terrain
// properties" and "Celltag properties". Each shows one object (its slot)
// from its opening until it is closed, another object is opened in it, or
// the object is deleted.
#include "ui/windows/SettingsWindow.h"

#include <memory>
#include <vector>

namespace quib {

// One row of a property window: a field of the window's record kind and
// how it is shown (radio buttons take their options).
struct PropertyRow {
    int field;
    ControlKind control = ControlKind::Auto;
    std::vector<Choice> options = {};
};

class PropertyWindow : public RecordWindow {
    Q_OBJECT
public:
    PropertyWindow(WindowServices& services, RecordKind kind, const QString& title, QSize minimum,
                   const std::vector<PropertyRow>& rows, QWidget* owner);
    // The control of a field, or null.
    FieldControl* control(int field) const;
    // The number of upgrade slots the window shows (buildings).
    int upgradeSlotsShown() const { return upgradeSlots_; }

protected:
    void load() override;
    void store(QStringList& problems) override;

private:
    // The building type chosen now, for the upgrade lists.
    std::int64_t chosenType() const;
    // Shows the upgrade rows of a type with `n` slots.
    void layOutUpgrades(int n);
    void kindChosen();

    std::vector<std::unique_ptr<FieldControl>> controls_;
    FieldControl* type_ = nullptr;
    std::vector<FieldControl*> upgrades_;
    int upgradeSlots_ = -1;
    bool loading_ = false;
};

// The property window of a kind of placed object (a structure, unit,
// infantry, aircraft, terrain object or cell tag), or null for any other
// kind. SettingsWindows makes each one when it is first asked for.
RecordWindow* makePropertyWindow(WindowServices& services, RecordKind kind, QWidget* owner);

} // namespace quib
