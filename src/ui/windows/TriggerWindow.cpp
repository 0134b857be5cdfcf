/*
 * Edits one trigger together with one of its events and one of its actions. load() copies the
 * document into the controls, choosing for each second parameter between a text field and a list
 * by the type shown; store() hands the visible controls to storeControls(). selectionChanged() and
 * pressed() both store first, then move slot(), event_ or action_, then call load(). Notices only
 * mark the cached name lists stale, and listOf() makes them again when load() needs them.
 */
#include "ui/windows/TriggerWindow.h"

#include "document/Document.h"
#include "document/House.h"
#include "document/Map.h"
#include "document/TriggerParams.h"
#include "document/Triggers.h"
#include "document/edit/Edits.h"
#include "typedb/ObjectInfo.h"
#include "ui/windows/ChoiceList.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

namespace {

// In the order of the Button enum, since the index of a text is cast to Button when its button is
// pressed. New and Delete alternate, which puts each pair side by side in the two-column grid.
constexpr const char* kButtonTexts[] = {"New trigger", "Delete this trigger", "New event",
                                        "Delete this event", "New action", "Delete this action"};

QLabel* plainLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// "5,000": the table size in the full-table message.
QString grouped(int n)
{
    // Commas go in from the right, so an insertion does not shift the places still to come:
    // "1234567" becomes "1234,567" at 4, then "1,234,567" at 1. Up to three digits stay as they
    // are.
    QString digits = QString::number(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

// Each label gets its position as its value, so the order of the labels is what the field stores:
// the third of three labels stands for 2.
std::vector<Choice> labelled(std::initializer_list<const char*> labels)
{
    std::vector<Choice> out;
    for (const char* l : labels)
        out.push_back({static_cast<std::int64_t>(out.size()), l});
    return out;
}

// Waypoints "0" to "99" by number; the empty code last.
std::vector<Choice> waypointChoices()
{
    std::vector<Choice> out;
    for (int i = 0; i < 100; ++i)
        out.push_back({i, std::to_string(i)});
    out.push_back({-1, "None"});
    return out;
}

// The houses a trigger can belong to: "3: Nod" for every slot in use.
std::vector<Choice> houseChoices(const Map& map)
{
    const Houses& h = map_getHouses(map);
    std::vector<Choice> out;
    // The value stays the slot counted from 0 while the label counts from 1, so slot 2 reads "3:
    // ". Free slots are left out, so a value is not an index into this list.
    for (std::int16_t i = 0; i < kHouseSlots; ++i)
        if (!house_isFree(h, i))
            out.push_back({i, std::to_string(i + 1) + ": " + house_getName(h, i)});
    return out;
}

// The name of an event or action type; a type the database lacks by its
// number.
std::string kindName(const TypeDatabase& db, bool action, std::int32_t type)
{
    // The type stored in the map is an ID, while names are kept by position in the database; the
    // lookup turns one into the other. A position out of range is caught here, before it is used
    // to ask for a name.
    const int kind = action ? objectInfo_getIDdTriggerAction(db, type) : objectInfo_getIDdTriggerEvent(db, type);
    const int count = action ? objectInfo_numTriggerActions(db) : objectInfo_numTriggerEvents(db);
    if (kind < 0 || kind >= count)
        return std::to_string(type) + " (not in the type database)";
    return action ? objectInfo_getTriggerActionName(db, kind) : objectInfo_getTriggerEventName(db, kind);
}

// Where parameter p lives: the event's two, then the action's six.
RecordKind paramKind(int p) { return p < 2 ? RecordKind::TriggerEvent : RecordKind::TriggerAction; }
// Both records count their parameters from 1, hence the two offsets: p = 0 and 1 give 1 and 2 of
// the event, p = 2 to 7 give 1 to 6 of the action. It has to be used with paramKind(), as p = 1
// and p = 3 both give 2.
int paramField(int p) { return p < 2 ? p + 1 : p - 1; }

} // namespace

TriggerWindow::TriggerWindow(WindowServices& services, QWidget* owner)
    : RecordWindow(services, RecordKind::Trigger, QStringLiteral("Triggers"), QSize(560, 496), owner),
      triggerSelector_(new ChoiceList(this)), eventSelector_(new ChoiceList(this)), actionSelector_(new ChoiceList(this))
{
    triggerSelector_->setObjectName(QStringLiteral("triggerSelector"));
    triggerSelector_->setSearchable(true);
    eventSelector_->setObjectName(QStringLiteral("eventSelector"));
    actionSelector_->setObjectName(QStringLiteral("actionSelector"));
    // Makes a control for a field of the trigger itself. triggerFields_ owns it; the pointer
    // returned stays good as the vector grows, because only the unique_ptr moves and not the
    // control.
    const auto trigger = [this](TriggerRecordField f, ControlKind kind, std::vector<Choice> options = {}) {
        triggerFields_.push_back(
            std::make_unique<FieldControl>(RecordKind::Trigger, static_cast<int>(f), this, kind, 0, std::move(options)));
        return triggerFields_.back().get();
    };
    FieldControl* name = trigger(TriggerRecordField::Name, ControlKind::Edit);
    FieldControl* required = trigger(TriggerRecordField::ReqEvents, ControlKind::Edit);
    FieldControl* house = trigger(TriggerRecordField::House, ControlKind::List);
    FieldControl* repeat = trigger(TriggerRecordField::TagRepeating, ControlKind::List,
                                   labelled({"No - just happens once", "??", "Yes - keeps happening"}));
    // The kinds of the type database, by ID, in database order.
    const Map& map = services.doc().map();
    eventType_ = std::make_unique<FieldControl>(RecordKind::TriggerEvent, static_cast<int>(TriggerEventField::Type),
                                                this, ControlKind::List, 0,
                                                fields_listChoices(map, services.types, FieldList::TriggerEventKind));
    actionType_ = std::make_unique<FieldControl>(RecordKind::TriggerAction, static_cast<int>(TriggerActionField::Type),
                                                 this, ControlKind::List, 0,
                                                 fields_listChoices(map, services.types, FieldList::TriggerActionKind));
    // Choices held by shared_ptr, so that a long list is not built again for each control that
    // shows it. Numbers and themes are made just once, here, and have no stale flag.
    const auto shared = [&](TriggerParamList list) {
        return std::make_shared<const std::vector<Choice>>(triggerParams_choices(map, services.types, list));
    };
    numbers_ = shared(TriggerParamList::Number);
    themes_ = shared(TriggerParamList::Theme);
    waypoint_ = std::make_unique<FieldControl>(RecordKind::TriggerAction,
                                               static_cast<int>(TriggerActionField::Waypoint), this, ControlKind::List,
                                               0, waypointChoices());

    auto* columns = new QGridLayout(this);
    columns->setHorizontalSpacing(16);
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);

    // Left: the trigger, its event and its action, in the text's order.
    auto* left = new QGridLayout;
    FieldGrid leftCells(left, 1);
    leftCells.add(plainLabel("Trigger:", this), triggerSelector_);
    leftCells.add(*name);
    leftCells.add(*required);
    leftCells.add(*house);
    leftCells.add(plainLabel("Event", this), eventSelector_);
    leftCells.add(*eventType_);
    leftCells.add(plainLabel("Action", this), actionSelector_);
    leftCells.add(*actionType_);
    leftCells.add(*waypoint_);
    leftCells.add(*repeat);
    columns->addLayout(left, 0, 0, Qt::AlignTop);

    // Right: the buttons in pairs, then the eight parameters.
    auto* right = new QVBoxLayout;
    auto* buttons = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(kButtonTexts[i]), this);
        // In a dialog an auto-default button answers the Enter key, so Enter in a text field could
        // press it.
        b->setAutoDefault(false);
        buttons_[static_cast<std::size_t>(i)] = b;
        buttons->addWidget(b, i / 2, i % 2);
        QObject::connect(b, &QPushButton::clicked, this, [this, i] { pressed(static_cast<Button>(i)); });
    }
    right->addLayout(buttons);
    auto* paramGrid = new QGridLayout;
    FieldGrid paramCells(paramGrid, 1);
    for (int p = 0; p < 8; ++p) {
        Param& param = params_[static_cast<std::size_t>(p)];
        param.edit = std::make_unique<FieldControl>(paramKind(p), paramField(p), this, ControlKind::Edit);
        param.edit->widget()->setObjectName(QStringLiteral("param%1").arg(p));
        // The second parameter of the event (p = 1) and of the action (p = 3). Only these get a
        // list, so only these may be passed to layParam(), which uses the list without a check.
        if (p == 1 || p == 3) {
            // The list takes the text field's place under the same caption.
            param.list = std::make_unique<FieldControl>(paramKind(p), paramField(p), this, ControlKind::List);
            param.list->widget()->setObjectName(QStringLiteral("param%1List").arg(p));
            // The caption in the grid is the text field's label, whichever of the two controls is
            // visible; the list's own label is never shown.
            param.list->label()->hide();
            param.list->widget()->hide();
            auto* both = new QVBoxLayout;
            both->setContentsMargins(0, 0, 0, 0);
            both->setSpacing(0);
            both->addWidget(param.edit->widget());
            both->addWidget(param.list->widget());
            // One widget holds both controls in a single grid cell, so switching between them
            // moves no other row.
            auto* holder = new QWidget(this);
            holder->setLayout(both);
            paramCells.add(param.edit->label(), holder);
        } else {
            paramCells.add(*param.edit);
        }
    }
    right->addLayout(paramGrid);
    right->addStretch(1);
    columns->addLayout(right, 0, 1);

    // A choice in a selector or a type list stores and shows the choice.
    for (ChoiceList* list : {triggerSelector_, eventSelector_, actionSelector_, eventType_->choiceList(),
                             actionType_->choiceList()})
        QObject::connect(list, &ChoiceList::valueChosen, this, [this] { selectionChanged(); });
    // Just a starting point: if slot 0 holds no trigger, load() moves on to the last one in use.
    setSlot(0);
}

