/*
 * Copies selected objects and overlay into a map of their own, with cells counted from the
 * selection's first corner, and pastes such a clip into a map or clears a selection. Counting,
 * copying and clearing share the same two walks over a selection, so they agree on what it holds.
 * On the way into the clip, links to the source map's triggers become tag texts or IDs, and on the
 * way out owners and tags are looked up in the target map. Paste and clear first read the map and
 * collect the targets they will touch, then make all changes in one apply call.
 */
#include "document/edit/Clipboard.h"

#include "document/edit/EditorAccess.h"

#include "core/Text.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/Map.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Structure.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Waypoint.h"
#include "document/check/MapCheck.h"
#include "document/edit/Edits.h"

#include <algorithm>
#include <vector>

namespace quib {

namespace {

// Copying subtracts the origin and pasting adds the new place: with origin 50,60 a record at 52,63
// is kept as 2,3 and lands on 12,23 when pasted at 10,20.
Coordinate add(Coordinate a, Coordinate b) { return Coordinate{a.u + b.u, a.v + b.v}; }
Coordinate sub(Coordinate a, Coordinate b) { return Coordinate{a.u - b.u, a.v - b.v}; }

// Where a record stands: a tunnel at its start cell.
template <class R>
Coordinate& cellOf(R& r)
{
    // Decided at compile time by whether the record type has a `start` member. The end of a tunnel
    // plays no part, so a rectangle that covers just its end does not select it.
    if constexpr (requires { r.start; })
        return r.start;
    else
        return r.pos;
}
template <class R>
Coordinate cellOf(const R& r)
{
    if constexpr (requires { r.start; })
        return r.start;
    else
        return r.pos;
}

// An object kind without a case of its own counts as not shown.
bool isShown(const ShownKinds& shown, ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Structure: return shown.buildings;
    case ObjectKind::Unit: return shown.units;
    case ObjectKind::Infantry: return shown.infantry;
    case ObjectKind::Aircraft: return shown.aircraft;
    case ObjectKind::Waypoint: return shown.waypoints;
    case ObjectKind::Terrain: return shown.terrain;
    case ObjectKind::Tube: return shown.tubes;
    case ObjectKind::Celltag: return shown.celltags;
    case ObjectKind::None: break;
    }
    return false;
}

// A placed object; buildings listed only as base nodes are not on the map.
template <class R>
bool placed(const R& r)
{
    if constexpr (requires { r.base; })
        return r.active && r.base != 2;
    else
        return r.active != 0;
}

// Calls f(kind, table, capacity) for every kind of placed object, in the
// order of ObjectKind.
template <class MapRef, class F>
void forEachTable(MapRef& map, F f)
{
    // Paste relies on this order: it plans its placements in one walk and uses them up in a second
    // one. The callback is called with a different table type each time, so it must be generic.
    f(ObjectKind::Structure, map_getStructures(map), kStructureCapacity);
    f(ObjectKind::Unit, map_getUnits(map), kUnitCapacity);
    f(ObjectKind::Infantry, map_getInfantry(map), kInfantryCapacity);
    f(ObjectKind::Aircraft, map_getAircrafts(map), kAircraftCapacity);
    f(ObjectKind::Waypoint, map_getWaypoints(map), kWaypointCapacity);
    f(ObjectKind::Terrain, map_getTerrain(map), kTerrainCapacity);
    f(ObjectKind::Tube, map_getTubes(map), kTubeCapacity);
    f(ObjectKind::Celltag, map_getCelltags(map), kCelltagCapacity);
}

// The table of type T in a map.
template <class T, class MapRef>
auto& tableOf(MapRef& m)
{
    // The last branch takes any type not named before it, so a new kind of table needs a branch of
    // its own.
    if constexpr (std::is_same_v<T, Structures>)
        return map_getStructures(m);
    else if constexpr (std::is_same_v<T, Units>)
        return map_getUnits(m);
    else if constexpr (std::is_same_v<T, Infantry>)
        return map_getInfantry(m);
    else if constexpr (std::is_same_v<T, Aircrafts>)
        return map_getAircrafts(m);
    else if constexpr (std::is_same_v<T, Waypoints>)
        return map_getWaypoints(m);
    else if constexpr (std::is_same_v<T, Terrain>)
        return map_getTerrain(m);
    else if constexpr (std::is_same_v<T, Tubes>)
        return map_getTubes(m);
    else
        return map_getCelltags(m);
}

// Strips const and the reference from a callback's table parameter, because the comparisons in
// tableOf match plain types only.
template <class T>
using TableType = std::remove_cvref_t<T>;

// The first corner of what the selection covers.
std::optional<Coordinate> originOf(const Map& map, const Selection& s)
{
    if (s.cells)
        return s.cells->first;
    if (s.object)
        return edit::objectPosition(map, static_cast<edit::ObjectKind>(s.object->kind), s.object->index);
    return std::nullopt;
}

// Calls f(kind, slot) for every object the selection holds.
template <class F>
void forEachSelected(const Map& map, const Selection& s, const ShownKinds& shown, F f)
{
    if (s.cells) {
        forEachTable(map, [&](ObjectKind kind, const auto& table, int capacity) {
            if (!isShown(shown, kind))
                return;
            // Slots at or beyond the kind's capacity are not visited, even if the table holds more
            // records.
            const std::size_t end = std::min<std::size_t>(table.records.size(), static_cast<std::size_t>(capacity));
            for (std::size_t i = 0; i < end; ++i)
                if (placed(table.records[i]) && cellRect_contains(*s.cells, cellOf(table.records[i])))
                    f(kind, static_cast<int>(i));
        });
        return;
    }
    // Asking for the origin also tests that the selected object still has a position. The shown
    // kinds are not consulted for a single object.
    if (s.object && originOf(map, s))
        f(s.object->kind, s.object->index);
}

// Calls f(cell) for every cell of the rectangle that holds overlay.
template <class F>
void forEachOverlayCell(const Map& map, const Selection& s, const ShownKinds& shown, F f)
{
    if (!s.cells || !shown.overlay)
        return;
    const OverlayPack& layer = map_getOverlayPack(map);
    // The rectangle may reach beyond the layer, so it is cut to it: u from -3 to 5 becomes 0 to 5.
    // One that lies wholly outside gives a start after its end, and the loops do not run.
    const int u0 = std::max(s.cells->first.u, 0), v0 = std::max(s.cells->first.v, 0);
    const int u1 = std::min(s.cells->last.u, kOverlaySide - 1), v1 = std::min(s.cells->last.v, kOverlaySide - 1);
    for (int v = v0; v <= v1; ++v)
        for (int u = u0; u <= u1; ++u)
            if (overlayPack_getPos(layer, Coordinate{u, v}) != kNoOverlay)
                f(Coordinate{u, v});
}

// Numbers cells row by row: with 512 cells a side, u 10, v 2 is slot 1034.
int overlaySlot(Coordinate c) { return c.v * kOverlaySide + c.u; }

// ---- Into the clip and out of it -------------------------------------------

// The tag as its ID text, so that the clip names it without the triggers.
void tagToText(const Map& from, ObjectHead& r)
{
    // Without a valid trigger index the record is left alone, so a tag text it already keeps goes
    // into the clip unchanged.
    if (r.trigger < 0 || r.trigger >= kTriggerCapacity)
        return;
    const std::string tag = objectLine_tagName(from, r.trigger, r.keptTag);
    r.trigger = kTriggerNone;
    if (tag == "None")
        r.keptTag.reset();
    else
        r.keptTag = tag;
}

// A record as the clip keeps it, `origin` taken off its cell. Kept texts
// tied to the old cell (cell numbers as read, a value kept while the record
// stays where it was) go; every other kept text stays.
template <class R>
void toClip(const Map& from, R& r, Coordinate origin)
{
    if constexpr (std::is_base_of_v<ObjectHead, R>) {
        tagToText(from, r);
        objectKeptNumbers_forget(r.keptNumbers, 3);
        objectKeptNumbers_forget(r.keptNumbers, 4);
        if constexpr (requires { r.base; })
            r.base = 0; // the base lists belong to the houses
    } else if constexpr (std::is_same_v<R, Waypoint>) {
        r.keptValue.reset();
        r.keptKey.reset();
        r.replacedLines.clear();
    } else if constexpr (std::is_same_v<R, TerrainObject>) {
        r.keptKey.reset();
    } else if constexpr (std::is_same_v<R, Celltag>) {
        r.keptKey.reset();
        // An ID that was kept as read goes before the one looked up from the tag index. The index
        // is then dropped, since it has a meaning in the source map alone.
        if (!r.readID && r.tag >= 0 && r.tag < kTriggerCapacity)
            r.readID = trigger_getTagID(map_getTriggers(from), r.tag);
        r.tag = kTriggerNone;
    } else if constexpr (std::is_same_v<R, Tube>) {
        // A kept end is a cell as well and has to move with the start, or the tunnel would change
        // its length and direction.
        if (r.keptEnd)
            r.keptEnd = sub(*r.keptEnd, origin);
    }
    cellOf(r) = sub(cellOf(r), origin);
}

// A record of the clip as the map `to` holds it at `at`: its owner found
// (or declared) there by name, its tag by ID.
template <class R>
void fromClip(Map& to, const Map& clip, R& r, Coordinate at)
{
    if constexpr (std::is_base_of_v<ObjectHead, R>) {
        // The owner index is read against the clip's own houses, and the name is then looked up in
        // the target. keptOwner is cleared between the two because it is input to the first call
        // and output of the second.
        const std::string owner = objectLine_ownerName(clip, r.owner, r.keptOwner);
        r.keptOwner.reset();
        r.owner = objectLine_readOwner(to, owner, r.keptOwner);
        objectLine_resolveTag(to, r.trigger, r.keptTag);
    } else if constexpr (std::is_same_v<R, Celltag>) {
        if (r.readID) {
            r.tag = trigger_getTagIDd(map_getTriggers(to), *r.readID);
            // An ID the target map knows becomes an index and the ID is dropped. An unknown one
            // other than 0 stays in readID, so the record does not lose it.
            if (r.tag != kTriggerNone || *r.readID == 0)
                r.readID.reset();
        }
    } else if constexpr (std::is_same_v<R, Tube>) {
        if (r.keptEnd)
            r.keptEnd = add(*r.keptEnd, at);
    }
    cellOf(r) = add(cellOf(r), at);
}

// The owner name of a clip record that the map has no house for.
template <class R>
bool needsNewHouse(const Map& to, const Map& clip, const R& r)
{
    if constexpr (std::is_base_of_v<ObjectHead, R>) {
        const std::string owner = objectLine_ownerName(clip, r.owner, r.keptOwner);
        return !owner.empty() && house_getNamed(map_getHouses(to), owner) == kNoHouse;
    } else {
        (void)to, (void)clip, (void)r;
        return false;
    }
}

// The cast goes by number, so both ObjectKind enums must list their kinds with the same values.
DocPart partOfKind(ObjectKind kind) { return edit::partOf(static_cast<edit::ObjectKind>(kind)); }

} // namespace

