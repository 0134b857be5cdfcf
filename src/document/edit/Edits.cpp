/*
 * Carries out the edits of a document and records each as an undoable step. An operation first
 * checks its arguments against the current map and returns without a step when there is nothing to
 * do; it then goes through apply, which captures the named targets, runs the change and pushes a
 * SwapCommand, or through removeRecord, which does the same for deleting a table record with a
 * RemovalCommand. Placed objects of different kinds share one path through the KindOps tables, and
 * trigger events and actions share another through TriggerListOps. Transaction brackets several
 * edits in a group of the document. newDocument stands apart: it swaps in a whole new map instead
 * of recording a step.
 */
#include "document/edit/Edits.h"

#include "document/edit/EditorAccess.h"

#include "document/Map.h"
#include "document/MapPack.h"
#include "document/Waypoint.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Unit.h"
#include "document/Structure.h"
#include "document/Infantry.h"
#include "document/Aircraft.h"
#include "document/Terrain.h"
#include "document/Tube.h"
#include "document/Triggers.h"
#include "document/Celltags.h"
#include "document/TeamTypes.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/VariableNames.h"

#include <algorithm>
#include <utility>

namespace quib::edit {

namespace {

// A step that holds what its targets were before the change, and the
// map's random generator (a change may draw from it: new scripting IDs,
// random rocks), so that an undone step draws the same numbers again; undo
// and redo both swap that with the map.
class SwapCommand : public Command {
public:
    // Takes the state from before the change: `held` as captured and settled by apply, and the
    // generator as copied before the change ran.
    SwapCommand(std::string text, std::vector<std::unique_ptr<Held>> held, Random random)
        : Command(std::move(text)), held_(std::move(held)), random_(random)
    {
    }
    // Redo and undo are the same swap: after each one the command holds the other side. This works
    // because the history calls them in turn, starting with undo, as the change is already made
    // when the command is built.
    void redo(Map& map, std::vector<Change>& changes) override { swapAll(map, changes); }
    void undo(Map& map, std::vector<Change>& changes) override { swapAll(map, changes); }
    // The later edit of the same field touched nothing beyond what this one
    // holds: this one's held state stays the state before both.
    bool mergeWith(Command& next) override
    {
        // Equal merge keys do not prove that `next` is a SwapCommand, so the type is tested, and
        // another kind of command stays a step of its own.
        auto* other = dynamic_cast<SwapCommand*>(&next);
        if (!other)
            return false;
        // Each target of the later step must be matched by a held one here with the same target
        // that covers it. Nothing is copied over: for a field going A to B to C, this command
        // holds A and the map holds C, so one undo leads from C to A and B is dropped. The
        // generator kept is likewise the one from before both edits.
        return std::all_of(other->held_.begin(), other->held_.end(), [this](const auto& h) {
            return std::any_of(held_.begin(), held_.end(), [&](const auto& mine) {
                return mine->target() == h->target() && mine->covers(*h);
            });
        });
    }

private:
    void swapAll(Map& map, std::vector<Change>& changes)
    {
        // The generator travels with the data. Left out, redoing a step after an undo would leave
        // the map with its new IDs but with a generator that hands out the same numbers again.
        std::swap(map.random, random_);
        for (auto& h : held_) {
            h->swapWith(map);
            // The notice goes out for each target in both directions, so that listeners hear of an
            // undo just as they do of a redo.
            changes.push_back(h->target());
        }
    }