TriggerWindow::~TriggerWindow() = default;

// Returns null for a field without a control. load() uses the result for House unchecked, which
// relies on the constructor having made that control.
FieldControl* TriggerWindow::triggerField(int field) const
{
    for (const auto& c : triggerFields_)
        if (c->field() == field)
            return c.get();
    return nullptr;
}

// For p = 1 and 3 the answer changes when load() lays the parameter out for another type, so the
// pointer should be fetched again after each load.
FieldControl* TriggerWindow::param(int p) const { return params_[static_cast<std::size_t>(p)].shown(); }
QLabel* TriggerWindow::paramCaption(int p) const { return params_[static_cast<std::size_t>(p)].edit->label(); }
QLabel* TriggerWindow::waypointCaption() const { return waypoint_->label(); }

// Houses, team types and variables count as well as triggers, because the parameter lists show
// their names.
bool TriggerWindow::concerns(const Change& change) const
{
    switch (change.part) {
    case DocPart::Triggers:
    case DocPart::Houses:
    case DocPart::Teamtypes:
    case DocPart::VariableNames: return true;
    default: return false;
    }
}

void TriggerWindow::noticed(const Change& change)
{
    // Nothing is rebuilt here. The flags only tell listOf() what to make again, so a run of
    // notices costs one rebuild of a list instead of one each.
    switch (change.part) {
    case DocPart::All: triggersStale_ = housesStale_ = teamsStale_ = variablesStale_ = true; break;
    case DocPart::Triggers:
        // A change of one trigger makes the names stale only when its own
        // name changed.
        if (change.slot < 0 || !triggerNames_ || static_cast<std::size_t>(change.slot) >= triggerNames_->size() ||
            (*triggerNames_)[static_cast<std::size_t>(change.slot)].label !=
                trigger_getName(map_getTriggers(services_.doc().map()), change.slot))
            triggersStale_ = true;
        break;
    case DocPart::Houses: housesStale_ = true; break;
    case DocPart::Teamtypes: teamsStale_ = true; break;
    case DocPart::VariableNames: variablesStale_ = true; break;
    default: break;
    }
}