// Takes the two corners in any order: 5,2 and 3,7 give the rectangle from 3,2 to 5,7.
CellRect cellRect_between(Coordinate a, Coordinate b)
{
    return CellRect{Coordinate{std::min(a.u, b.u), std::min(a.v, b.v)},
                    Coordinate{std::max(a.u, b.u), std::max(a.v, b.v)}};
}

bool cellRect_contains(const CellRect& r, Coordinate c)
{
    // Both corners belong to the rectangle, so one with equal corners holds one cell.
    return c.u >= r.first.u && c.u <= r.last.u && c.v >= r.first.v && c.v <= r.last.v;
}

long long cellRect_cellCount(const CellRect& r)
{
    // The + 1 counts both end cells: 3,2 to 5,7 is 3 by 6, or 18 cells. Widening to long long
    // comes before the subtraction, so far corners do not overflow an int.
    return (static_cast<long long>(r.last.u) - r.first.u + 1) * (static_cast<long long>(r.last.v) - r.first.v + 1);
}

int ClipCounts::objectCount() const
{
    int n = 0;
    for (int k : objects)
        n += k;
    return n;
}

// Gives text such as "12 cells: 2 units, 1 overlay cell", or "nothing" when all counts are zero.
// The order of the words is that of the table below, not of ObjectKind.
std::string clipCounts_describe(const ClipCounts& c, bool withCells)
{
    struct Name {
        ObjectKind kind;
        const char* one;
        const char* many;
    };
    static constexpr Name kNames[] = {
        {ObjectKind::Unit, "unit", "units"},
        {ObjectKind::Structure, "building", "buildings"},
        {ObjectKind::Infantry, "infantry", "infantry"},
        {ObjectKind::Aircraft, "aircraft", "aircraft"},
        {ObjectKind::Terrain, "terrain object", "terrain objects"},
        {ObjectKind::Waypoint, "waypoint", "waypoints"},
        {ObjectKind::Celltag, "cell tag", "cell tags"},
        {ObjectKind::Tube, "tunnel", "tunnels"},
    };
    std::vector<std::string> parts;
    for (const Name& n : kNames)
        if (const int k = c.objects[static_cast<std::size_t>(n.kind)]; k > 0)
            parts.push_back(std::to_string(k) + " " + (k == 1 ? n.one : n.many));
    if (c.overlay > 0)
        parts.push_back(std::to_string(c.overlay) + (c.overlay == 1 ? " overlay cell" : " overlay cells"));
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    if (out.empty())
        out = "nothing";
    if (withCells)
        out = std::to_string(c.cells) + (c.cells == 1 ? " cell: " : " cells: ") + out;
    return out;
}

