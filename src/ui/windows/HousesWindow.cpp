/*
 * Edits the houses of the map one slot at a time: fields on the left, and on the right the
 * player-control box, one alliance box per slot and the selector of the slot. Choosing in the
 * selector goes through showHouse() to the base class's showSlot(). load() fills every control
 * from the current slot and renames the alliance boxes and selector entries; store() writes the
 * name before the rest, because the name decides whether the slot holds a house at all. All
 * controls share the slot kept by the base class.
 */
#include "ui/windows/HousesWindow.h"

#include "document/Document.h"
#include "document/Map.h"
#include "ui/windows/ChoiceList.h"

#include <QCheckBox>
#include <algorithm>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quib {

namespace {

// The alliance rows in view at least; the list takes the height of the
// column beside it (about sixteen rows), and the rest scroll.
constexpr int kAllianceRowsShown = 6;

int fieldOf(HouseField f) { return static_cast<int>(f); }

// The value is one less than the label: numbered(10) runs from 0 shown as "1" to 9 shown as "10".
std::vector<Choice> numbered(int n)
{
    std::vector<Choice> out;
    for (int i = 0; i < n; ++i)
        out.push_back({i, std::to_string(i + 1)});
    return out;
}

// A label's position is its stored value: "North" is 0 and "West" is 3. Putting a label in between
// would shift the values of all that follow it.
std::vector<Choice> named(std::initializer_list<const char*> labels)
{
    std::vector<Choice> out;
    for (const char* l : labels)
        out.push_back({static_cast<std::int64_t>(out.size()), l});
    return out;
}

// The fields of the left column in their order, with the entries of the
// lists the window gives itself (the colours come from the type database).
struct LeftRow {
    HouseField field;
    ControlKind control;
    // Left empty for edit fields, and for a list that takes the descriptor's entries.
    std::vector<Choice> options;
};

// The order here is the order on screen and in controls_. The name must stay first, since store()
// takes the first control for it.
std::vector<LeftRow> leftRows()
{
    return {
        {HouseField::Name, ControlKind::Edit, {}},
        {HouseField::Credits, ControlKind::Edit, {}},
        {HouseField::PercentBuild, ControlKind::Edit, {}},
        {HouseField::TechLevel, ControlKind::List, numbered(10)},
        {HouseField::IQ, ControlKind::List, numbered(5)},
        {HouseField::ActsLike, ControlKind::List, named({"0", "1"})},
        {HouseField::Edge, ControlKind::List, named({"North", "East", "South", "West"})},
        {HouseField::Side, ControlKind::List, named({"GDI", "Nod", "Civilian", "Mutant"})},
        {HouseField::Color, ControlKind::List, {}},
    };
}

// "3: Nod", and "3: " for a free slot.
std::string slotLabel(const Houses& h, int slot)
{
    return std::to_string(slot + 1) + ": " + house_getName(h, static_cast<std::int16_t>(slot));
}

} // namespace

HousesWindow::HousesWindow(WindowServices& services, QWidget* owner)
    : RecordWindow(services, RecordKind::House, QStringLiteral("House"), QSize(560, 368), owner),
      selector_(new ChoiceList(this))
{
    auto* columns = new QGridLayout(this);
    columns->setHorizontalSpacing(16);
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);

    auto* left = new QGridLayout;
    FieldGrid cells(left, 1);
    // The loop keeps the returned vector alive until it ends, so the options can be moved out of
    // its rows.
    for (LeftRow& row : leftRows()) {
        controls_.push_back(std::make_unique<FieldControl>(RecordKind::House, fieldOf(row.field), this, row.control, 0,
                                                           std::move(row.options)));
        cells.add(*controls_.back());
    }
    columns->addLayout(left, 0, 0, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    // Placed by hand in the other column, but kept in controls_ so that load() and store() treat
    // it like the left fields.
    controls_.push_back(std::make_unique<FieldControl>(RecordKind::House, fieldOf(HouseField::PlayerControl), this));
    right->addWidget(controls_.back()->widget());
    // Made without a parent; the scroll area takes ownership of it in setWidget() below.
    auto* allianceList = new QWidget;
    auto* allianceRows = new QVBoxLayout(allianceList);
    allianceRows->setContentsMargins(0, 0, 0, 0);
    allianceRows->setSpacing(0);
    for (int j = 0; j < kHouseSlots; ++j) {
        // All boxes show the same field and differ only in the sub-record: box j holds whether the
        // shown house is allied with house j.
        allies_.push_back(std::make_unique<FieldControl>(RecordKind::House, fieldOf(HouseField::Allies), allianceList,
                                                         ControlKind::Check, j));
        QWidget* box = allies_.back()->widget();
        box->setObjectName(QStringLiteral("ally%1").arg(j));
        // The widest text the box can get with a name of 16 letters.
        static_cast<QCheckBox*>(box)->setText(QStringLiteral("Allied with house %1 (MMMMMMMMMMMMMMMM)").arg(j + 1));
        allianceRows->addWidget(box);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("alliances"));
    scroll->setWidget(allianceList);
    scroll->setWidgetResizable(true);
    // Room for the rows and both frame edges: with rows 20 pixels high and a frame of 1, that is 6
    // * 20 + 2 = 122.
    scroll->setMinimumHeight(allies_.front()->widget()->sizeHint().height() * kAllianceRowsShown +
                             2 * scroll->frameWidth());
    // The width is measured while the boxes carry their widest text, and the scroll bar is added
    // so that it takes no room from the names.
    scroll->setMinimumWidth(allianceList->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() +
                            2 * scroll->frameWidth());
    right->addWidget(scroll, 1);
    auto* houseLabel = new QLabel(QStringLiteral("House:"), this);
    houseLabel->setBuddy(selector_);
    selector_->setObjectName(QStringLiteral("houseSelector"));
    right->addWidget(houseLabel);
    right->addWidget(selector_);
    columns->addLayout(right, 0, 1);

    setSlot(0);
    // load() may refill the selector while a choice is being handled: setChoices() and setValue()
    // do not send valueChosen, so this does not call itself again.
    QObject::connect(selector_, &ChoiceList::valueChosen, this,
                     [this](std::int64_t slot) { showHouse(static_cast<int>(slot)); });
}

