#pragma once
// The trigger window ("Map settings / Triggers"): one trigger at a time with
// its name, "Events required" count, house and repeat mode, and within it
// one event and one action at a time with their parameters, captioned from
// the type database; New and Delete for triggers, events and actions. The
// second parameter of an event or action is a list of houses, team types,
// numbers, themes, variables or triggers when its type says so.
//
// Each store (a switch of trigger, event or action, a type chosen, a
// button, closing) is one undo step holding the one trigger; every button
// works on the trigger, event and action shown, after storing them. The
// window follows the document: an undo, a delete or a load shows what the
// document then holds (a trigger that went gives way to the one that now
// has its place, or the last one).
#include "ui/windows/SettingsWindow.h"

#include <array>
#include <memory>

class QLabel;
class QPushButton;

namespace quib {

class ChoiceList;

class TriggerWindow : public RecordWindow {
    Q_OBJECT
public:
    TriggerWindow(WindowServices& services, QWidget* owner);
    ~TriggerWindow() override;

    int triggerDisplayed() const { return slot(); }
    int eventDisplayed() const { return event_; }
    int actionDisplayed() const { return action_; }

    enum Button { NewTrigger, DeleteTrigger, NewEvent, DeleteEvent, NewAction, DeleteAction };
    QPushButton* button(Button b) const { return buttons_[static_cast<std::size_t>(b)]; }
    ChoiceList* triggerSelector() const { return triggerSelector_; }
    ChoiceList* eventSelector() const { return eventSelector_; }
    ChoiceList* actionSelector() const { return actionSelector_; }
    // The trigger's fields: Name, ReqEvents, House, TagRepeating.
    FieldControl* triggerField(int field) const;
    FieldControl* eventType() const { return eventType_.get(); }
    FieldControl* actionType() const { return actionType_.get(); }
    FieldControl* waypoint() const { return waypoint_.get(); }
    // Parameter p: 0 and 1 the event's, 2 to 7 the action's parameters 1
    // to 6; for p = 1 and 3 the control shown (the text field or the list).
    FieldControl* param(int p) const;
    QLabel* paramCaption(int p) const;
    QLabel* waypointCaption() const;

protected:
    void load() override;
    void store(QStringList& problems) override;
    bool concerns(const Change& change) const override;
    // The window always has something to show: a trigger that went gives
    // way to another, an empty table shows the defaults with only "New
    // trigger" to press. Stores into no trigger in use are refused.
    bool recordExists() const override { return true; }
    void noticed(const Change& change) override;

private:
    struct Param {
        std::unique_ptr<FieldControl> edit;
        std::unique_ptr<FieldControl> list; // the second parameters only
        bool asList = false;
        FieldControl* shown() const { return asList ? list.get() : edit.get(); }
    };

    // The three selectors' choices: stores, then shows them.
    void selectionChanged();
    void pressed(Button b);
    // Shows the second parameter as its list or as a number.
    void layParam(Param& p, int list);
    // The entries of a list of the map (kept until a notice makes them
    // stale) or of the type database.
    const SharedChoices& listOf(int list);

    ChoiceList* triggerSelector_;
    ChoiceList* eventSelector_;
    ChoiceList* actionSelector_;
    std::vector<std::unique_ptr<FieldControl>> triggerFields_;
    std::unique_ptr<FieldControl> eventType_, actionType_, waypoint_;
    std::array<Param, 8> params_;
    std::array<QPushButton*, 6> buttons_{};

    // The lists of the map and the database, shared by the controls that
    // show them and made again only when the document changes them: a
    // switch on full tables costs what it costs on a map of one trigger.
    SharedChoices triggerNames_, houses_, paramHouses_, teams_, teamIDs_, variables_, numbers_, themes_;
    bool triggersStale_ = true, housesStale_ = true, teamsStale_ = true, variablesStale_ = true;

    int event_ = 0;
    int action_ = 0;
    // A button's edit is under way: its notices wait for the refresh that
    // follows it.
    bool acting_ = false;
};

SettingsWindow* makeTriggerWindow(WindowServices& services, QWidget* owner);

} // namespace quib
