/*
 * Holds what a change overwrites in the map, so that undo and redo can put it back, with a copy of
 * the whole map only where the target asks for it. held_normalize trims the target list, and
 * held_capture makes a holder for a target and has to run before the change. A holder's swapWith
 * exchanges held and present contents, so the same call serves both directions. Holders of a whole
 * record table start as a full copy and shrink to the differences in settle(), which has to run
 * after the change. Removals go through held_captureRemoval, whose holders rebuild the earlier
 * table from the later one in restore().
 */
#include "document/edit/Held.h"

#include "document/Map.h"
// Holds and copies the records of every module.
#include "document/AITriggers.h"
#include "document/Aircraft.h"
#include "document/Basic.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/Lighting.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/PreviewPack.h"
#include "document/ScenarioFlags.h"
#include "document/ScriptTypes.h"
#include "document/Structure.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "document/Terrain.h"
#include "document/TriggerParams.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Unknown.h"
#include "document/VariableNames.h"
#include "document/Waypoint.h"

#include "document/RecordTable.h"
#include "document/edit/MapModules.h"
#include "document/edit/TableCaches.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace quib {

namespace {

// Lookup caches of a table are rebuilt on their next use.
template <class T>
void invalidateCaches(T& t, int slot)
{
    // The hint is lowered and never raised, because the swap may have emptied this slot: hint 7
    // and slot 3 give 3, hint 2 and slot 3 stay 2.
    if constexpr (requires { t.freeHint; })
        t.freeHint = std::min(t.freeHint, static_cast<std::remove_cvref_t<decltype(t.freeHint)>>(std::max(slot, 0)));
    if constexpr (requires { t.byIDValid; })
        t.byIDValid = false;
    if constexpr (requires { t.byTagValid; })
        t.byTagValid = false;
    if constexpr (requires { t.lookupValid; })
        t.lookupValid = false;
}

template <auto Member>
using ModuleOf = typename std::remove_cvref_t<decltype(std::declval<Map&>().*Member)>::element_type;

// The module as it was before a change, without its records, when the change
// touched more than the records (kept lines, read state); null otherwise.
// Both sides are compared without their records and caches; `before` is used
// up either way.
template <class Table>
std::unique_ptr<Table> settleRest(std::unique_ptr<Table>& before, Table& after)
{
    // The records are parked outside the table during the comparison and put back whatever its
    // result. The caches of `before` must be dropped already, which the holders do when they copy
    // the table.
    auto records = std::move(after.records);
    after.records.clear();
    before->records.clear();
    tableCaches_drop(after);
    const bool changed = !(*before == after);
    after.records = std::move(records);
    std::unique_ptr<Table> rest;
    if (changed)
        rest = std::move(before);
    before.reset();
    return rest;
}

// A whole module.
template <auto Member>
class HeldModule : public Held {
public:
    HeldModule(const Map& map, Target target)
        : Held(target), module_(std::make_unique<ModuleOf<Member>>(*(map.*Member)))
    {
    }
    // Exchanges the owning pointers and copies no contents, so a reference to the module taken
    // before the swap refers to the held one afterwards.
    void swapWith(Map& map) override { std::swap(map.*Member, module_); }

private:
    MapModule<ModuleOf<Member>> module_;
};

// One record of a table with a `records` vector.
template <auto Member>
class HeldSlot : public Held {
    using Table = ModuleOf<Member>;
    using Record = typename decltype(Table::records)::value_type;

public:
    HeldSlot(const Map& map, Target target) : Held(target)
    {
        const Table& t = *(map.*Member);
        const auto i = static_cast<std::size_t>(target.slot);
        // A slot past the end of the table holds a default record, which is what undo then puts
        // there.
        if (i < t.records.size())
            record_ = t.records[i];
    }
    void swapWith(Map& map) override
    {
        Table& t = *(map.*Member);
        const auto i = static_cast<std::size_t>(target().slot);
        // Grows the table to reach the slot: with 3 records and slot 5 it becomes 6 long, and
        // slots 3 and 4 are default records.
        if (i >= t.records.size())
            t.records.resize(i + 1);
        std::swap(t.records[i], record_);
        invalidateCaches(t, target().slot);
    }

private:
    Record record_{};
};

// What a change did to a table with a `records` vector: the records it
// changed, by slot, and when the change took one record out (the later
// ones moving down a slot, as deleting a scripting record does), that
// record and its slot. The rest of the module (kept lines, read state) is
// held only when the change touched it. Until settle() the whole table
// before the change is held, to compare with.
template <auto Member>
class HeldTable : public Held {
    using Table = ModuleOf<Member>;
    using Record = RecordOf<Table>;

public:
    HeldTable(const Map& map, Target target) : Held(target), before_(std::make_unique<Table>(*(map.*Member)))
    {
        tableCaches_drop(*before_);
    }