HousesWindow::~HousesWindow() = default;

// Finds the left fields and the player-control box. The alliances are kept apart in allies_, so
// asking for HouseField::Allies gives null.
FieldControl* HousesWindow::control(HouseField field) const
{
    for (const auto& c : controls_)
        if (c->field() == fieldOf(field))
            return c.get();
    return nullptr;
}

QCheckBox* HousesWindow::allianceBox(int slot) const
{
    return slot >= 0 && slot < kHouseSlots ? allies_[static_cast<std::size_t>(slot)]->checkBox() : nullptr;
}

void HousesWindow::showHouse(int slot)
{
    if (slot < 0 || slot >= kHouseSlots)
        return;
    // Compared before showSlot(), which can change the current slot. Choosing the slot already
    // shown therefore sends no houseShown.
    const bool other = slot != this->slot();
    showSlot(slot);
    if (other)
        Q_EMIT houseShown(slot);
}

void HousesWindow::load()
{
    const Document& doc = services_.doc();
    const Houses& h = map_getHouses(doc.map());
    for (const auto& c : controls_)
        c->load(doc, services_.types, slot());
    std::vector<Choice> slots;
    slots.reserve(kHouseSlots);
    for (int j = 0; j < kHouseSlots; ++j) {
        FieldControl& ally = *allies_[static_cast<std::size_t>(j)];
        ally.load(doc, services_.types, slot());
        ally.checkBox()->setText(QStringLiteral("Allied with house %1 (%2)")
                                     .arg(j + 1)
                                     .arg(QString::fromStdString(house_getName(h, static_cast<std::int16_t>(j)))));
        slots.push_back({j, slotLabel(h, j)});
    }
    // The entry's value is the slot itself. New entries clear the selection, as after a house was
    // renamed, so setValue() has to come after them.
    selector_->setChoices(std::move(slots));
    selector_->setValue(slot());
}

void HousesWindow::store(QStringList& problems)
{
    // The name first: a name typed into a free slot makes the house the
    // other fields then belong to, an emptied one frees the slot, which
    // then takes nothing more.
    storeControls({controls_.front().get()}, slot(), problems);
    // Starts at 1 because the name was stored just above.
    std::vector<FieldControl*> rest;
    for (std::size_t i = 1; i < controls_.size(); ++i)
        rest.push_back(controls_[i].get());
    for (const auto& a : allies_)
        rest.push_back(a.get());
    // The map is asked again here, after the name was stored, so the answer already reflects a
    // name just typed or emptied.
    if (house_isFree(map_getHouses(services_.doc().map()), static_cast<std::int16_t>(slot()))) {
        // An untouched free slot passes silently; only changes that are about to be dropped are
        // reported. Slot 4 is named "House 5", as in the selector.
        if (std::any_of(rest.begin(), rest.end(), [](const FieldControl* c) { return c->changed(); }))
            problems << QStringLiteral("House %1 kept free: a house needs a name").arg(slot() + 1);
        return;
    }
    storeControls(rest, slot(), problems);
}

// Every house change matters: the selector and the alliance boxes name
// every slot.
bool HousesWindow::concerns(const Change& change) const { return change.part == DocPart::Houses; }

SettingsWindow* makeHousesWindow(WindowServices& services, QWidget* owner) { return new HousesWindow(services, owner); }

} // namespace quib