    std::vector<std::unique_ptr<Held>> held_;
    Random random_;
};

// A step that takes one record out of a table (later records moving down,
// references following): redo makes the removal again, undo puts the record
// back through what each part holds.
class RemovalCommand : public Command {
public:
    // `remove` is kept for as long as the step lives, so it must own what it needs and not refer
    // to locals of the caller; `held` must already be settled against the map after the removal.
    RemovalCommand(std::string text, std::function<void(Map&)> remove, std::vector<std::unique_ptr<HeldRemoval>> held)
        : Command(std::move(text)), remove_(std::move(remove)), held_(std::move(held))
    {
    }
    // Repeats the removal instead of swapping data. That gives the first result again because the
    // history brings the map back to the state before the step first; the held parts are just
    // asked for their targets and stay ready for the next undo.
    void redo(Map& map, std::vector<Change>& changes) override
    {
        remove_(map);
        for (const auto& h : held_)
            changes.push_back(h->target());
    }
    void undo(Map& map, std::vector<Change>& changes) override
    {
        // Expects the map as it stood right after the removal, since the parts hold what is needed
        // to reverse that one change and not whole tables to copy back.
        for (auto& h : held_) {
            h->restore(map);
            changes.push_back(h->target());
        }
    }

private:
    std::function<void(Map&)> remove_;
    std::vector<std::unique_ptr<HeldRemoval>> held_;
};

// How the edits reach each kind of placed object.
struct KindOps {
    // Names the table in targets and change notices; together with a slot it tells apply what to
    // capture.
    DocPart part;
    bool (*isActive)(const Map&, int);
    // Gives no value when the table is full.
    std::optional<int> (*free)(const Map&);
    Coordinate (*pos)(const Map&, int);
    // Fills a slot that `free` returned. The signature is the same for each kind, so kinds without
    // a type or an owner take the arguments and ignore them.
    void (*place)(Map&, int, Coordinate, std::int16_t type, std::int16_t house);
    // Changes the position alone and leaves the other properties of the object as they are.
    void (*move)(Map&, int, Coordinate);
    void (*remove)(Map&, int);
};

// Each table reports "no free slot" by a constant of its own. Having that constant as a template
// argument lets the lambdas below turn it into an empty optional without capturing anything, which
// they need to convert to plain function pointers.
template <int None>
std::optional<int> slotOrNone(int slot)
{
    return slot == None ? std::nullopt : std::optional<int>(slot);
}

// Returns the table of functions for a kind, or null for ObjectKind::None, which callers must test
// before use. The tables are static, so the pointer stays valid for the whole run.
const KindOps* opsOf(ObjectKind kind)
{
    // In `place` the reset comes before the setters, so that the cell, owner and type given are
    // written last and stand whatever the slot held before. The unit, infantry, aircraft, terrain,
    // tunnel and cell tag tables keep the same order.
    static constexpr KindOps kStructure{
        DocPart::Structures,
        [](const Map& m, int i) { return structure_isActive(map_getStructures(m), i) != 0; },
        [](const Map& m) { return slotOrNone<kStructureNone>(structure_getFree(map_getStructures(m))); },
        [](const Map& m, int i) { return structure_getPos(map_getStructures(m), i); },
        [](Map& m, int i, Coordinate c, std::int16_t type, std::int16_t house) {
            Structures& r = map_getStructures(m);
            structure_resetSpecific(r, i);
            structure_setPos(r, i, c);
            structure_setOwner(r, i, house);
            structure_setType(r, i, type);
        },
        [](Map& m, int i, Coordinate c) { structure_setPos(map_getStructures(m), i, c); },
        [](Map& m, int i) { structure_setActive(map_getStructures(m), i, 0); },
    };
    static constexpr KindOps kUnit{
        DocPart::Units,
        [](const Map& m, int i) { return unit_isActive(map_getUnits(m), i) != 0; },
        [](const Map& m) { return slotOrNone<kUnitNone>(unit_getFree(map_getUnits(m))); },
        [](const Map& m, int i) { return unit_getPos(map_getUnits(m), i); },
        [](Map& m, int i, Coordinate c, std::int16_t type, std::int16_t house) {
            Units& r = map_getUnits(m);
            unit_resetSpecific(r, i);
            unit_setPos(r, i, c);
            unit_setOwner(r, i, house);
            unit_setType(r, i, type);
        },
        [](Map& m, int i, Coordinate c) { unit_setPos(map_getUnits(m), i, c); },
        [](Map& m, int i) { unit_setActive(map_getUnits(m), i, 0); },
    };
    static constexpr KindOps kInfantry{
        DocPart::Infantry,
        [](const Map& m, int i) { return infantry_isActive(map_getInfantry(m), i) != 0; },
        [](const Map& m) { return slotOrNone<kInfantryNone>(infantry_getFree(map_getInfantry(m))); },
        [](const Map& m, int i) { return infantry_getPos(map_getInfantry(m), i); },
        [](Map& m, int i, Coordinate c, std::int16_t type, std::int16_t house) {
            Infantry& r = map_getInfantry(m);
            infantry_resetSpecific(r, i);
            infantry_setPos(r, i, c);
            infantry_setOwner(r, i, house);
            infantry_setType(r, i, type);
        },
        [](Map& m, int i, Coordinate c) { infantry_setPos(map_getInfantry(m), i, c); },
        [](Map& m, int i) { infantry_setActive(map_getInfantry(m), i, 0); },
    };
    static constexpr KindOps kAircraft{
        DocPart::Aircraft,
        [](const Map& m, int i) { return aircraft_isActive(map_getAircrafts(m), i) != 0; },
        [](const Map& m) { return slotOrNone<kAircraftNone>(aircraft_getFree(map_getAircrafts(m))); },
        [](const Map& m, int i) { return aircraft_getPos(map_getAircrafts(m), i); },
        [](Map& m, int i, Coordinate c, std::int16_t type, std::int16_t house) {
            Aircrafts& r = map_getAircrafts(m);
            aircraft_resetSpecific(r, i);
            aircraft_setPos(r, i, c);
            aircraft_setOwner(r, i, house);
            aircraft_setType(r, i, type);
        },
        [](Map& m, int i, Coordinate c) { aircraft_setPos(map_getAircrafts(m), i, c); },
        [](Map& m, int i) { aircraft_setActive(map_getAircrafts(m), i, 0); },
    };
    // A waypoint's slot is its number, and it has neither type nor owner here, so placing and
    // moving are the same call: setting the position.
    static constexpr KindOps kWaypoint{
        DocPart::Waypoints,
        [](const Map& m, int i) { return waypoint_isActive(map_getWaypoints(m), i) != 0; },
        [](const Map& m) { return slotOrNone<kWaypointNone>(waypoint_getFree(map_getWaypoints(m))); },
        [](const Map& m, int i) { return waypoint_getPos(map_getWaypoints(m), i); },
        [](Map& m, int i, Coordinate c, std::int16_t, std::int16_t) { waypoint_setPos(map_getWaypoints(m), i, c); },
        [](Map& m, int i, Coordinate c) { waypoint_setPos(map_getWaypoints(m), i, c); },
        [](Map& m, int i) { waypoint_setActive(map_getWaypoints(m), i, 0); },
    };
    // Terrain objects have a type but no owner, so the house argument is dropped.
    static constexpr KindOps kTerrain{
        DocPart::Terrain,
        [](const Map& m, int i) { return terrain_isActive(map_getTerrain(m), i) != 0; },
        [](const Map& m) { return slotOrNone<kTerrainNone>(terrain_getFree(map_getTerrain(m))); },
        [](const Map& m, int i) { return terrain_getPos(map_getTerrain(m), i); },
        [](Map& m, int i, Coordinate c, std::int16_t type, std::int16_t) {
            Terrain& r = map_getTerrain(m);
            terrain_resetSpecific(r, i);
            terrain_setPos(r, i, c);
            terrain_setType(r, i, type);
        },
        [](Map& m, int i, Coordinate c) { terrain_setPos(map_getTerrain(m), i, c); },
        [](Map& m, int i) { terrain_setActive(map_getTerrain(m), i, 0); },
    };
    // A tunnel counts as standing at its start cell: that is the position reported, set when
    // placing and changed when moving. No direction is set here; the segments come from the tunnel
    // edits further down.
    static constexpr KindOps kTube{
        DocPart::Tubes,
        [](const Map& m, int i) { return tube_isActive(map_getTubes(m), i) != 0; },
        [](const Map& m) { return slotOrNone<kTubeNone>(tube_getFree(map_getTubes(m))); },
        [](const Map& m, int i) { return tube_getStart(map_getTubes(m), i); },
        [](Map& m, int i, Coordinate c, std::int16_t, std::int16_t) {
            Tubes& r = map_getTubes(m);
            tube_resetSpecific(r, i);
            tube_setStart(r, i, c);
        },
        [](Map& m, int i, Coordinate c) { tube_setStart(map_getTubes(m), i, c); },
        [](Map& m, int i) { tube_setActive(map_getTubes(m), i, 0); },
    };
    // A new cell tag gets just its cell; which tag it carries has to be set by a separate edit.
    static constexpr KindOps kCelltag{
        DocPart::Celltags,
        [](const Map& m, int i) { return celltag_isActive(map_getCelltags(m), i) != 0; },
        [](const Map& m) { return slotOrNone<kCelltagNone>(celltag_getFree(map_getCelltags(m))); },
        [](const Map& m, int i) { return celltag_getPos(map_getCelltags(m), i); },
        [](Map& m, int i, Coordinate c, std::int16_t, std::int16_t) {
            Celltags& r = map_getCelltags(m);
            celltag_resetSpecific(r, i);
            celltag_setPos(r, i, c);
        },
        [](Map& m, int i, Coordinate c) { celltag_setPos(map_getCelltags(m), i, c); },
        [](Map& m, int i) { celltag_setActive(map_getCelltags(m), i, 0); },
    };
    // Without a default label a compiler can warn when a new ObjectKind is added and not handled
    // here; such a value would fall through to the null return.
    switch (kind) {
    case ObjectKind::Structure: return &kStructure;
    case ObjectKind::Unit: return &kUnit;
    case ObjectKind::Infantry: return &kInfantry;
    case ObjectKind::Aircraft: return &kAircraft;
    case ObjectKind::Waypoint: return &kWaypoint;
    case ObjectKind::Terrain: return &kTerrain;
    case ObjectKind::Tube: return &kTube;
    case ObjectKind::Celltag: return &kCelltag;
    case ObjectKind::None: break;
    }
    return nullptr;
}

// The words appear in the names of the steps, such as "Create unit" or "Delete cell tag", and are
// handed out through objectKindName.
std::string kindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Structure: return "building";
    case ObjectKind::Unit: return "unit";
    case ObjectKind::Infantry: return "infantry";
    case ObjectKind::Aircraft: return "aircraft";
    case ObjectKind::Waypoint: return "waypoint";
    case ObjectKind::Terrain: return "terrain object";
    case ObjectKind::Tube: return "tunnel";
    case ObjectKind::Celltag: return "cell tag";
    case ObjectKind::None: break;
    }
    return "object";
}

