#pragma once
// The check of every undo step, made in a debug build (NDEBUG not defined)
// each time the edit layer pushes one: undoing the step right away must give
// back the map exactly as it was before the change, redoing it the state
// after it, and its notices must name every record that changed. "Exactly"
// is every record and kept text, the read state, which slots are in use and
// the random generator; the tables' lookup caches and how far a table's
// record vector has grown beyond its last used slot are no part of it.
// A step that fails shows what it holds is not what it changed.
#include "document/Change.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quib {

struct Map;
class Command;

#ifdef NDEBUG
inline constexpr bool kCheckSteps = false;
#else
inline constexpr bool kCheckSteps = true;
#endif

// Where two states of a map differ: a record of a table or a cell of an
// overlay layer (slot >= 0), a part outside its records (slot -1), or, as
// part All, the map's generator or type database.
using MapDifference = Change;

// Calls f for each place where `a` and `b` differ. Both are left as they
// were (what is compared on its own is set aside meanwhile).
void map_forEachDifference(Map& a, Map& b, const std::function<void(const MapDifference&)>& f);
bool map_sameState(Map& a, Map& b);
// "Units slot 3", "OverlayPack cell (12, 40)", "Houses outside its
// records", "the random generator or type database".
std::string mapDifference_describe(const MapDifference& d);

// What `step` gets wrong, "" when nothing. Its change is made on `map`,
// which `before` shows as it was before the step; `notices` are those the
// change was pushed with. The step is undone and redone once on `map`.
// `after`, when given, receives the state after the step (made into the
// map it holds, if any). For a change
// folded into an earlier step, `changeBefore` is the state before the
// change alone (the notices name what it changed), `before` the state
// before the earlier step.
std::string stepCheck_run(Map& map, Command& step, Map& before, const std::vector<Change>& notices,
                          std::unique_ptr<Map>* after = nullptr, Map* changeBefore = nullptr);

// What a document keeps to check its steps: the state before the step in
// the making, the state before the last step (a step folded into it is
// checked against that) and the state after the last step (the state before
// the next one, while nothing else changed the map).
class StepChecker {
public:
    StepChecker();
    ~StepChecker();
    StepChecker(const StepChecker&) = delete;
    StepChecker& operator=(const StepChecker&) = delete;

    // The map is about to change for a step.
    void beforeChange(Map& map);
    // `step` now holds the change made since beforeChange(): the command
    // pushed, or the one before it that it was folded into (`folded`).
    // Returns what stepCheck_run finds; "" as well when beforeChange() was
    // not called or a folded step's state before is not known.
    std::string pushed(Map& map, Command& step, bool folded, const std::vector<Change>& notices);
    // The map changed outside a step (undo, redo, a new map).
    void mapChanged();
    // The last step can no longer be folded into (it was dropped, or a
    // group was closed over it).
    void stepGone();

private:
    // Keeps a state no longer needed as the spare, whose storage the next
    // copy uses again.
    void recycle(std::unique_ptr<Map> state);

    std::unique_ptr<Map> before_;
    std::unique_ptr<Map> lastBefore_;
    const Command* last_ = nullptr;
    std::unique_ptr<Map> lastAfter_;
    std::unique_ptr<Map> spare_;
};

} // namespace quib