    // Runs once, after the change; a second call finds no copy and returns. The order matters:
    // diff moves the records it needs out of the copy, and settleRest then clears whatever records
    // are left in it.
    void settle(Map& map) override
    {
        if (!before_)
            return;
        Table& after = *(map.*Member);
        diff(before_->records, after.records);
        rest_ = settleRest(before_, after);
    }

    // Needs settle() first, since both sizes are 0 until then and the table would be emptied. The
    // calls alternate: the first goes back to the state before the change, the next forward again.
    void swapWith(Map& map) override
    {
        Table& t = *(map.*Member);
        if (atAfter_)
            toBefore(t.records);
        else
            toAfter(t.records);
        atAfter_ = !atAfter_;
        if (rest_) {
            // Swaps the whole tables, then swaps the records back, so that only the part outside
            // the records changes places.
            std::swap(t, *rest_);
            std::swap(t.records, rest_->records);
            tableCaches_drop(*rest_);
        }
        tableCaches_drop(t);
    }

    // True when this holder alone can also undo `later`. The values held here are older, and
    // swapWith picks up the present ones from the map for redo, so it is enough that each slot
    // changed later is held here already. A removal or a change of length in the later step breaks
    // the matching of slots, and a later change outside the records needs a rest_ here to go back
    // to.
    bool covers(const Held& later) const override
    {
        const auto* next = dynamic_cast<const HeldTable*>(&later);
        if (!next || next->target() != target() || removedAt_ >= 0 || next->removedAt_ >= 0 ||
            next->sizeBefore_ != sizeAfter_ || next->sizeAfter_ != sizeAfter_ || (next->rest_ && !rest_))
            return false;
        return std::all_of(next->changed_.begin(), next->changed_.end(), [this](const auto& n) {
            return std::any_of(changed_.begin(), changed_.end(), [&](const auto& mine) { return mine.first == n.first; });
        });
    }

private:
    // A slot past the end reads as a reset record, so a table that only grew by reset records
    // shows no differences; the two sizes alone record the growth.
    static const Record& at(const std::vector<Record>& v, std::size_t i)
    {
        return i < v.size() ? v[i] : kResetRecord<Record>;
    }

    // Finds the fewest records to hold: slot by slot, or with one record
    // taken out at the slot that leaves the fewest differences after it.
    void diff(std::vector<Record>& before, const std::vector<Record>& after)
    {
        sizeBefore_ = before.size();
        sizeAfter_ = after.size();
        const std::size_t same = std::max(sizeBefore_, sizeAfter_);
        std::vector<char> differs(same);
        std::size_t differences = 0;
        for (std::size_t i = 0; i < same; ++i)
            differences += differs[i] = !(at(before, i) == at(after, i));
        // A removal costs at least one held record, so it cannot beat a single difference and is
        // not tried for one.
        if (differences > 1 && sizeBefore_ > 0) {
            // Slot i after the change against slot i + 1 before it.
            const std::size_t shiftedEnd = std::max(sizeAfter_, sizeBefore_ - 1);
            std::vector<char> shifted(shiftedEnd);
            std::size_t afterCut = 0;
            for (std::size_t i = 0; i < shiftedEnd; ++i)
                afterCut += shifted[i] = !(at(before, i + 1) == at(after, i));
            std::size_t bestCost = differences, beforeCut = 0;
            // The cost of a cut at r is the plain differences below r, the shifted ones from r on,
            // and 1 for the removed record. Before A B C D, after A C D (all distinct, none
            // reset): slot by slot there are 3 differences. The cut at 0 costs 0 + 1 + 1 = 2, the
            // cut at 1 costs 0 + 0 + 1 = 1 and wins, so only B is held. On a tie the plain form or
            // the earlier cut stays.
            for (std::size_t r = 0; r < sizeBefore_; ++r) {
                if (beforeCut + afterCut + 1 < bestCost) {
                    bestCost = beforeCut + afterCut + 1;
                    removedAt_ = static_cast<int>(r);
                }
                beforeCut += differs[r];
                if (r < shiftedEnd)
                    afterCut -= shifted[r];
            }
            // Held slots are numbered as after the removal, so from r on the old record i + 1 is
            // kept under slot i. No record is moved out twice: the first loop takes those below r,
            // the second those above it, and r itself comes last.
            if (removedAt_ >= 0) {
                const auto r = static_cast<std::size_t>(removedAt_);
                for (std::size_t i = 0; i < r; ++i)
                    if (differs[i])
                        changed_.emplace_back(static_cast<int>(i), std::move(before[i]));
                for (std::size_t i = r; i < shiftedEnd; ++i)
                    if (shifted[i])
                        changed_.emplace_back(static_cast<int>(i), i + 1 < sizeBefore_ ? std::move(before[i + 1]) : Record{});
                removed_ = std::move(before[r]);
                return;
            }
        }
        for (std::size_t i = 0; i < same; ++i)
            if (differs[i])
                changed_.emplace_back(static_cast<int>(i), i < sizeBefore_ ? std::move(before[i]) : Record{});
    }

