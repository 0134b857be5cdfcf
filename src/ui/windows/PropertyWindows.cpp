/*
 * Shows and stores the fields of one placed object in a column of controls, built from the rows
 * that makePropertyWindow picks by record kind. load reads the object at slot() into the controls,
 * and store hands them all to storeControls. Buildings need more: the chosen type decides which
 * upgrades can be picked and how many upgrade rows are visible, so a change of the type list runs
 * kindChosen, which refills the upgrade lists and lays them out again. loading_ holds that back
 * while load itself fills the type list.
 */
#include "ui/windows/PropertyWindows.h"

#include "document/Document.h"
#include "document/Structure.h"
#include "typedb/ObjectInfo.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace quib {

namespace {

// Health sliders run from 0 to 256 with a tick every 32.
constexpr int kHealthMax = 256;
constexpr int kHealthTick = 32;

template <class F>
PropertyRow row(F field, ControlKind control = ControlKind::Auto, std::vector<Choice> options = {})
{
    return {static_cast<int>(field), control, std::move(options)};
}

// The rows of the unit, infantry and aircraft windows (their fields are
// numbered alike).
template <class F>
std::vector<PropertyRow> mobileRows()
{
    // The names are looked up in F, so each window gets the numbers of its own enum.
    return {row(F::Owner), row(F::Type), row(F::Action), row(F::Trigger), row(F::Health, ControlKind::Slider),
            row(F::Rotation)};
}

} // namespace

PropertyWindow::PropertyWindow(WindowServices& services, RecordKind kind, const QString& title, QSize minimum,
                               const std::vector<PropertyRow>& rows, QWidget* owner)
    : RecordWindow(services, kind, title, minimum, owner)
{
    auto* layout = new QVBoxLayout(this);
    for (const PropertyRow& r : rows) {
        controls_.push_back(std::make_unique<FieldControl>(kind, r.field, this, r.control, 0, r.options));
        // controls_ owns the control. This plain pointer, also kept in type_ and upgrades_, stays
        // valid when the vector grows, because only the unique_ptr moves.
        FieldControl* c = controls_.back().get();
        if (c->label())
            layout->addWidget(c->label());
        layout->addWidget(c->widget());
        if (const FieldInfo* info = fields_info(kind, r.field)) {
            // The upgrade rows and the type row are found by the list they offer, not by field
            // number, so a kind without such fields leaves upgrades_ empty and type_ null.
            if (info->list == FieldList::Upgrade)
                upgrades_.push_back(c);
            if (info->list == FieldList::BuildingType)
                type_ = c;
        }
        if (QSlider* s = c->slider()) {
            s->setRange(0, kHealthMax);
            s->setTickInterval(kHealthTick);
        }
    }
    layout->addStretch(1);
    // currentIndexChanged fires for changes made by code as well as by the user, which is why
    // kindChosen has to test loading_.
    if (type_ && !upgrades_.empty())
        connect(type_->list(), &QComboBox::currentIndexChanged, this, [this] { kindChosen(); });
}

FieldControl* PropertyWindow::control(int field) const
{
    for (const auto& c : controls_)
        if (c->field() == field)
            return c.get();
    return nullptr;
}

// -1 stands for no building type: either the window has no type row or nothing is chosen in it.
std::int64_t PropertyWindow::chosenType() const { return type_ ? type_->listValue().value_or(-1) : -1; }

void PropertyWindow::load()
{
    loading_ = true;
    // The type comes from the map and not from the type list, which may still show the previous
    // object until it is loaded below. Windows without a type row pass 0.
    const std::int64_t type = type_ ? std::get<std::int64_t>(fields_get(services_.doc().map(), kind(), slot(),
                                                                        type_->field()))
                                    : 0;
    for (const auto& c : controls_)
        c->load(services_.doc(), services_.types, slot(), type);
    if (!upgrades_.empty())
        layOutUpgrades(objectInfo_getBuildingPowerups(services_.types, static_cast<int>(type)));
    loading_ = false;
}