ClipCounts selection_counts(const Map& map, const Selection& selection, const ShownKinds& shown)
{
    ClipCounts c;
    if (selection.cells)
        c.cells = cellRect_cellCount(*selection.cells);
    forEachSelected(map, selection, shown,
                    [&](ObjectKind kind, int) { ++c.objects[static_cast<std::size_t>(kind)]; });
    forEachOverlayCell(map, selection, shown, [&](Coordinate) { ++c.overlay; });
    return c;
}

// Answers a clip without content when nothing is selected or the selection turns out to hold
// nothing, so callers can test `content` alone.
Clip clip_copy(const Map& map, const Selection& selection, const ShownKinds& shown)
{
    Clip clip;
    const std::optional<Coordinate> origin = originOf(map, selection);
    if (!origin)
        return clip;
    std::shared_ptr<Map> content = map_create(map_getTypes(map));
    // The owners are written by the names of the map's houses.
    *content->houses = map_getHouses(map);
    bool any = false;
    forEachTable(*content, [&](ObjectKind kind, auto& to, int) {
        const auto& from = tableOf<TableType<decltype(to)>>(map);
        int next = 0;
        // The selection is walked once per table, and objects of other kinds are passed over,
        // because each table has its own record type.
        forEachSelected(map, selection, shown, [&](ObjectKind k, int slot) {
            if (k != kind)
                return;
            auto r = from.records[static_cast<std::size_t>(slot)];
            toClip(map, r, *origin);
            // Waypoints keep their numbers in the clip; the rest are packed.
            const int into = kind == ObjectKind::Waypoint ? slot : next++;
            recordTable_use(to, into) = std::move(r);
            any = true;
        });
    });
    forEachOverlayCell(map, selection, shown, [&](Coordinate c) {
        const Coordinate rel = sub(c, *origin);
        overlayPack_setPos(map_getOverlayPack(*content), rel, overlayPack_getPos(map_getOverlayPack(map), c));
        overlayDataPack_setPos(map_getOverlayDataPack(*content), rel,
                               overlayDataPack_getPos(map_getOverlayDataPack(map), c));
        any = true;
    });
    if (!any)
        return clip;
    if (selection.cells) {
        clip.width = selection.cells->last.u - selection.cells->first.u + 1;
        clip.height = selection.cells->last.v - selection.cells->first.v + 1;
    } else {
        // A single object counts as one cell, with its own position as the origin.
        clip.width = clip.height = 1;
    }
    clip.content = std::move(content);
    return clip;
}