// Gives the cached list for a kind, remaking it first if it is stale. The reference is to a
// member, so a later call may replace what it points to; copy the shared pointer to keep a list.
const SharedChoices& TriggerWindow::listOf(int list)
{
    const Map& map = services_.doc().map();
    const TypeDatabase& db = services_.types;
    const auto make = [&](TriggerParamList l) {
        return std::make_shared<const std::vector<Choice>>(triggerParams_choices(map, db, l));
    };
    // Triggers and houses are brought up to date whichever list is asked for. load() depends on
    // this: it asks for the triggers and then reads houses_ directly.
    if (triggersStale_) {
        triggerNames_ = make(TriggerParamList::Trigger);
        triggersStale_ = false;
    }
    if (housesStale_) {
        houses_ = std::make_shared<const std::vector<Choice>>(houseChoices(map));
        paramHouses_ = make(TriggerParamList::House);
        housesStale_ = false;
    }
    switch (static_cast<TriggerParamList>(list)) {
    case TriggerParamList::House: return paramHouses_;
    case TriggerParamList::Teamtype:
    case TriggerParamList::TeamtypeID:
        // Made when first shown after a change.
        if (teamsStale_) {
            teams_ = make(TriggerParamList::Teamtype);
            teamIDs_ = make(TriggerParamList::TeamtypeID);
            teamsStale_ = false;
        }
        return static_cast<TriggerParamList>(list) == TriggerParamList::Teamtype ? teams_ : teamIDs_;
    case TriggerParamList::Number: return numbers_;
    case TriggerParamList::Theme: return themes_;
    case TriggerParamList::Variable:
        if (variablesStale_) {
            variables_ = make(TriggerParamList::Variable);
            variablesStale_ = false;
        }
        return variables_;
    // Text has no entries, and layParam() does not ask for it; it shares the way out with the
    // trigger names so that each path returns a list.
    case TriggerParamList::Trigger:
    case TriggerParamList::Text: break;
    }
    return triggerNames_;
}