// The modules whose references a delete of a scripting record re-aims.
std::vector<Target> scriptingTargets()
{
    // Slot -1 stands for the whole table, as a removal can touch any of its records: those after
    // the removed one move down, and references to them are renumbered. A module whose references
    // a delete changes must be in this list, or undo would not put them back.
    return {{DocPart::Triggers, -1},    {DocPart::Teamtypes, -1}, {DocPart::Scripttypes, -1},
            {DocPart::Taskforces, -1},  {DocPart::Units, -1},     {DocPart::Infantry, -1},
            {DocPart::Structures, -1},  {DocPart::Aircraft, -1},  {DocPart::Celltags, -1},
            {DocPart::AITriggers, -1}};
}

// Takes record `index` out of the table `from` through `remove`, as one
// step that holds only what putting it back needs of `targets` (the table
// and the modules whose references follow).
void removeRecord(Document& doc, std::string text, DocPart from, int index, void (*remove)(Map&, int),
                  const std::vector<Target>& targets = scriptingTargets())
{
    // One held part per target, captured while the record is still in place; afterwards there
    // would be nothing left to capture.
    std::vector<std::unique_ptr<HeldRemoval>> held;
    held.reserve(targets.size());
    for (const Target& t : targets)
        held.push_back(held_captureRemoval(doc.map(), t, from, index));
    // The order is fixed: capture, announce the change, remove, settle, push. settle sees the map
    // after the removal and so must run before the parts are handed to the command.
    doc.aboutToChange();
    remove(doc.map(), index);
    for (auto& h : held)
        h->settle(doc.map());
    // `remove` is a plain function pointer and `index` a copy, so the stored lambda refers to
    // nothing that ends with this call. The same index is right at each redo, since undo has put
    // the record back at its place by then.
    doc.push(std::make_unique<RemovalCommand>(std::move(text), [remove, index](Map& m) { remove(m, index); },
                                              std::move(held)),
             targets);
}

