#pragma once
// What a command holds of the map: a copy of one record (a slot of a table,
// one overlay cell), the records of a table that a change touched, or a
// whole module. Swapping it with the map serves both undo and redo, and
// keeps every kept text exactly.
#include "document/Change.h"

#include <memory>
#include <vector>

namespace quib {

struct Map;

// A part of the document and, for the tables, one slot (-1: the whole
// part). The overlay layers take the cell y * 512 + x as their slot.
using Target = Change;

class Held {
public:
    explicit Held(Target target) : target_(target) {}
    virtual ~Held() = default;
    // Exchanges the held state with the map's.
    virtual void swapWith(Map& map) = 0;
    // Called once after the change is made: what the change left as it was
    // is let go (a table keeps only the records that differ, and where one
    // record was taken out, that record and where it stood).
    virtual void settle(Map& map) { (void)map; }
    // True when this state, held for the change before `later` (which has
    // the same target and followed directly), also stands for the state
    // before both: every record `later` changed is one this holds.
    virtual bool covers(const Held& later) const { return target() == later.target(); }
    Target target() const { return target_; }

private:
    Target target_;
};

// What a step that takes record `index` out of the table `removedFrom`
// (the later records moving down a slot, the references to them following)
// holds of one part: only the records that moving every later reference up
// again cannot give back, the removed record and those that named it among
// them. Undo puts the slot back, moves the references up and copies those
// records in; redo makes the removal again.
class HeldRemoval {
public:
    explicit HeldRemoval(Target target) : target_(target) {}
    virtual ~HeldRemoval() = default;
    // Called once after the removal: keeps what undo needs, lets go of the
    // rest.
    virtual void settle(Map& map) = 0;
    // Brings the part back to what it was before the removal.
    virtual void restore(Map& map) = 0;
    Target target() const { return target_; }

private:
    Target target_;
};

// `target` names a table (a part whose slot is -1).
std::unique_ptr<HeldRemoval> held_captureRemoval(const Map& map, Target target, DocPart removedFrom, int index);

// A copy of what `target` is in the map now.
std::unique_ptr<Held> held_capture(const Map& map, Target target);

// The targets without repeats, slots of a part dropped where the whole part
// is named; the whole map stands for everything.
std::vector<Target> held_normalize(std::vector<Target> targets);

// A deep copy of every module of the map.
std::unique_ptr<Map> map_clone(const Map& map);

} // namespace quib