    // The slots the held records are swapped in: every slot of either side
    // (with the record taken out, on the side before the change).
    std::size_t swapSlots() const
    {
        // Cannot wrap below zero, as diff picks a removal only when the table had records before.
        return std::max(sizeAfter_, sizeBefore_ - (removedAt_ >= 0 ? 1 : 0));
    }

    void swapChanged(std::vector<Record>& records)
    {
        // Widened first so that each held slot exists on either side; the callers cut the table to
        // its proper length afterwards.
        records.resize(swapSlots());
        for (auto& [slot, record] : changed_)
            std::swap(records[static_cast<std::size_t>(slot)], record);
    }

    // Swaps while the slots are still numbered as after the removal, and only then inserts the
    // removed record: A C D becomes A B C D. For an appended record N the swap moves N into
    // changed_ before the resize cuts its slot off, so redo still has it.
    void toBefore(std::vector<Record>& records)
    {
        swapChanged(records);
        records.resize(sizeBefore_ - (removedAt_ >= 0 ? 1 : 0));
        if (removedAt_ >= 0)
            records.insert(records.begin() + removedAt_, std::move(*removed_));
    }

    // The steps of toBefore in reverse: the record has to come out first, because the slots in
    // changed_ count without it.
    void toAfter(std::vector<Record>& records)
    {
        if (removedAt_ >= 0) {
            removed_ = std::move(records[static_cast<std::size_t>(removedAt_)]);
            records.erase(records.begin() + removedAt_);
        }
        swapChanged(records);
        records.resize(sizeAfter_);
    }