// The counterpart of slotOrNone for callers whose "none" value is an ordinary argument, such as
// the result of an add function.
std::optional<int> indexOrNone(int index, int none)
{
    return index == none ? std::nullopt : std::optional<int>(index);
}

} // namespace

// ObjectKind::None has no table, so it maps to the part that stands for the whole map.
DocPart partOf(ObjectKind kind)
{
    const KindOps* ops = opsOf(kind);
    return ops ? ops->part : DocPart::All;
}

std::string objectKindName(ObjectKind kind) { return kindName(kind); }

// An empty result covers both a kind without a table and a slot not in use, so a caller can keep a
// kind and slot and ask later whether the object is still there.
std::optional<Coordinate> objectPosition(const Map& map, ObjectKind kind, int slot)
{
    const KindOps* ops = opsOf(kind);
    if (!ops || !ops->isActive(map, slot))
        return std::nullopt;
    return ops->pos(map, slot);
}

// The common path of nearly all edits. `targets` must name everything that `change` writes, the
// generator aside, since undo restores nothing else. `change` runs once, before this returns, and
// is not stored, so it may capture the caller's locals by reference; a redo swaps data back in and
// does not call it.
void apply(Document& doc, std::string text, std::vector<Target> targets, const std::function<void(Map&)>& change,
           std::optional<MergeKey> key)
{
    // The normalised list replaces the caller's, so that the captured parts and the targets passed
    // to push agree.
    targets = held_normalize(std::move(targets));
    std::vector<std::unique_ptr<Held>> held;
    held.reserve(targets.size());
    for (const Target& t : targets)
        held.push_back(held_capture(doc.map(), t));
    // Copied before the change, which may draw from the generator; a copy taken later would make
    // undo restore the advanced one.
    const Random random = doc.map().random;
    doc.aboutToChange();
    change(doc.map());
    // Lets each held part compare itself with the changed map before it goes into the command.
    for (auto& h : held)
        h->settle(doc.map());
    auto command = std::make_unique<SwapCommand>(std::move(text), std::move(held), random);
    // Without a key the command does not fold into its neighbours; with one it can join the step
    // before it, if that has an equal key.
    command->setMergeKey(key);
    doc.push(std::move(command), targets);
}