// Must run before the control's own load(), so that the value is looked up among the entries of
// the new type.
void TriggerWindow::layParam(Param& p, int list)
{
    const auto kind = static_cast<TriggerParamList>(list);
    p.asList = kind != TriggerParamList::Text;
    p.edit->widget()->setVisible(!p.asList);
    p.list->widget()->setVisible(p.asList);
    if (p.asList)
        p.list->setOptions(listOf(list));
}

void TriggerWindow::load()
{
    // While a button's edit runs, slot() and event_ or action_ may not fit the document yet;
    // pressed() calls load() itself once they do.
    if (acting_)
        return;
    const Document& doc = services_.doc();
    const Map& map = doc.map();
    const TypeDatabase& db = services_.types;
    const Triggers& t = map_getTriggers(map);

    // A trigger that went gives way to the last one in use.
    const SharedChoices triggers = listOf(static_cast<int>(TriggerParamList::Trigger));
    if (!trigger_isActive(t, slot()) && !triggers->empty())
        setSlot(static_cast<int>(triggers->back().value));
    // Read only now, since the slot may just have moved. In an empty table it stays on an unused
    // slot, and inUse is false from here on.
    const int shown = slot();
    const bool inUse = trigger_isActive(t, shown);
    const int events = trigger_getEventCount(t, shown);
    const int actions = trigger_getActionCount(t, shown);
    // Keeps the positions within the trigger shown: with 3 events, position 3 becomes 2. With
    // none, the upper bound is max(0, -1) = 0, so the position is 0 and eventExists is false, as 0
    // < 0 fails.
    event_ = std::clamp(event_, 0, std::max(0, events - 1));
    action_ = std::clamp(action_, 0, std::max(0, actions - 1));
    const bool eventExists = event_ < events;
    const bool actionExists = action_ < actions;

    triggerSelector_->setChoices(triggers);
    triggerSelector_->setValue(shown, inUse ? QString() : QStringLiteral("No trigger"));
    // Set before the fields load, so that the house is found among the current names. houses_ is
    // fresh thanks to the listOf() call above.
    triggerField(static_cast<int>(TriggerRecordField::House))->setOptions(houses_);
    for (const auto& c : triggerFields_)
        c->load(doc, db, shown);

    std::vector<Choice> entries;
    for (int e = 0; e < events; ++e)
        entries.push_back({e, kindName(db, false, trigger_getEventType(t, shown, e))});
    eventSelector_->setChoices(std::move(entries));
    eventSelector_->setValue(event_);
    const std::int32_t eventType = trigger_getEventType(t, shown, event_);
    layParam(params_[1], static_cast<int>(triggerParams_eventList(db, eventType)));

    // The vector was moved from, which leaves its contents unspecified; clearing it makes it known
    // to be empty before it is filled again.
    entries.clear();
    for (int a = 0; a < actions; ++a)
        entries.push_back({a, kindName(db, true, trigger_getActionType(t, shown, a))});
    actionSelector_->setChoices(std::move(entries));
    actionSelector_->setValue(action_);
    const std::int32_t actionType = trigger_getActionType(t, shown, action_);
    layParam(params_[3], static_cast<int>(triggerParams_actionList(db, actionType)));

    std::vector<FieldControl*> eventControls{eventType_.get()}, actionControls{actionType_.get(), waypoint_.get()};
    // Sorts the parameter controls by the record they belong to. The list is null except for p = 1
    // and 3; where it exists it is loaded along with the text field, even if hidden.
    for (int p = 0; p < 8; ++p) {
        Param& param = params_[static_cast<std::size_t>(p)];
        for (FieldControl* c : {param.edit.get(), param.list.get()})
            if (c)
                (p < 2 ? eventControls : actionControls).push_back(c);
    }
    for (FieldControl* c : eventControls) {
        // The position within the trigger comes first, because load() has to read the event now
        // shown and not the one before.
        c->setSub(event_);
        c->load(doc, db, shown);
        c->widget()->setEnabled(eventExists);
    }
    for (FieldControl* c : actionControls) {
        c->setSub(action_);
        c->load(doc, db, shown);
        c->widget()->setEnabled(actionExists);
    }

    // The captions of the kinds shown; a kind the database lacks keeps the
    // plain ones.
    const int eventKind = objectInfo_getIDdTriggerEvent(db, eventType);
    const int actionKind = objectInfo_getIDdTriggerAction(db, actionType);
    // The range check must pass before the database is asked for captions by position; a missing
    // event or action also falls back to the field's own label.
    const bool eventKnown = eventExists && eventKind >= 0 && eventKind < objectInfo_numTriggerEvents(db);
    const bool actionKnown = actionExists && actionKind >= 0 && actionKind < objectInfo_numTriggerActions(db);
    for (int p = 0; p < 8; ++p) {
        const FieldInfo* info = fields_info(paramKind(p), paramField(p));
        QString caption = QString::fromUtf8(info->label);
        // The database counts the parameters of a type from 1, so p = 0 asks for 1 of the event,
        // and p = 2 and 7 ask for 1 and 6 of the action. The waypoint is caption 7 of the action.
        if (p < 2 && eventKnown)
            caption = QString::fromStdString(objectInfo_getTriggerEventParam(db, eventKind, p + 1));
        else if (p >= 2 && actionKnown)
            caption = QString::fromStdString(objectInfo_getTriggerActionParam(db, actionKind, p - 1));
        paramCaption(p)->setText(caption);
    }
    waypointCaption()->setText(actionKnown ? QString::fromStdString(objectInfo_getTriggerActionParam(db, actionKind, 7))
                                           : QString::fromUtf8(fields_info(RecordKind::TriggerAction,
                                                                           static_cast<int>(TriggerActionField::Waypoint))
                                                                   ->label));

    for (const auto& c : triggerFields_)
        c->widget()->setEnabled(inUse);
    // New trigger is left out of this block and keeps its state, as it is the one button that
    // works without a trigger. New event and New action also stop at the table limits.
    triggerSelector_->setEnabled(inUse);
    eventSelector_->setEnabled(events > 0);
    actionSelector_->setEnabled(actions > 0);
    button(DeleteTrigger)->setEnabled(inUse);
    button(NewEvent)->setEnabled(inUse && events < kTriggerMaxEvents);
    button(DeleteEvent)->setEnabled(eventExists);
    button(NewAction)->setEnabled(inUse && actions < kTriggerMaxActions);
    button(DeleteAction)->setEnabled(actionExists);
}