    std::unique_ptr<Table> before_;
    std::unique_ptr<Table> rest_;
    std::vector<std::pair<int, Record>> changed_;
    std::optional<Record> removed_;
    int removedAt_ = -1;
    std::size_t sizeBefore_ = 0;
    std::size_t sizeAfter_ = 0;
    bool atAfter_ = true;
};

// A reference into a table of `capacity` records, moved up again after the
// record at `index` is put back.
void moveUp(std::int32_t& ref, int index, int capacity)
{
    // With index 3, a reference of 3 becomes 4 and one of 2 stays. One at capacity - 1 stays too,
    // as it would otherwise point past the table.
    if (ref >= index && ref < capacity - 1)
        ++ref;
}

// The references a record holds to records of `removedFrom`, moved up
// again: the inverse of what removing record `index` did to every reference
// but those to the removed record itself.
template <class Record>
void reaimUp(Record& r, [[maybe_unused]] const TypeDatabase& db, DocPart removedFrom, int index)
{
    // The record type picks the branch at compile time; a type that matches none holds nothing to
    // re-aim here and is left as it is. A new kind of reference between records needs a branch
    // here, or undoing a removal has to hold each record that uses it.
    if constexpr (std::is_base_of_v<ObjectHead, Record>) {
        if (removedFrom == DocPart::Triggers)
            moveUp(r.trigger, index, kTriggerCapacity);
    } else if constexpr (std::is_same_v<Record, Celltag>) {
        if (removedFrom == DocPart::Triggers && !r.readID)
            moveUp(r.tag, index, kTriggerCapacity);
    } else if constexpr (std::is_same_v<Record, Trigger>) {
        if (removedFrom == DocPart::Triggers)
            moveUp(r.seq, index, kTriggerCapacity);
        // The action's type decides what its second parameter names, so the parameter moves only
        // when that kind of record is the one removed.
        for (TriggerAction& a : r.actions) {
            const TriggerRef ref = trigger_actionParam2Ref(a.type);
            if (ref == TriggerRef::Trigger && removedFrom == DocPart::Triggers)
                moveUp(a.params[1], index, kTriggerCapacity);
            else if (ref == TriggerRef::Teamtype && removedFrom == DocPart::Teamtypes)
                moveUp(a.params[1], index, kTeamtypeCapacity);
        }
        // Which parameters name variables depends on the event or action
        // type's kind in the type database.
        if (removedFrom == DocPart::VariableNames && r.active)
            triggerParams_forEachVariable(db, r, [index](std::int32_t& value, const auto&) {
                moveUp(value, index, kVariableNameCapacity);
            });
    } else if constexpr (std::is_same_v<Record, Teamtype>) {
        if (removedFrom == DocPart::Scripttypes)
            moveUp(r.script, index, kScripttypeCapacity);
        else if (removedFrom == DocPart::Taskforces)
            moveUp(r.taskforce, index, kTaskforceCapacity);
    }
}

// One table as it was before a record was removed from it or from a table it refers to. Only the
// records that restore() cannot rebuild by shifting slots and re-aiming references are held:
// removing script 2 turns a team's script 4 into 3, which moves back to 4 unaided, while a team
// that used script 2 itself is held whole. Restoring copies from the holder and does not use it
// up, so it can be repeated after the removal is done again.
template <auto Member>
class HeldRemovalTable : public HeldRemoval {
    using Table = ModuleOf<Member>;
    using Record = RecordOf<Table>;

public:
    HeldRemovalTable(const Map& map, Target target, DocPart removedFrom, int index)
        : HeldRemoval(target), before_(std::make_unique<Table>(*(map.*Member))), removedFrom_(removedFrom),
          index_(index)
    {
        tableCaches_drop(*before_);
    }

    void settle(Map& map) override
    {
        if (!before_)
            return;
        Table& after = *(map.*Member);
        std::vector<Record>& before = before_->records;
        const std::vector<Record>& now = after.records;
        sizeBefore_ = before.size();
        // Slots move only in the table that lost the record; in the others just the references
        // change.
        shifted_ = target().part == removedFrom_ && index_ >= 0 &&
                   static_cast<std::size_t>(index_) < sizeBefore_;
        // Slot j as restore() rebuilds it from the map after the removal.
        auto rebuilt = [&](std::size_t j) {
            // Has to mirror restore() step by step, since a record is held only where this result
            // is wrong. With record 2 removed, slot 1 comes from 1, slot 2 is empty and slot 3
            // comes from 2.
            std::size_t from = j;
            if (shifted_) {
                const auto removed = static_cast<std::size_t>(index_);
                if (j == removed)
                    return Record{};
                from = j < removed ? j : j - 1;
            }
            if (from >= now.size())
                return Record{};
            Record r = now[from];
            reaimUp(r, map_getTypes(map), removedFrom_, index_);
            return r;
        };
        for (std::size_t j = 0; j < sizeBefore_; ++j)
            if (!(before[j] == rebuilt(j)))
                held_.emplace_back(static_cast<int>(j), std::move(before[j]));
        rest_ = settleRest(before_, after);
    }