// Opens a group in the document, which commit or rollback has to close. The transaction keeps a
// reference to the document, so the document must outlive it.
Transaction::Transaction(Editor editor, std::string text) : doc_(documentOf(editor))
{
    doc_.beginGroup(std::move(text));
}

// Leaving the scope without a commit, by an early return or an exception, undoes the group, so an
// edit made of several parts is not left half done.
Transaction::~Transaction()
{
    if (open_)
        rollback();
}

void Transaction::commit()
{
    if (!open_)
        return;
    // Cleared before the group is closed, so that the destructor or a second call does not close
    // it again: after a commit, rollback does nothing, and the other way round.
    open_ = false;
    doc_.endGroup();
}

void Transaction::rollback()
{
    if (!open_)
        return;
    open_ = false;
    doc_.abortGroup();
}

// Returns the slot used, or nothing for a kind without a table or a full table; in both cases no
// step is made.
std::optional<int> placeObject(Editor editor, ObjectKind kind, Coordinate cell, std::int16_t type, std::int16_t house)
{
    Document& doc = documentOf(editor);
    const KindOps* ops = opsOf(kind);
    if (!ops)
        return std::nullopt;
    // The slot is looked up before apply because it has to be named as a target. Nothing changes
    // the map in between, so it is still free when `place` runs.
    const std::optional<int> slot = ops->free(doc.map());
    if (!slot)
        return std::nullopt;
    apply(doc, "Create " + kindName(kind), {{ops->part, *slot}},
          [&](Map& m) { ops->place(m, *slot, cell, type, house); });
    return slot;
}

// A move to the cell where the object already stands returns false and makes no step, so dropping
// an object where it was picked up does not fill the history.
bool moveObject(Editor editor, ObjectKind kind, int slot, Coordinate cell)
{
    Document& doc = documentOf(editor);
    const KindOps* ops = opsOf(kind);
    if (!ops || !ops->isActive(doc.map(), slot) || ops->pos(doc.map(), slot) == cell)
        return false;
    apply(doc, "Move " + kindName(kind), {{ops->part, slot}}, [&](Map& m) { ops->move(m, slot, cell); });
    return true;
}

// Holds just the one slot, as the other objects keep their slots; compare removeRecord, where
// later records move down.
bool deleteObject(Editor editor, ObjectKind kind, int slot)
{
    Document& doc = documentOf(editor);
    const KindOps* ops = opsOf(kind);
    if (!ops || !ops->isActive(doc.map(), slot))
        return false;
    apply(doc, "Delete " + kindName(kind), {{ops->part, slot}}, [&](Map& m) { ops->remove(m, slot); });
    return true;
}

bool renumberWaypoint(Editor editor, int from, int to)
{
    Document& doc = documentOf(editor);
    const Waypoints& w = map_getWaypoints(doc.map());
    // Equal numbers must be turned away: the change ends by clearing `from`, which would then
    // delete the waypoint it had just set.
    if (from == to || !waypoint_isActive(w, from) || to < 0 || to >= kWaypointCapacity)
        return false;
    const Coordinate cell = waypoint_getPos(w, from);
    // Both slots are targets because a waypoint already at `to` is replaced. Renumbering 3 to 7
    // gives number 7 the cell of 3 and frees 3; undo brings back both, the old 7 included.
    apply(doc, "Change waypoint number", {{DocPart::Waypoints, from}, {DocPart::Waypoints, to}}, [&](Map& m) {
        Waypoints& r = map_getWaypoints(m);
        waypoint_setActive(r, to, 0);
        waypoint_setPos(r, to, cell);
        waypoint_setActive(r, from, 0);
    });
    return true;
}

namespace {

// Shared by the segment edits. `change` gets called twice, first on a scratch copy and then on the
// map, so its result must depend on nothing but its arguments.
bool editTube(Document& doc, int tube, int step, std::string text, void (*change)(Tubes&, int, int))
{
    const Tubes& t = map_getTubes(doc.map());
    if (!tube_isActive(t, tube) || step < 0 || step >= kTubeSteps)
        return false;
    // Tried on a copy of the one tunnel first, so that an edit that changes
    // nothing (a full tunnel, a step not in use) leaves no step behind.
    Tubes scratch;
    // Makes the tunnel's index the same in the scratch table as in the map: for tunnel 5 there are
    // 6 records, 0 to 4 with default contents and the copy last, at index 5.
    scratch.records.resize(static_cast<std::size_t>(tube) + 1);
    scratch.records.back() = t.records[static_cast<std::size_t>(tube)];
    change(scratch, tube, step);
    const Tube& tried = scratch.records.back();
    const Tube& now = t.records[static_cast<std::size_t>(tube)];
    // The directions and the start cell decide whether anything happened; a `change` that alters
    // another field alone would be taken for one that did nothing.
    if (tried.directions == now.directions && tried.start == now.start)
        return false;
    apply(doc, std::move(text), {{DocPart::Tubes, tube}}, [&](Map& m) { change(map_getTubes(m), tube, step); });
    return true;
}

} // namespace