// Only the visible control of each parameter is stored. The text field and the list at p = 1 or 3
// write the same field, so storing both could let the hidden one overwrite what the user entered.
void TriggerWindow::store(QStringList& problems)
{
    const int shown = slot();
    std::vector<FieldControl*> controls;
    for (const auto& c : triggerFields_)
        controls.push_back(c.get());
    // The parameters before the types: a new type re-lays them for itself.
    for (const Param& p : params_)
        controls.push_back(p.shown());
    controls.push_back(waypoint_.get());
    controls.push_back(eventType_.get());
    controls.push_back(actionType_.get());
    storeControls(controls, shown, problems);
}

void TriggerWindow::selectionChanged()
{
    // All three are read before storing, because the store changes the document and a load()
    // caused by that would set the selectors back to what was shown before.
    const auto trigger = triggerSelector_->value();
    const auto event = eventSelector_->value();
    const auto action = actionSelector_->value();
    storeAsStep();
    if (trigger)
        setSlot(static_cast<int>(*trigger));
    if (event)
        event_ = static_cast<int>(*event);
    if (action)
        action_ = static_cast<int>(*action);
    // Also reached when a type is chosen: the positions then stay the same, and this call lays out
    // the parameters for the new type. After a switch of trigger the old positions are kept and
    // clamped, so event 4 becomes 1 in a trigger with two events.
    load();
}