    // Expects the table as the removal left it, because the held records were chosen against that
    // state.
    void restore(Map& map) override
    {
        Table& t = *(map.*Member);
        std::vector<Record>& v = t.records;
        // Re-aiming comes before the insert, so that the empty record put in next keeps its
        // default references, as it does in settle().
        for (Record& r : v)
            reaimUp(r, map_getTypes(map), removedFrom_, index_);
        // The position is clamped because the table may now be shorter than the index: with 2
        // records and index 5 the empty record goes in at 2, and the resize adds the others.
        if (shifted_)
            v.insert(v.begin() + std::min<std::ptrdiff_t>(index_, static_cast<std::ptrdiff_t>(v.size())), Record{});
        v.resize(sizeBefore_);
        for (const auto& [slot, record] : held_)
            v[static_cast<std::size_t>(slot)] = record;
        if (rest_) {
            // Works on a copy so that rest_ survives for the next restore; the rebuilt records
            // move into the copy before it replaces the table.
            Table rest = *rest_;
            std::swap(rest.records, t.records);
            t = std::move(rest);
        }
        tableCaches_drop(t);
    }

private:
    std::unique_ptr<Table> before_;
    std::unique_ptr<Table> rest_;
    std::vector<std::pair<int, Record>> held_;
    DocPart removedFrom_;
    int index_;
    std::size_t sizeBefore_ = 0;
    bool shifted_ = false;
};

// One cell of an overlay layer, and the layer's text as read (which an
// edited cell drops and undo must bring back).
template <auto Member>
class HeldCell : public Held {
public:
    // Indexes the layer without a check, so the slot must be in range; moduleOrCell sees to that.
    // The kept text is shared, not copied, so holding many cells of a stroke stays cheap.
    HeldCell(const Map& map, Target target)
        : Held(target), value_((map.*Member)->cells[static_cast<std::size_t>(target.slot)]), kept_((map.*Member)->kept)
    {
    }
    void swapWith(Map& map) override
    {
        auto& layer = *(map.*Member);
        std::swap(layer.cells[static_cast<std::size_t>(target().slot)], value_);
        std::swap(layer.kept, kept_);
    }

private:
    std::uint8_t value_;
    std::shared_ptr<const KeptPackText> kept_;
};

// The whole map but its random generator, which every command holds on
// its own (see edit::apply).
class HeldMap : public Held {
public:
    HeldMap(const Map& map, Target target) : Held(target), map_(map_clone(map)) {}
    void swapWith(Map& map) override
    {
        // The second swap returns the random generator to the map it came from.
        std::swap(map, *map_);
        std::swap(map.random, map_->random);
    }

private:
    std::unique_ptr<Map> map_;
};

// A negative slot means the whole table, which is held as differences and so needs settle() after
// the change; a single slot is complete as soon as it is captured.
template <auto Member>
std::unique_ptr<Held> moduleOrSlot(const Map& map, Target t)
{
    if (t.slot < 0)
        return std::make_unique<HeldTable<Member>>(map, Target{t.part, -1});
    return std::make_unique<HeldSlot<Member>>(map, t);
}

// A slot outside the layer falls back to holding the whole module, as HeldCell could not index it.
template <auto Member>
std::unique_ptr<Held> moduleOrCell(const Map& map, Target t)
{
    if (t.slot < 0 || t.slot >= static_cast<int>(kOverlayCells))
        return std::make_unique<HeldModule<Member>>(map, Target{t.part, -1});
    return std::make_unique<HeldCell<Member>>(map, t);
}

template <auto Member>
std::unique_ptr<Held> module(const Map& map, Target t)
{
    return std::make_unique<HeldModule<Member>>(map, Target{t.part, -1});
}

} // namespace

// The holder's target can be wider than the one asked for: File becomes All, and a module without
// slots gets slot -1.
std::unique_ptr<Held> held_capture(const Map& map, Target t)
{
    switch (t.part) {
    case DocPart::All:
    case DocPart::File:
        return std::make_unique<HeldMap>(map, Target{DocPart::All, -1});
    case DocPart::Basic: return module<&Map::basic>(map, t);
    case DocPart::SpecialFlags: return module<&Map::specialFlags>(map, t);
    case DocPart::Lighting: return module<&Map::lighting>(map, t);
    case DocPart::Houses: return module<&Map::houses>(map, t);
    case DocPart::Units: return moduleOrSlot<&Map::units>(map, t);
    case DocPart::Infantry: return moduleOrSlot<&Map::infantry>(map, t);
    case DocPart::Structures: return moduleOrSlot<&Map::structures>(map, t);
    case DocPart::Aircraft: return moduleOrSlot<&Map::aircrafts>(map, t);
    case DocPart::Terrain: return moduleOrSlot<&Map::terrain>(map, t);
    case DocPart::Waypoints: return moduleOrSlot<&Map::waypoints>(map, t);
    case DocPart::Celltags: return moduleOrSlot<&Map::celltags>(map, t);
    case DocPart::Tubes: return moduleOrSlot<&Map::tubes>(map, t);
    case DocPart::MapPack: return module<&Map::mapPack>(map, t);
    case DocPart::OverlayPack: return moduleOrCell<&Map::overlayPack>(map, t);
    case DocPart::OverlayDataPack: return moduleOrCell<&Map::overlayDataPack>(map, t);
    case DocPart::PreviewPack: return module<&Map::previewPack>(map, t);
    case DocPart::Unknown: return module<&Map::unknown>(map, t);
    case DocPart::Triggers: return moduleOrSlot<&Map::triggers>(map, t);
    case DocPart::Teamtypes: return moduleOrSlot<&Map::teamtypes>(map, t);
    case DocPart::Scripttypes: return moduleOrSlot<&Map::scripttypes>(map, t);
    case DocPart::Taskforces: return moduleOrSlot<&Map::taskforces>(map, t);
    case DocPart::AITriggers: return moduleOrSlot<&Map::aiTriggers>(map, t);
    case DocPart::VariableNames: return moduleOrSlot<&Map::variableNames>(map, t);
    }
    return std::make_unique<HeldMap>(map, Target{DocPart::All, -1});
}