bool insertTubeSegment(Editor editor, int tube, int step)
{
    Document& doc = documentOf(editor);
    return editTube(doc, tube, step, "Insert tunnel segment",
                    [](Tubes& t, int i, int k) { tube_insertSegment(t, i, k); });
}

bool deleteTubeSegment(Editor editor, int tube, int step)
{
    Document& doc = documentOf(editor);
    return editTube(doc, tube, step, "Remove tunnel segment", [](Tubes& t, int i, int k) { tube_deleteSegment(t, i, k); });
}

// Each direction has its own step name, so the history shows which way the segment was turned.
bool turnTubeSegment(Editor editor, int tube, int step, bool clockwise)
{
    Document& doc = documentOf(editor);
    if (clockwise)
        return editTube(doc, tube, step, "Turn segment clockwise",
                        [](Tubes& t, int i, int k) { tube_turnSegmentClockwise(t, i, k); });
    return editTube(doc, tube, step, "Turn segment counterclockwise",
                    [](Tubes& t, int i, int k) { tube_turnSegmentCounterclockwise(t, i, k); });
}

bool setOverlay(Editor editor, Coordinate cell, std::uint8_t type, std::uint8_t data)
{
    Document& doc = documentOf(editor);
    // Cells outside the square overlay grid are refused here, as the slot computed below is
    // meaningful just for u and v from 0 to kOverlaySide - 1.
    if (cell.u < 0 || cell.v < 0 || cell.u >= kOverlaySide || cell.v >= kOverlaySide)
        return false;
    const Map& map = doc.map();
    // Both values must match for the edit to be dropped: the same overlay type with other data is
    // still a change.
    if (overlayPack_getPos(map_getOverlayPack(map), cell) == type &&
        overlayDataPack_getPos(map_getOverlayDataPack(map), cell) == data)
        return false;
    // The grid is numbered row by row, v choosing the row: cell u = 3, v = 2 has slot 2 *
    // kOverlaySide + 3. The type and the data of a cell lie in two packs under the same slot.
    const int slot = cell.v * kOverlaySide + cell.u;
    // Both packs belong to one step, so undo cannot leave a type with the data of another. Without
    // a merge key each cell is a step of its own, unless the caller wraps a stroke in a
    // Transaction.
    apply(doc, "Paint overlay", {{DocPart::OverlayPack, slot}, {DocPart::OverlayDataPack, slot}}, [&](Map& m) {
        overlayPack_setPos(map_getOverlayPack(m), cell, type);
        overlayDataPack_setPos(map_getOverlayDataPack(m), cell, data);
    });
    return true;
}

// Edits one target, which must cover all that `change` writes. A field of 0 or more lets
// consecutive edits fold: two letters typed into field 2 of slot 5 give two commands with equal
// keys, which become one step. A negative field keeps the edit separate.
void editRecord(Document& doc, Target target, std::string text, const std::function<void(Map&)>& change, int field)
{
    std::optional<MergeKey> key;
    if (field >= 0)
        key = MergeKey{target.part, target.slot, field};
    apply(doc, std::move(text), {target}, change, key);
}

std::optional<int> createTrigger(Editor editor)
{
    Document& doc = documentOf(editor);
    const int free = trigger_getFree(map_getTriggers(doc.map()));
    // Checked ahead of apply, which pushes a step whatever the change did; a full table would
    // otherwise leave an empty "New trigger" in the history.
    if (free == kTriggerNone)
        return std::nullopt;
    int made = kTriggerNone;
    // trigger_newTrigger chooses the record itself, so the whole table is held instead of one
    // slot, and the index comes back through `made`.
    apply(doc, "New trigger", {{DocPart::Triggers, -1}}, [&](Map& m) { made = trigger_newTrigger(map_getTriggers(m), m.random); });
    return indexOrNone(made, kTriggerNone);
}

bool deleteTrigger(Editor editor, int index)
{
    Document& doc = documentOf(editor);
    // removeRecord does no check of its own, so the index must be found in use here first. The
    // other scripting deletes do the same.
    if (!trigger_isActive(map_getTriggers(doc.map()), index))
        return false;
    removeRecord(doc, "Delete trigger", DocPart::Triggers, index, [](Map& m, int i) { trigger_delete(m, i); });
    return true;
}