ClipCounts clip_counts(const Clip& clip)
{
    ClipCounts c;
    c.cells = static_cast<long long>(clip.width) * clip.height;
    if (!clip.content)
        return c;
    const Map& m = *clip.content;
    forEachTable(m, [&](ObjectKind kind, const auto& table, int) {
        for (const auto& r : table.records)
            if (placed(r))
                ++c.objects[static_cast<std::size_t>(kind)];
    });
    const OverlayPack& layer = map_getOverlayPack(m);
    for (std::uint8_t cell : layer.cells)
        c.overlay += cell != kNoOverlay ? 1 : 0;
    return c;
}

namespace edit {

// Works in two steps: it plans slots, cells and targets against the unchanged map, then applies
// the plan. What does not fit is counted in leftOut and the rest is still pasted.
PasteResult paste(Editor editor, const Clip& clip, Coordinate at)
{
    Document& doc = documentOf(editor);
    PasteResult result;
    if (!clip.content)
        return result;
    const Map& content = *clip.content;
    const Map& map = doc.map();
    const std::optional<MapRect> rect = mapCheck_sizeRect(map);
    auto fits = [&](Coordinate c) {
        // Cells are written as v * 1000 + u and the overlay layers are 512
        // cells a side: nothing beyond those, nothing off the map.
        return c.u >= 0 && c.v >= 0 && c.u < kOverlaySide && c.v < kOverlaySide &&
               (!rect || mapCheck_insideMap(c, *rect));
    };

    // Which record goes to which slot: the free slots in order.
    struct Placement {
        quib::ObjectKind kind;
        int from;
        int to;
    };
    std::vector<Placement> placements;
    std::vector<Target> targets;
    bool newHouse = false;
    forEachTable(content, [&](quib::ObjectKind kind, const auto& table, int capacity) {
        const auto& into = tableOf<TableType<decltype(table)>>(map);
        int slot = 0;
        for (std::size_t i = 0; i < table.records.size(); ++i) {
            const auto& r = table.records[i];
            if (!placed(r))
                continue;
            if (!fits(add(cellOf(r), at))) {
                ++result.leftOut;
                continue;
            }
            // The search goes on from the last slot given out, since the map does not change while
            // planning. With slots 0, 1 and 3 taken, two records get 2 and 4. A building that is
            // just a base node is active too, so its slot counts as taken.
            while (slot < capacity && recordTable_slot(into, slot).active)
                ++slot;
            if (slot >= capacity) {
                ++result.leftOut;
                continue;
            }
            newHouse = newHouse || needsNewHouse(map, content, r);
            placements.push_back(Placement{kind, static_cast<int>(i), slot});
            targets.push_back(Target{partOfKind(kind), slot});
            ++slot;
        }
    });
    std::vector<Coordinate> overlayCells; // relative cells that land on the map
    const OverlayPack& layer = map_getOverlayPack(content);
    for (int v = 0; v < std::min(clip.height, kOverlaySide); ++v)
        for (int u = 0; u < std::min(clip.width, kOverlaySide); ++u) {
            const Coordinate rel{u, v};
            if (overlayPack_getPos(layer, rel) == kNoOverlay)
                continue;
            const Coordinate cell = add(rel, at);
            if (!fits(cell)) {
                ++result.leftOut;
                continue;
            }
            overlayCells.push_back(rel);
            // Overlay and its data are separate layers, so one cell needs a target in each, though
            // it counts once in the result.
            targets.push_back(Target{DocPart::OverlayPack, overlaySlot(cell)});
            targets.push_back(Target{DocPart::OverlayDataPack, overlaySlot(cell)});
        }
    result.placed = static_cast<int>(placements.size() + overlayCells.size());
    result.overlayCells = static_cast<int>(overlayCells.size());
    // Nothing fits, so no edit is applied; leftOut still tells how much was dropped.
    if (result.placed == 0)
        return result;
    // Reading an unknown owner adds to the map's houses, so they have to be among the targets as
    // well.
    if (newHouse)
        targets.push_back(Target{DocPart::Houses, -1});

    apply(doc, "Paste", std::move(targets), [&](Map& m) {
        // One index runs through all placements across the tables. This works because they were
        // planned in the same table order; in another order some would never be reached.
        std::size_t p = 0;
        forEachTable(m, [&](quib::ObjectKind kind, auto& into, int) {
            const auto& from = tableOf<TableType<decltype(into)>>(content);
            for (; p < placements.size() && placements[p].kind == kind; ++p) {
                // Works on a copy, so the clip stays as it was and can be pasted again.
                auto r = from.records[static_cast<std::size_t>(placements[p].from)];
                fromClip(m, content, r, at);
                recordTable_use(into, placements[p].to) = std::move(r);
            }
        });
        for (const Coordinate rel : overlayCells) {
            const Coordinate cell = add(rel, at);
            overlayPack_setPos(map_getOverlayPack(m), cell, overlayPack_getPos(layer, rel));
            overlayDataPack_setPos(map_getOverlayDataPack(m), cell,
                                   overlayDataPack_getPos(map_getOverlayDataPack(content), rel));
        }
    });
    return result;
}

// Collects slots and cells before changing anything, so the walks never run over a map that is
// being cleared. With no targets it answers false and applies no edit.
bool clearSelection(Editor editor, const Selection& selection, const ShownKinds& shown, std::string text)
{
    Document& doc = documentOf(editor);
    const Map& map = doc.map();
    std::vector<std::pair<quib::ObjectKind, int>> objects;
    std::vector<Coordinate> cells;
    std::vector<Target> targets;
    forEachSelected(map, selection, shown, [&](quib::ObjectKind kind, int slot) {
        objects.emplace_back(kind, slot);
        targets.push_back(Target{partOfKind(kind), slot});
    });
    forEachOverlayCell(map, selection, shown, [&](Coordinate c) {
        cells.push_back(c);
        targets.push_back(Target{DocPart::OverlayPack, overlaySlot(c)});
        targets.push_back(Target{DocPart::OverlayDataPack, overlaySlot(c)});
    });
    if (targets.empty())
        return false;
    apply(doc, std::move(text), std::move(targets), [&](Map& m) {
        for (const auto& [kind, slot] : objects) {
            // Each object is switched off in its own slot through its module's setter.
            switch (kind) {
            case quib::ObjectKind::Structure: structure_setActive(map_getStructures(m), slot, 0); break;
            case quib::ObjectKind::Unit: unit_setActive(map_getUnits(m), slot, 0); break;
            case quib::ObjectKind::Infantry: infantry_setActive(map_getInfantry(m), slot, 0); break;
            case quib::ObjectKind::Aircraft: aircraft_setActive(map_getAircrafts(m), slot, 0); break;
            case quib::ObjectKind::Waypoint: waypoint_setActive(map_getWaypoints(m), slot, 0); break;
            case quib::ObjectKind::Terrain: terrain_setActive(map_getTerrain(m), slot, 0); break;
            case quib::ObjectKind::Tube: tube_setActive(map_getTubes(m), slot, 0); break;
            case quib::ObjectKind::Celltag: celltag_setActive(map_getCelltags(m), slot, 0); break;
            case quib::ObjectKind::None: break;
            }
        }
        for (const Coordinate c : cells) {
            // Both layers are reset together, so no overlay data is left behind on a cell without
            // overlay.
            overlayPack_setPos(map_getOverlayPack(m), c, kNoOverlay);
            overlayDataPack_setPos(map_getOverlayDataPack(m), c, 0);
        }
    });
    return true;
}

} // namespace edit

} // namespace quib