// Answers null for a part without a record table here, such as Basic or MapPack, so the caller has
// to check. The slot in `t` does not narrow what is held; the whole table is compared.
std::unique_ptr<HeldRemoval> held_captureRemoval(const Map& map, Target t, DocPart removedFrom, int index)
{
    switch (t.part) {
    case DocPart::Units: return std::make_unique<HeldRemovalTable<&Map::units>>(map, t, removedFrom, index);
    case DocPart::Infantry: return std::make_unique<HeldRemovalTable<&Map::infantry>>(map, t, removedFrom, index);
    case DocPart::Structures: return std::make_unique<HeldRemovalTable<&Map::structures>>(map, t, removedFrom, index);
    case DocPart::Aircraft: return std::make_unique<HeldRemovalTable<&Map::aircrafts>>(map, t, removedFrom, index);
    case DocPart::Terrain: return std::make_unique<HeldRemovalTable<&Map::terrain>>(map, t, removedFrom, index);
    case DocPart::Waypoints: return std::make_unique<HeldRemovalTable<&Map::waypoints>>(map, t, removedFrom, index);
    case DocPart::Celltags: return std::make_unique<HeldRemovalTable<&Map::celltags>>(map, t, removedFrom, index);
    case DocPart::Tubes: return std::make_unique<HeldRemovalTable<&Map::tubes>>(map, t, removedFrom, index);
    case DocPart::Triggers: return std::make_unique<HeldRemovalTable<&Map::triggers>>(map, t, removedFrom, index);
    case DocPart::Teamtypes: return std::make_unique<HeldRemovalTable<&Map::teamtypes>>(map, t, removedFrom, index);
    case DocPart::Scripttypes: return std::make_unique<HeldRemovalTable<&Map::scripttypes>>(map, t, removedFrom, index);
    case DocPart::Taskforces: return std::make_unique<HeldRemovalTable<&Map::taskforces>>(map, t, removedFrom, index);
    case DocPart::AITriggers: return std::make_unique<HeldRemovalTable<&Map::aiTriggers>>(map, t, removedFrom, index);
    case DocPart::VariableNames:
        return std::make_unique<HeldRemovalTable<&Map::variableNames>>(map, t, removedFrom, index);
    default: break;
    }
    return nullptr;
}

std::vector<Target> held_normalize(std::vector<Target> targets)
{
    for (Target& t : targets) {
        if (t.part == DocPart::File)
            t = Target{DocPart::All, -1};
        if (t.slot < -1)
            t.slot = -1;
    }
    if (std::any_of(targets.begin(), targets.end(), [](const Target& t) { return t.part == DocPart::All; }))
        return {Target{DocPart::All, -1}};
    // Sorting puts slot -1 first within its part, which lets the loop below look only at the last
    // kept target: Units 5, -1, 5 sorts to -1, 5, 5, loses the duplicate and ends as Units -1
    // alone.
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        return a.part != b.part ? a.part < b.part : a.slot < b.slot;
    });
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    std::vector<Target> out;
    for (const Target& t : targets) {
        if (!out.empty() && out.back().part == t.part && out.back().slot == -1)
            continue; // the whole part is held already
        out.push_back(t);
    }
    return out;
}

// Copies each module deeply, and a null module stays null. A field of Map that is neither a
// module, the types nor the random generator must be added here, or undoing a whole-map step would
// bring it back with its default value.
std::unique_ptr<Map> map_clone(const Map& map)
{
    auto copy = std::make_unique<Map>();
    copy->types = map.types;
    copy->random = map.random;
    map_forEachModule([&](DocPart, auto member) {
        using M = typename std::remove_cvref_t<decltype(map.*member)>::element_type;
        (*copy).*member = map.*member ? std::make_unique<M>(*(map.*member)) : nullptr;
    });
    return copy;
}

} // namespace quib