namespace {

// How the edits reach the events or the actions of a trigger.
struct TriggerListOps {
    // The names of the steps, as the history shows them.
    const char* newText;
    const char* deleteText;
    // The number of entries the trigger has now, used both to refuse an add at `capacity` and to
    // check a position before a delete.
    std::int32_t (*count)(const Triggers&, std::int32_t);
    std::int32_t capacity;
    // Returns the position of the new entry, or kTriggerListFull. It is given the type database
    // besides the triggers.
    std::int32_t (*add)(const TypeDatabase&, Triggers&, std::int32_t);
    void (*remove)(Triggers&, std::int32_t, std::int32_t);
};

const TriggerListOps kEventOps{"New event", "Delete event", trigger_getEventCount, kTriggerMaxEvents,
                               trigger_addEvent, trigger_deleteEvent};
const TriggerListOps kActionOps{"New action", "Delete action", trigger_getActionCount, kTriggerMaxActions,
                                trigger_addAction, trigger_deleteAction};

// Returns the position of the new entry, or nothing when the trigger is not in use or its list is
// full. Events and actions live inside the trigger's record, so holding that one slot is enough.
std::optional<int> addToTrigger(Document& doc, const TriggerListOps& ops, int trigger)
{
    const Triggers& t = map_getTriggers(doc.map());
    if (!trigger_isActive(t, trigger) || ops.count(t, trigger) >= ops.capacity)
        return std::nullopt;
    // Starts as "full", so that a result is reported just when `add` delivers one.
    std::int32_t made = kTriggerListFull;
    apply(doc, ops.newText, {{DocPart::Triggers, trigger}},
          [&](Map& m) { made = ops.add(map_getTypes(m), map_getTriggers(m), trigger); });
    return indexOrNone(made, kTriggerListFull);
}

// Positions run from 0 to count - 1. A list with 3 entries takes positions 0 to 2, and an empty
// list refuses each one.
bool deleteFromTrigger(Document& doc, const TriggerListOps& ops, int trigger, int position)
{
    const Triggers& t = map_getTriggers(doc.map());
    if (!trigger_isActive(t, trigger) || position < 0 || position >= ops.count(t, trigger))
        return false;
    apply(doc, ops.deleteText, {{DocPart::Triggers, trigger}},
          [&](Map& m) { ops.remove(map_getTriggers(m), trigger, position); });
    return true;
}

} // namespace

std::optional<int> addTriggerEvent(Editor editor, int trigger)
{
    return addToTrigger(documentOf(editor), kEventOps, trigger);
}
bool deleteTriggerEvent(Editor editor, int trigger, int position)
{
    return deleteFromTrigger(documentOf(editor), kEventOps, trigger, position);
}
std::optional<int> addTriggerAction(Editor editor, int trigger)
{
    return addToTrigger(documentOf(editor), kActionOps, trigger);
}
bool deleteTriggerAction(Editor editor, int trigger, int position)
{
    return deleteFromTrigger(documentOf(editor), kActionOps, trigger, position);
}

std::optional<int> createTeamtype(Editor editor)
{
    Document& doc = documentOf(editor);
    const int free = teamtype_getFree(map_getTeamtypes(doc.map()));
    if (free == kTeamtypeNone)
        return std::nullopt;
    // The new ID is made inside the change, after apply has copied the generator, so that undo
    // also takes back any number drawn for it. Scripts and taskforces are created in the same way.
    apply(doc, "Add teamtype", {{DocPart::Teamtypes, -1}},
          [&](Map& m) { teamtype_setID(map_getTeamtypes(m), free, teamtype_getNewID(m)); });
    return free;
}

bool deleteTeamtype(Editor editor, int index)
{
    Document& doc = documentOf(editor);
    if (!teamtype_isActive(map_getTeamtypes(doc.map()), index))
        return false;
    // Uses the default targets, so references to teamtypes in the other scripting tables are held
    // as well and come back on undo.
    removeRecord(doc, "Delete teamtype", DocPart::Teamtypes, index, [](Map& m, int i) { trigger_deleteTeamtype(m, i); });
    return true;
}

std::optional<int> createScripttype(Editor editor)
{
    Document& doc = documentOf(editor);
    const int free = scripttype_getFree(map_getScripttypes(doc.map()));
    if (free == kScripttypeNone)
        return std::nullopt;
    apply(doc, "Add script", {{DocPart::Scripttypes, -1}},
          [&](Map& m) { scripttype_setID(map_getScripttypes(m), free, scripttype_getNewID(m)); });
    return free;
}

bool deleteScripttype(Editor editor, int index)
{
    Document& doc = documentOf(editor);
    if (!scripttype_isActive(map_getScripttypes(doc.map()), index))
        return false;
    removeRecord(doc, "Delete script", DocPart::Scripttypes, index, [](Map& m, int i) { scripttype_delete(m, i); });
    return true;
}