void PropertyWindow::kindChosen()
{
    if (loading_)
        return;
    // Another kind: its own upgrades, none chosen, and its number of slots.
    const std::int64_t type = chosenType();
    for (FieldControl* u : upgrades_)
        u->refill(services_.doc(), services_.types, type, -1);
    layOutUpgrades(objectInfo_getBuildingPowerups(services_.types, static_cast<int>(type)));
}

// With three upgrade controls, n = 1 shows the first and hides the other two, and n = 0 hides all
// three; -1 or 4 changes nothing, upgradeSlots_ included.
void PropertyWindow::layOutUpgrades(int n)
{
    // Any other number leaves the layout as it is.
    if (n < 0 || n > static_cast<int>(upgrades_.size()))
        return;
    upgradeSlots_ = n;
    for (int i = 0; i < static_cast<int>(upgrades_.size()); ++i)
        upgrades_[static_cast<std::size_t>(i)]->setVisible(i < n);
    fit();
}

void PropertyWindow::store(QStringList& problems)
{
    // Rows hidden by layOutUpgrades are handed over too. After a change of type, kindChosen has
    // refilled them with -1, so they no longer hold upgrades of the former type.
    std::vector<FieldControl*> all;
    for (const auto& c : controls_)
        all.push_back(c.get());
    storeControls(all, slot(), problems);
}

RecordWindow* makePropertyWindow(WindowServices& services, RecordKind kind, QWidget* owner)
{
    switch (kind) {
    case RecordKind::Structure: {
        using S = StructureField;
        // The number in each choice is the value the radio button stands for and the text is its
        // caption, so renumbering a choice changes its meaning, not just its place.
        const std::vector<Choice> base = {{0, "Player will not build/rebuild this"},
                                          {1, "Player will rebuild this if destroyed"},
                                          {2, "Player will build, and rebuild, this"}};
        const std::vector<Choice> spotlight = {
            {0, "No spotlight"}, {1, "Spotlight goes back and forth"}, {2, "Spotlight goes in a circle"}};
        const std::vector<PropertyRow> building = {
            row(S::Owner),       row(S::Type),     row(S::Trigger),
            row(S::Upgrade1),    row(S::Upgrade2), row(S::Upgrade3),
            row(S::Health, ControlKind::Slider),   row(S::Rotation),
            row(S::Base, ControlKind::Radio, base), row(S::Spotlight, ControlKind::Radio, spotlight),
            row(S::Powered),     row(S::Repair),
        };
        return new PropertyWindow(services, kind, QStringLiteral("Building properties"), QSize(288, 312), building,
                                  owner);
    }
    case RecordKind::Unit:
        return new PropertyWindow(services, kind, QStringLiteral("Unit properties"), QSize(288, 224),
                                  mobileRows<UnitField>(), owner);
    case RecordKind::Infantry: {
        std::vector<Choice> subcells;
        // The end is included: five buttons, 0 to 4, with the number in the caption equal to the
        // value.
        for (int i = 0; i <= 4; ++i)
            subcells.push_back({i, "Sub-cell " + std::to_string(i)});
        std::vector<PropertyRow> infantry = mobileRows<InfantryField>();
        infantry.push_back(row(InfantryField::Subtile, ControlKind::Radio, subcells));
        return new PropertyWindow(services, kind, QStringLiteral("Infantry properies"), QSize(288, 224), infantry,
                                  owner);
    }
    case RecordKind::Aircraft:
        return new PropertyWindow(services, kind, QStringLiteral("Aircraft properties"), QSize(288, 224),
                                  mobileRows<AircraftField>(), owner);
    case RecordKind::Terrain:
        return new PropertyWindow(services, kind, QStringLiteral("Terrain properties"), QSize(288, 72),
                                  {row(TerrainField::Type)}, owner);
    case RecordKind::Celltag:
        return new PropertyWindow(services, kind, QStringLiteral("Celltag properties"), QSize(288, 72),
                                  {row(CelltagField::Tag)}, owner);
    default:
        return nullptr;
    }
}

} // namespace quib