void TriggerWindow::pressed(Button b)
{
    const edit::Editor editor = services_.editor;
    // Comes before acting_ is set, so that what was typed is in the document before the button's
    // own edit. The slot is read afterwards, in case the store moved it.
    storeAsStep();
    const int shown = slot();
    acting_ = true;
    switch (b) {
    case NewTrigger:
        if (const auto made = edit::createTrigger(editor)) {
            setSlot(*made);
            // A new trigger is shown from its first event and action, not from the positions held
            // in the previous one.
            event_ = action_ = 0;
        } else if (services_.status) {
            services_.status(QStringLiteral("The trigger table is full (%1 triggers)").arg(grouped(kTriggerCapacity)));
        }
        break;
    // The slot is left as it is: load() then shows the trigger that now has this place or, if none
    // does, the last one.
    case DeleteTrigger: edit::deleteTrigger(editor, shown); break;
    case NewEvent:
        if (const auto made = edit::addTriggerEvent(editor, shown))
            event_ = *made;
        break;
    // event_ is not moved either. Deleting the last of 3 events leaves it at 2, and load() brings
    // it down to 1.
    case DeleteEvent: edit::deleteTriggerEvent(editor, shown, event_); break;
    case NewAction:
        if (const auto made = edit::addTriggerAction(editor, shown))
            action_ = *made;
        break;
    case DeleteAction: edit::deleteTriggerAction(editor, shown, action_); break;
    }
    // Has to be cleared first, since load() returns at once while it is set and the window would
    // keep showing the state before the edit.
    acting_ = false;
    load();
}

SettingsWindow* makeTriggerWindow(WindowServices& services, QWidget* owner)
{
    return new TriggerWindow(services, owner);
}

} // namespace quib