std::optional<int> createTaskforce(Editor editor)
{
    Document& doc = documentOf(editor);
    const int free = taskforce_getFree(map_getTaskforces(doc.map()));
    if (free == kTaskforceNone)
        return std::nullopt;
    apply(doc, "Add taskforce", {{DocPart::Taskforces, -1}},
          [&](Map& m) { taskforce_setID(map_getTaskforces(m), free, taskforce_getNewID(m)); });
    return free;
}

bool deleteTaskforce(Editor editor, int index)
{
    Document& doc = documentOf(editor);
    if (!taskforce_isActive(map_getTaskforces(doc.map()), index))
        return false;
    removeRecord(doc, "Delete taskforce", DocPart::Taskforces, index, [](Map& m, int i) { taskforce_delete(m, i); });
    return true;
}

// The name is stored as given. Unlike the other scripting records a variable gets no new ID; its
// slot is what identifies it, and that is returned.
std::optional<int> createVariable(Editor editor, const std::string& name)
{
    Document& doc = documentOf(editor);
    const int free = variablename_getFree(map_getVariableNames(doc.map()));
    if (free == kVariableNameNone)
        return std::nullopt;
    apply(doc, "Add variable", {{DocPart::VariableNames, -1}}, [&](Map& m) {
        VariableNames& v = map_getVariableNames(m);
        // Clears whatever number and text a free slot may still hold.
        variablename_setID(v, free, 0);
        variablename_setName(v, free, name);
    });
    return free;
}

bool deleteVariable(Editor editor, int index)
{
    Document& doc = documentOf(editor);
    if (!variablename_isActive(map_getVariableNames(doc.map()), index))
        return false;
    // Only trigger parameters name variables.
    removeRecord(doc, "Delete variable", DocPart::VariableNames, index,
                 [](Map& m, int i) { trigger_deleteVariable(m, i); },
                 {{DocPart::VariableNames, -1}, {DocPart::Triggers, -1}});
    return true;
}

void newMap(Editor editor)
{
    Document& doc = documentOf(editor);
    // The target is the whole map, so undo brings back everything that was there. The document
    // keeps its file, in contrast to newDocument.
    apply(doc, "New map", {{DocPart::All, -1}}, [](Map& m) { map_reset(m); });
}

// Returns the text to show, or an empty string when the size can be used; newDocument relies on
// that to accept or refuse.
std::string newMapSizeProblem(const NewMapSize& s)
{
    const auto side = [](int n) { return n >= 1 && n <= kNewMapMaxSide; };
    if (!side(s.width) || !side(s.height))
        return "the width and height must lie between 1 and " + std::to_string(kNewMapMaxSide);
    // left and top need no upper limit of their own: left <= right and right <= kNewMapMaxSide
    // bound them already, and the same goes for top and bottom.
    if (s.left < 0 || s.top < 0 || s.right < s.left || s.bottom < s.top || s.right > kNewMapMaxSide ||
        s.bottom > kNewMapMaxSide)
        return "the tiles shown must lie between 0 and " + std::to_string(kNewMapMaxSide) +
               ", the rightmost not left of the leftmost, the bottommost not above the topmost";
    return {};
}

bool newDocument(Editor editor, const NewMapSize& s)
{
    Document& doc = documentOf(editor);
    // Refused before anything is built, so on false the document keeps its map and its file.
    if (!newMapSizeProblem(s).empty())
        return false;
    // The new map is made with the type database of the current one, so no types have to be loaded
    // again.
    auto map = map_create(map_getTypes(doc.map()));
    MapPack& p = map_getMapPack(*map);
    // The size check above has already bounded the values that are narrowed here.
    const auto n16 = [](int n) { return static_cast<std::int16_t>(n); };
    mapPack_setSizeWidth(p, n16(s.width));
    mapPack_setSizeHeight(p, n16(s.height));
    mapPack_setLocalSizeX(p, n16(s.left));
    mapPack_setLocalSizeY(p, n16(s.top));
    // The pack stores the shown area as a corner and a size, while the input gives its edges: left
    // 2 and right 48 become x 2 and width 46.
    mapPack_setLocalSizeWidth(p, n16(s.right - s.left));
    mapPack_setLocalSizeHeight(p, n16(s.bottom - s.top));
    // The map is handed over once its sizes are set, so the document does not get a half-built
    // one. `p` refers into that map and is not used after this.
    doc.replaceMap(std::move(map));
    // The new map did not come from the old file; dropping the file keeps a later save from being
    // aimed at it.
    doc.clearFile();
    return true;
}

} // namespace quib::edit
