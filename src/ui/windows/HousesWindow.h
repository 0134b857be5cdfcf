#pragma once
// The houses window ("Map settings / Houses"): one house slot at a time
// with its name, credits, base percentage, tech level, IQ, acts-like
// value, edge, side and colour (left), whether the player controls it and
// its alliance with every slot (right), and the selector of the slot shown
// below them. Switching slots stores the slot left first. The slot shown
// owns the buildings, units, infantry and aircraft made on the map. Typing
// a name into a free slot makes a house there; clearing the name frees the
// slot.
#include "document/House.h"
#include "ui/windows/SettingsWindow.h"

#include <memory>
#include <vector>

class QCheckBox;

namespace quib {

class ChoiceList;

class HousesWindow : public RecordWindow {
    Q_OBJECT
public:
    HousesWindow(WindowServices& services, QWidget* owner);
    ~HousesWindow() override;

    // The slot shown (kept while the window is hidden).
    int houseDisplayed() const { return slot(); }
    // Stores the slot shown (when the window is open) and shows `slot`.
    void showHouse(int slot);

    ChoiceList* selector() const { return selector_; }
    QCheckBox* allianceBox(int slot) const;
    FieldControl* control(HouseField field) const;

Q_SIGNALS:
    // Another slot is shown.
    void houseShown(int slot);

protected:
    void load() override;
    void store(QStringList& problems) override;
    bool concerns(const Change& change) const override;

private:
    // Name, credits, percent, the six lists, player control.
    std::vector<std::unique_ptr<FieldControl>> controls_;
    std::vector<std::unique_ptr<FieldControl>> allies_; // one per slot
    ChoiceList* selector_;
};

SettingsWindow* makeHousesWindow(WindowServices& services, QWidget* owner);

} // namespace quib
