/*
 * Builds the table of record kinds that a map comparison and merge work through: for a kind,
 * columns that read a value as text and copy it into another map, and functions that list, find,
 * create or remove its records. kindDefs builds that table once, and match pairs the record lists
 * of two maps, by key or, for placed objects, in three passes of falling strictness. A record's
 * key is text that the other map can look up again, while its place is a slot of the map it was
 * read from. Events, actions and lines need their parent record to exist before they can be
 * created. The last functions read what has no records here: kept sections, the written text,
 * overlay and tiles.
 */
#include "document/diff/DiffKinds.h"

#include "document/AITriggers.h"
#include "document/Aircraft.h"
#include "document/Basic.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/Lighting.h"
#include "document/Map.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/ScenarioFlags.h"
#include "document/ScriptTypes.h"
#include "document/Structure.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "document/Terrain.h"
#include "document/TilePacks.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Unknown.h"
#include "document/VariableNames.h"
#include "document/Waypoint.h"
#include "document/diff/DiffFields.h"
#include "mapfile/MPR.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace quib::diff::detail {

namespace {

// Always eight upper-case digits with leading zeros, so 255 becomes "000000FF" and equal IDs give
// equal keys. Eight digits and the terminator fit the buffer for every 32-bit value.
std::string hexID(std::uint32_t id)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", id);
    return buffer;
}

// Reads back what hexID wrote. The whole text must be hexadecimal digits: an empty text, a
// trailing character as in "12G", or a value above 32 bits gives nullopt instead of a partial
// number.
std::optional<std::uint32_t> parseID(std::string_view text)
{
    std::uint32_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id, 16);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return id;
}

// The key of an event, action or line: the parent's ID and the position.
std::string subKey(std::uint32_t parent, int position) { return hexID(parent) + "#" + std::to_string(position); }

// The two halves of a key made by subKey. "0000002A#3" is parent 42 and position 3, which is the
// fourth entry because positions count from 0.
struct SubKey {
    std::uint32_t parent = 0;
    int position = 0;
};
// The inverse of subKey. A key without '#' or with a bad ID in front of it gives nullopt. The
// position goes through atoi, so text without digits after the '#' would read as 0.
std::optional<SubKey> parseSubKey(const std::string& key)
{
    const std::size_t hash = key.find('#');
    if (hash == std::string::npos)
        return std::nullopt;
    const auto id = parseID(std::string_view(key).substr(0, hash));
    if (!id)
        return std::nullopt;
    return SubKey{*id, std::atoi(key.c_str() + hash + 1)};
}

// A column of the kind's field table.
Column tableColumn(RecordKind kind, int field, std::string name)
{
    // The lambdas hold only the kind and the field number, so the column stays valid after this
    // call. The copy hands the source's sub position to copyField for both records and ignores the
    // target's. That works because subDef's find and create return the same position that the
    // source record has.
    return Column{std::move(name),
                  [kind, field](const Map& m, Place p) { return fieldText(m, kind, p.slot, field, p.sub); },
                  [kind, field](const Map& from, Place f, Map& to, Place t) {
                      return copyField(from, f.slot, to, t.slot, kind, field, f.sub);
                  }};
}

// Every field of the kind; the cell, where the kind has one, as "position"
// (or left out where the cell is the record's identity).
std::vector<Column> tableColumns(RecordKind kind, bool cellIsIdentity = false, bool keepNames = false)
{
    std::vector<Column> columns;
    for (int f = 0; f < fieldCount(kind); ++f) {
        // The tunnel's cell is named here by its field number, 0, in addition to what
        // isPositionField reports. Reordering the tunnel's field table would break this test and
        // the one in cellDef.
        const bool cell = isPositionField(kind, f) || (kind == RecordKind::Tube && f == 0);
        if (cell && cellIsIdentity)
            continue;
        // A house's name is its record key, so two paired houses have the same name and a column
        // for it could not differ.
        if (!keepNames && kind == RecordKind::House && f == static_cast<int>(HouseField::Name))
            continue;
        // keepNames takes the name straight from the field table, as the settings sections do;
        // otherwise fieldName gives the comparison's own form. A cell is called "position" in
        // either case, and positionOf searches for exactly that word.
        std::string name = cell ? "position" : keepNames ? std::string(fields_info(kind, f)->name) : fieldName(kind, f);
        columns.push_back(tableColumn(kind, f, std::move(name)));
    }
    return columns;
}

// Finds the index that the cell has among the columns and so in Record::values too. It is -1 when
// the kind has no cell column, which callers must not use as an index.
int positionOf(const std::vector<Column>& columns)
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == "position")
            return static_cast<int>(i);
    return -1;
}

// Reads every column at once, so a record is a snapshot of texts and does not follow later changes
// to the map. values[i] belongs to columns[i], which match and the label code rely on. The one
// label fills both label fields; objectDef and cellDef overwrite them once the values are known.
Record makeRecord(const Map& map, const std::vector<Column>& columns, Place place, std::string key, std::string label)
{
    Record r{place, std::move(key), label, label, {}};
    r.values.reserve(columns.size());
    for (const Column& c : columns)
        r.values.push_back(c.get(map, place));
    return r;
}

// ---- Settings ------------------------------------------------------------------

KindDef singleDef(RecordKind kind, std::string section)
{
    KindDef s;
    s.kind = Kind::Settings;
    s.columns = tableColumns(kind, false, true);
    // Capturing this reference by value below copies the whole vector into the lambda. It must be
    // a copy, because s is a local that is returned and its columns may be moved or changed
    // afterwards.
    const std::vector<Column>& columns = s.columns;
    s.records = [columns, section](const Map& m) {
        return std::vector<Record>{makeRecord(m, columns, {}, section, section)};
    };
    // A settings section has a single record that exists in every map, so find and create both
    // answer with the default place and remove has nothing to do. Only the columns carry
    // differences.
    s.find = [](const Map&, const Record&) { return std::optional<Place>(Place{}); };
    s.create = [](Map&, const Map&, const Record&) { return std::optional<Place>(Place{}); };
    s.remove = [](Map&, Place) {};
    return s;
}

// [Map]: the theater and the two rectangles.
KindDef mapDef()
{
    using Get = std::int16_t (*)(const MapPack&);
    using Set = void (*)(MapPack&, std::int16_t);
    // One rectangle of the section with its four getters and setters in the same order: x, y,
    // width, height. The copy pairs get[k] with set[k], so both arrays must keep that order.
    struct Rect {
        const char* name;
        Get get[4];
        Set set[4];
    };
    // Must stay static: the column lambdas below capture references to these elements and are
    // called long after mapDef has returned.
    static constexpr Rect kRects[] = {
        {"Size",
         {mapPack_getSizeX, mapPack_getSizeY, mapPack_getSizeWidth, mapPack_getSizeHeight},
         {mapPack_setSizeX, mapPack_setSizeY, mapPack_setSizeWidth, mapPack_setSizeHeight}},
        {"LocalSize",
         {mapPack_getLocalSizeX, mapPack_getLocalSizeY, mapPack_getLocalSizeWidth, mapPack_getLocalSizeHeight},
         {mapPack_setLocalSizeX, mapPack_setLocalSizeY, mapPack_setLocalSizeWidth, mapPack_setLocalSizeHeight}},
    };
    // Borrows only the kind and the find, create and remove of a settings section. The Basic
    // columns it brings are cleared next, and records is replaced at the end because the one from
    // singleDef still holds a copy of them.
    KindDef s = singleDef(RecordKind::Basic, "[Map]");
    s.columns.clear();
    s.columns.push_back(Column{"Theater", [](const Map& m, Place) { return mapPack_getTheater(map_getMapPack(m)); },
                               [](const Map& from, Place, Map& to, Place) {
                                   mapPack_setTheater(map_getMapPack(to), mapPack_getTheater(map_getMapPack(from)));
                                   return true;
                               }});
    for (const Rect& r : kRects)
        s.columns.push_back(Column{r.name,
                                   [&r](const Map& m, Place) {
                                       // The rectangle is one column of four numbers, such as
                                       // "0,0,80,60", so a change to any of them shows as one
                                       // difference, and the copy moves all four together.
                                       const MapPack& p = map_getMapPack(m);
                                       return std::to_string(r.get[0](p)) + "," + std::to_string(r.get[1](p)) + "," +
                                              std::to_string(r.get[2](p)) + "," + std::to_string(r.get[3](p));
                                   },
                                   [&r](const Map& from, Place, Map& to, Place) {
                                       for (int k = 0; k < 4; ++k)
                                           r.set[k](map_getMapPack(to), r.get[k](map_getMapPack(from)));
                                       return true;
                                   }});
    // Copied only after every column has been added; a copy taken earlier would leave the later
    // columns out of the records' values.
    const std::vector<Column> columns = s.columns;
    s.records = [columns](const Map& m) { return std::vector<Record>{makeRecord(m, columns, {}, "[Map]", "[Map]")}; };
    return s;
}

// ---- Houses ----------------------------------------------------------------------

KindDef houseDef()
{
    // Houses are matched by name, not by slot, since the same house can sit in different slots of
    // two maps. The slot in a record's place is therefore valid only in the map that listed it.
    KindDef s;
    s.kind = Kind::House;
    s.columns = tableColumns(RecordKind::House);
    const std::vector<Column> columns = s.columns;
    s.records = [columns](const Map& m) {
        std::vector<Record> out;
        const Houses& h = map_getHouses(m);
        for (std::int16_t i = 0; i < kHouseSlots; ++i)
            if (!house_isFree(h, i)) {
                const std::string name = house_getName(h, i);
                out.push_back(makeRecord(m, columns, {i, 0}, name, "house " + name));
            }
        return out;
    };
    s.find = [](const Map& to, const Record& r) -> std::optional<Place> {
        const std::int16_t i = house_getNamed(map_getHouses(to), r.key);
        // Any result outside the house slots counts as not found, so the place returned is always
        // a valid slot number.
        return i >= 0 && i < kHouseSlots ? std::optional<Place>(Place{i, 0}) : std::nullopt;
    };
    s.create = [](Map& to, const Map&, const Record& r) -> std::optional<Place> {
        Houses& h = map_getHouses(to);
        const std::int16_t i = house_getFree(h);
        if (i < 0 || i >= kHouseSlots)
            return std::nullopt;
        // Naming the slot makes the new house findable by its key, which is the name. The rest of
        // its fields are left to the column copy.
        house_setName(h, i, r.key);
        house_setDeclared(h, i, true);
        return Place{i, 0};
    };
    s.remove = [](Map& to, Place p) { house_setName(map_getHouses(to), static_cast<std::int16_t>(p.slot), ""); };
    return s;
}

// ---- Placed objects ----------------------------------------------------------------

// How the merge reaches one table of placed records.
struct PlaceTable {
    // The slots that can be in use: the table's records (it grows as they
    // are used), at most its capacity.
    int (*extent)(const Map&);
    // Upper bound for the slots, whatever the size of the record vector.
    int capacity;
    // What the table's free function returns when no slot is left; createPlaced tests for it
    // before it touches the map.
    int none;
    bool (*isActive)(const Map&, int);
    int (*free)(const Map&);
    void (*setActive)(Map&, int, std::int16_t);
    // The whole record of another map, kept texts included.
    void (*copy)(Map& to, int slot, const Map& from, int fromSlot);
};

// Fills a PlaceTable for one table by pasting the prefix onto its function names, so "unit" uses
// unit_isActive, unit_getFree and unit_setActive. The initialisers are positional and must follow
// the member order of PlaceTable. The lambdas capture nothing, which is what lets them become
// plain function pointers. Extent is the smaller of the record count and the capacity: 40 records
// with a capacity of 100 give 40.
#define QUIB_PLACE_TABLE(prefix, get, capacity, none)                                                           \
    PlaceTable                                                                                                     \
    {                                                                                                              \
        [](const Map& m) { return static_cast<int>(std::min<std::size_t>(get(m).records.size(), capacity)); },   \
            capacity, none, [](const Map& m, int i) { return prefix##_isActive(get(m), i) != 0; },                    \
            [](const Map& m) { return prefix##_getFree(get(m)); },                                                \
            [](Map& m, int i, std::int16_t v) { prefix##_setActive(get(m), i, v); },                              \
            [](Map& to, int i, const Map& from, int j) { recordTable_hold(get(to), i) = recordTable_slot(get(from), j); } \
    }

// Walks the slots upwards, so the records of a placed kind are listed in slot order, with unused
// slots skipped. The sub position is 0, as these records have no parts listed separately.
std::vector<Place> activePlaces(const Map& m, const PlaceTable& t)
{
    std::vector<Place> places;
    const int n = t.extent(m);
    for (int i = 0; i < n; ++i)
        if (t.isActive(m, i))
            places.push_back({i, 0});
    return places;
}

// A new placed record is a copy of the other map's, so that the texts it
// keeps as read come along; the merge then copies its columns, which turns
// its references (house, tag) into this map's.
std::optional<Place> createPlaced(const PlaceTable& t, Map& to, const Map& from, const Record& r)
{
    // A full table gives nullopt and leaves the target as it was.
    const int slot = t.free(to);
    if (slot == t.none)
        return std::nullopt;
    // The copy replaces the whole record in the new slot, so activation has to follow it. The
    // source slot comes from the record's place, which means `from` must be the map that listed
    // the record.
    t.copy(to, slot, from, r.place.slot);
    t.setActive(to, slot, 1);
    return Place{slot, 0};
}

// The table is captured by value, function pointers and numbers only, so the lambdas do not depend
// on the caller's argument. Find looks at the slot alone and does not compare the key or the type.
void placedFindRemove(KindDef& s, const PlaceTable& t)
{
    // The merge's map is a copy of the map the record came from, and placed
    // tables keep their slots.
    s.find = [t](const Map& to, const Record& r) -> std::optional<Place> {
        return t.isActive(to, r.place.slot) ? std::optional<Place>(r.place) : std::nullopt;
    };
    s.remove = [t](Map& to, Place p) { t.setActive(to, p.slot, 0); };
}

// The key is only the type name, which many objects can share, so these kinds set matchedAsObjects
// and leave the pairing to match's three passes. The kind's table must have a cell and fields
// named "Owner" and "Type", because their indices are used without a further check.
KindDef objectDef(Kind kind, RecordKind rk, const char* word, PlaceTable t)
{
    KindDef s;
    s.kind = kind;
    s.matchedAsObjects = true;
    s.columns = tableColumns(rk);
    s.positionColumn = positionOf(s.columns);
    const std::vector<Column> columns = s.columns;
    const int pos = s.positionColumn;
    int owner = -1, type = -1;
    // Looks the two fields up by their names in the field table, not by the printed names that the
    // columns use. They serve only the key and the labels.
    for (int f = 0; f < fieldCount(rk); ++f) {
        const std::string name = fields_info(rk, f)->name;
        if (name == "Owner")
            owner = f;
        if (name == "Type")
            type = f;
    }
    std::string what = word;
    s.records = [columns, t, pos, owner, type, rk, what](const Map& m) {
        std::vector<Record> out;
        for (const Place& p : activePlaces(m, t)) {
            const std::string typeName = fieldText(m, rk, p.slot, type);
            Record r = makeRecord(m, columns, p, typeName, {});
            // The cell has already been read as a column, so the labels reuse its text. The label
            // for an added object also names the house: "unit X (house Y) at 12,34" as against
            // "unit X at 12,34".
            const std::string& at = r.values[static_cast<std::size_t>(pos)];
            r.label = what + " " + typeName + " at " + at;
            r.addLabel = what + " " + typeName + " (house " + fieldText(m, rk, p.slot, owner) + ") at " + at;
            out.push_back(std::move(r));
        }
        return out;
    };
    placedFindRemove(s, t);
    s.create = [t](Map& to, const Map& from, const Record& r) { return createPlaced(t, to, from, r); };
    return s;
}

// Terrain objects, cell tags, tunnels: one record per cell, found by it.
KindDef cellDef(Kind kind, RecordKind rk, const char* word, PlaceTable t, bool typed)
{
    KindDef s;
    s.kind = kind;
    // The cell is left out of the columns since it is the key: two paired records have the same
    // cell. An object of these kinds that moves therefore shows as one record gone and another
    // new, not as a changed position.
    s.columns = tableColumns(rk, true);
    const std::vector<Column> columns = s.columns;
    // Reads the cell that the columns leave out. It relies on the order of the field tables: the
    // cell is field 0 of a tunnel and the last field of the other kinds built here.
    const Column position = tableColumn(rk, 0 + (rk == RecordKind::Tube ? 0 : fieldCount(rk) - 1), "position");
    std::string what = word;
    s.records = [columns, t, position, what, typed](const Map& m) {
        std::vector<Record> out;
        for (const Place& p : activePlaces(m, t)) {
            const std::string at = position.get(m, p);
            Record r = makeRecord(m, columns, p, at, {});
            // With `typed`, the first column must be the type, as it is put in front of the cell
            // in the label. Without it the label is just the word and the cell, such as "tunnel at
            // 12,34".
            r.label = r.addLabel = what + (typed ? " " + r.values[0] : std::string()) + " at " + at;
            out.push_back(std::move(r));
        }
        return out;
    };
    placedFindRemove(s, t);
    s.create = [t](Map& to, const Map& from, const Record& r) { return createPlaced(t, to, from, r); };
    return s;
}

// A waypoint's number is its slot and its identity, so the key is the number, and find and create
// use the same slot in the other map.
KindDef waypointDef()
{
    KindDef s;
    s.kind = Kind::Waypoint;
    s.columns = tableColumns(RecordKind::Waypoint);
    const std::vector<Column> columns = s.columns;
    s.records = [columns](const Map& m) {
        std::vector<Record> out;
        for (int i = 0; i < kWaypointCapacity; ++i)
            if (waypoint_isActive(map_getWaypoints(m), i))
                out.push_back(makeRecord(m, columns, {i, 0}, std::to_string(i), "waypoint " + std::to_string(i)));
        return out;
    };
    s.find = [](const Map& to, const Record& r) -> std::optional<Place> {
        return waypoint_isActive(map_getWaypoints(to), r.place.slot) ? std::optional<Place>(r.place) : std::nullopt;
    };
    s.create = [](Map& to, const Map& from, const Record& r) -> std::optional<Place> {
        // A waypoint cannot be given another free number without becoming a different waypoint, so
        // create refuses a slot that is in use.
        if (waypoint_isActive(map_getWaypoints(to), r.place.slot))
            return std::nullopt;
        waypoint_setPos(map_getWaypoints(to), r.place.slot, waypoint_getPos(map_getWaypoints(from), r.place.slot));
        return r.place;
    };
    s.remove = [](Map& to, Place p) { waypoint_setActive(map_getWaypoints(to), p.slot, 0); };
    return s;
}

// ---- Scripting records: found by ID -------------------------------------------------

struct IdTable {
    int (*extent)(const Map&);
    int capacity;
    // The slot number that stands for no record; byID returns it for an unknown ID, and the
    // callers below compare with it.
    int none;
    bool (*isActive)(const Map&, int);
    std::uint32_t (*id)(const Map&, int);
    int (*byID)(const Map&, std::uint32_t);
};

// Builds the columns, the listing and the lookup that the kinds with an ID share; create and
// remove are left to the caller because they differ. Extra columns follow those of the field
// table, and their order is also the order of the values in each record.
KindDef idDef(Kind kind, RecordKind rk, const char* word, IdTable t, std::vector<Column> extra = {})
{
    KindDef s;
    s.kind = kind;
    s.columns = tableColumns(rk);
    for (Column& c : extra)
        s.columns.push_back(std::move(c));
    const std::vector<Column> columns = s.columns;
    std::string what = word;
    s.records = [columns, t, what, rk](const Map& m) {
        std::vector<Record> out;
        const int n = t.extent(m);
        for (int i = 0; i < n; ++i)
            if (t.isActive(m, i)) {
                const std::string id = hexID(t.id(m, i));
                std::string label = what + " " + id;
                // The first field joins the label only when it is a text, where it helps a reader
                // tell records apart; a number or a reference there would say little beside the
                // ID.
                if (fields_info(rk, 0) && fields_info(rk, 0)->type == FieldType::Text)
                    label += " " + fieldText(m, rk, i, 0);
                out.push_back(makeRecord(m, columns, {i, 0}, id, label));
            }
        return out;
    };
    s.find = [t](const Map& to, const Record& r) -> std::optional<Place> {
        const auto id = parseID(r.key);
        // A key that does not parse becomes `none` without a lookup, so both failures leave
        // through the same test below.
        const int i = id ? t.byID(to, *id) : t.none;
        return i == t.none ? std::nullopt : std::optional<Place>(Place{i, 0});
    };
    return s;
}

// Events, actions and the lines of scripts and task forces: by the parent's
// ID and the position.
struct SubTable {
    IdTable parent;
    int (*count)(const Map&, int);
    int (*add)(Map&, int);
    void (*remove)(Map&, int, int);
};

// Builds a kind whose records are entries of a parent's list. An entry is identified by its
// position alone: inserting one at the front of a list makes every later position compare with a
// different entry.
KindDef subDef(Kind kind, RecordKind rk, const char* parentWord, const char* word, SubTable t)
{
    KindDef s;
    s.kind = kind;
    s.columns = tableColumns(rk);
    const std::vector<Column> columns = s.columns;
    const std::string what = std::string(parentWord) + " ";
    const std::string sub = std::string(" ") + word + " ";
    s.records = [columns, t, what, sub](const Map& m) {
        std::vector<Record> out;
        const int extent = t.parent.extent(m);
        for (int i = 0; i < extent; ++i) {
            if (!t.parent.isActive(m, i))
                continue;
            const std::uint32_t id = t.parent.id(m, i);
            const int n = t.count(m, i);
            // The key uses the position from 0 and the label counts from 1, so the entry with key
            // "0000002A#0" is labelled "trigger 0000002A event 1".
            for (int k = 0; k < n; ++k)
                out.push_back(makeRecord(m, columns, {i, k}, subKey(id, k), what + hexID(id) + sub + std::to_string(k + 1)));
        }
        return out;
    };
    s.find = [t](const Map& to, const Record& r) -> std::optional<Place> {
        const auto key = parseSubKey(r.key);
        if (!key)
            return std::nullopt;
        const int i = t.parent.byID(to, key->parent);
        // The parent test must come first, since `none` is not a slot whose entries could be
        // counted. A shorter list in the target means that the entry has no counterpart yet.
        if (i == t.parent.none || key->position >= t.count(to, i))
            return std::nullopt;
        return Place{i, key->position};
    };
    s.create = [t](Map& to, const Map&, const Record& r) -> std::optional<Place> {
        const auto key = parseSubKey(r.key);
        if (!key)
            return std::nullopt;
        const int i = t.parent.byID(to, key->parent);
        // Only at the end of the list: a position is its place in it.
        if (i == t.parent.none || t.count(to, i) != key->position || t.add(to, i) != key->position)
            return std::nullopt;
        return Place{i, key->position};
    };
    s.remove = [t](Map& to, Place p) { t.remove(to, p.slot, p.sub); };
    return s;
}

const IdTable kTriggerTable{
    [](const Map& m) { return static_cast<int>(std::min<std::size_t>(map_getTriggers(m).records.size(), kTriggerCapacity)); },
    kTriggerCapacity, kTriggerNone, [](const Map& m, int i) { return trigger_isActive(map_getTriggers(m), i); },
    [](const Map& m, int i) { return trigger_getID(map_getTriggers(m), i); },
    [](const Map& m, std::uint32_t id) { return static_cast<int>(trigger_getIDd(map_getTriggers(m), id)); }};
const IdTable kTeamtypeTable{
    [](const Map& m) { return static_cast<int>(std::min<std::size_t>(map_getTeamtypes(m).records.size(), kTeamtypeCapacity)); },
    kTeamtypeCapacity, kTeamtypeNone, [](const Map& m, int i) { return teamtype_isActive(map_getTeamtypes(m), i) != 0; },
    [](const Map& m, int i) { return teamtype_getID(map_getTeamtypes(m), i); },
    [](const Map& m, std::uint32_t id) { return teamtype_getIDd(map_getTeamtypes(m), id); }};
const IdTable kScripttypeTable{
    [](const Map& m) { return static_cast<int>(std::min<std::size_t>(map_getScripttypes(m).records.size(), kScripttypeCapacity)); },
    kScripttypeCapacity, kScripttypeNone,
    [](const Map& m, int i) { return scripttype_isActive(map_getScripttypes(m), i) != 0; },
    [](const Map& m, int i) { return scripttype_getID(map_getScripttypes(m), i); },
    [](const Map& m, std::uint32_t id) { return scripttype_getIDd(map_getScripttypes(m), id); }};
const IdTable kTaskforceTable{
    [](const Map& m) { return static_cast<int>(std::min<std::size_t>(map_getTaskforces(m).records.size(), kTaskforceCapacity)); },
    kTaskforceCapacity, kTaskforceNone,
    [](const Map& m, int i) { return taskforce_isActive(map_getTaskforces(m), i) != 0; },
    [](const Map& m, int i) { return taskforce_getID(map_getTaskforces(m), i); },
    [](const Map& m, std::uint32_t id) { return taskforce_getIDd(map_getTaskforces(m), id); }};
// Here the value that serves as the ID is what aiTrigger_getTag returns, and aiTrigger_getIDd
// looks it up again.
const IdTable kAITriggerTable{
    [](const Map& m) { return static_cast<int>(std::min<std::size_t>(map_getAITriggers(m).records.size(), kAITriggerCapacity)); },
    kAITriggerCapacity, kAITriggerNone,
    [](const Map& m, int i) { return aiTrigger_isActive(map_getAITriggers(m), i) != 0; },
    [](const Map& m, int i) { return aiTrigger_getTag(map_getAITriggers(m), i); },
    [](const Map& m, std::uint32_t id) { return aiTrigger_getIDd(map_getAITriggers(m), id); }};

KindDef triggerDef()
{
    // The tag: its ID (the trigger's own fields hold its repeat mode).
    Column tag{"tag",
               [](const Map& m, Place p) {
                   const std::uint32_t id = trigger_getTagID(map_getTriggers(m), p.slot);
                   // A tag ID of 0 means that the trigger has no tag and is shown as a word, so it
                   // cannot be taken for an ID of eight zeros.
                   return id ? hexID(id) : std::string("none");
               },
               [](const Map& from, Place f, Map& to, Place t) {
                   trigger_setTagID(map_getTriggers(to), t.slot, trigger_getTagID(map_getTriggers(from), f.slot));
                   return true;
               }};
    KindDef s = idDef(Kind::Trigger, RecordKind::Trigger, "trigger", kTriggerTable, {std::move(tag)});
    s.create = [](Map& to, const Map& from, const Record& r) -> std::optional<Place> {
        const auto id = parseID(r.key);
        Triggers& t = map_getTriggers(to);
        // The key is parsed before anything is allocated, so a bad key does not leave an empty
        // trigger behind in the target.
        const std::int32_t i = id ? trigger_newTrigger(t, to.random) : kTriggerNone;
        if (i == kTriggerNone)
            return std::nullopt;
        // The new trigger takes over the ID and the tag ID of the other map's record. Without the
        // ID, find would miss it, and its events and actions, whose keys hold that ID, would find
        // no parent.
        trigger_setID(t, i, *id);
        trigger_setTagID(t, i, trigger_getTagID(map_getTriggers(from), r.place.slot));
        return Place{i, 0};
    };
    s.remove = [](Map& to, Place p) { trigger_delete(to, p.slot); };
    return s;
}

// Shared by the team types, script types and task forces, whose tables offer the same operations.
// Create only reserves a slot under the record's ID; the fields come with the columns, and lines
// are created as records of their own.
template <class Table>
KindDef idListDef(Kind kind, RecordKind rk, const char* word, IdTable t, Table& (*get)(Map&),
                    int (*getFree)(const Table&), void (*setID)(Table&, int, std::uint32_t), void (*remove)(Map&, int))
{
    KindDef s = idDef(kind, rk, word, t);
    s.create = [get, getFree, setID](Map& to, const Map&, const Record& r) -> std::optional<Place> {
        const auto id = parseID(r.key);
        Table& table = get(to);
        const int i = getFree(table);
        // A full table shows here as a slot number at or past the capacity, not by comparison with
        // `none`. The ID is set only after both tests, so a refusal leaves the table unchanged.
        if (!id || i >= Table::kCapacity)
            return std::nullopt;
        setID(table, i, *id);
        return Place{i, 0};
    };
    s.remove = [remove](Map& to, Place p) { remove(to, p.slot); };
    return s;
}

KindDef aiTriggerDef()
{
    // A map's own AI trigger is its whole line.
    Column line{"line", [](const Map& m, Place p) { return aiTrigger_getTrigger(map_getAITriggers(m), p.slot); },
                [](const Map& from, Place f, Map& to, Place t) {
                    const std::string text = aiTrigger_getTrigger(map_getAITriggers(from), f.slot);
                    // Writes the line only when the text differs, so an entry that already matches
                    // is not set again.
                    if (text != aiTrigger_getTrigger(map_getAITriggers(to), t.slot))
                        aiTrigger_setTrigger(map_getAITriggers(to), t.slot, text);
                    return true;
                }};
    KindDef s = idDef(Kind::AITrigger, RecordKind::AITrigger, "AI trigger", kAITriggerTable, {std::move(line)});
    s.create = [](Map& to, const Map& from, const Record& r) -> std::optional<Place> {
        const std::string text = aiTrigger_getTrigger(map_getAITriggers(from), r.place.slot);
        AITriggers& t = map_getAITriggers(to);
        const int i = aiTrigger_getFree(t);
        // Only a trigger that has its own line in the source map can be created, because that line
        // is all create has to build it from.
        if (text.empty() || i == kAITriggerNone)
            return std::nullopt; // a global one comes from the type database
        aiTrigger_setTrigger(t, i, text);
        return Place{i, 0};
    };
    return s;
}

// Like the waypoints, a variable is identified by its slot number. A renamed variable therefore
// shows as a changed name under the same number, and create refuses a number that the target
// already uses.
KindDef variableDef()
{
    KindDef s;
    s.kind = Kind::Variable;
    s.columns = tableColumns(RecordKind::VariableName);
    const std::vector<Column> columns = s.columns;
    s.records = [columns](const Map& m) {
        std::vector<Record> out;
        for (int i = 0; i < kVariableNameCapacity; ++i)
            if (variablename_isActive(map_getVariableNames(m), i))
                out.push_back(makeRecord(m, columns, {i, 0}, std::to_string(i), "variable " + std::to_string(i)));
        return out;
    };
    s.find = [](const Map& to, const Record& r) -> std::optional<Place> {
        return variablename_isActive(map_getVariableNames(to), r.place.slot) ? std::optional<Place>(r.place)
                                                                             : std::nullopt;
    };
    s.create = [](Map& to, const Map& from, const Record& r) -> std::optional<Place> {
        VariableNames& v = map_getVariableNames(to);
        if (variablename_isActive(v, r.place.slot))
            return std::nullopt;
        variablename_setName(v, r.place.slot, variablename_getName(map_getVariableNames(from), r.place.slot));
        return r.place;
    };
    s.remove = [](Map& to, Place p) { variablename_setActive(map_getVariableNames(to), p.slot, 0); };
    return s;
}

// The order of this list is the order in which callers meet the kinds, so it is part of the
// behaviour and not just a matter of layout.
std::vector<KindDef> makeDefs()
{
    std::vector<KindDef> defs;
    defs.push_back(singleDef(RecordKind::Basic, "[Basic]"));
    defs.push_back(singleDef(RecordKind::SpecialFlags, "[SpecialFlags]"));
    defs.push_back(singleDef(RecordKind::Lighting, "[Lighting]"));
    defs.push_back(mapDef());
    defs.push_back(houseDef());
    // Scripting records before the objects that name them.
    defs.push_back(triggerDef());
    // Kinds made by subDef come after the kind of their parent, because their create looks the
    // parent up by ID and gives nothing while it does not exist.
    defs.push_back(subDef(Kind::Event, RecordKind::TriggerEvent, "trigger", "event",
                            {kTriggerTable, [](const Map& m, int i) { return trigger_getEventCount(map_getTriggers(m), i); },
                             [](Map& m, int i) { return trigger_addEvent(map_getTypes(m), map_getTriggers(m), i); },
                             [](Map& m, int i, int k) { trigger_deleteEvent(map_getTriggers(m), i, k); }}));
    defs.push_back(subDef(Kind::Action, RecordKind::TriggerAction, "trigger", "action",
                            {kTriggerTable, [](const Map& m, int i) { return trigger_getActionCount(map_getTriggers(m), i); },
                             [](Map& m, int i) { return trigger_addAction(map_getTypes(m), map_getTriggers(m), i); },
                             [](Map& m, int i, int k) { trigger_deleteAction(map_getTriggers(m), i, k); }}));
    defs.push_back(idListDef<Teamtypes>(Kind::Teamtype, RecordKind::Teamtype, "team type", kTeamtypeTable,
                                          map_getTeamtypes, teamtype_getFree, teamtype_setID, trigger_deleteTeamtype));
    defs.push_back(idListDef<Scripttypes>(Kind::Scripttype, RecordKind::Scripttype, "script type", kScripttypeTable,
                                            map_getScripttypes, scripttype_getFree, scripttype_setID,
                                            scripttype_delete));
    defs.push_back(subDef(Kind::ScriptLine, RecordKind::ScriptLine, "script type", "line",
                            {kScripttypeTable,
                             [](const Map& m, int i) { return scripttype_getNumLines(map_getScripttypes(m), i); },
                             [](Map& m, int i) { return scripttype_getNewLine(map_getScripttypes(m), i); },
                             [](Map& m, int i, int k) { scripttype_deleteLine(map_getScripttypes(m), i, k); }}));
    defs.push_back(idListDef<Taskforces>(Kind::Taskforce, RecordKind::Taskforce, "task force", kTaskforceTable,
                                           map_getTaskforces, taskforce_getFree, taskforce_setID, taskforce_delete));
    defs.push_back(subDef(Kind::TaskforceLine, RecordKind::TaskforceLine, "task force", "line",
                            {kTaskforceTable,
                             [](const Map& m, int i) { return taskforce_getNumLines(map_getTaskforces(m), i); },
                             [](Map& m, int i) { return taskforce_getNewLine(map_getTaskforces(m), i); },
                             [](Map& m, int i, int k) { taskforce_deleteLine(map_getTaskforces(m), i, k); }}));
    defs.push_back(aiTriggerDef());
    defs.push_back(variableDef());
    defs.push_back(objectDef(Kind::Structure, RecordKind::Structure, "structure",
                               QUIB_PLACE_TABLE(structure, map_getStructures, kStructureCapacity, kStructureNone)));
    defs.push_back(objectDef(Kind::Unit, RecordKind::Unit, "unit",
                               QUIB_PLACE_TABLE(unit, map_getUnits, kUnitCapacity, kUnitNone)));
    defs.push_back(objectDef(Kind::Infantry, RecordKind::Infantry, "infantry",
                               QUIB_PLACE_TABLE(infantry, map_getInfantry, kInfantryCapacity, kInfantryNone)));
    defs.push_back(objectDef(Kind::Aircraft, RecordKind::Aircraft, "aircraft",
                               QUIB_PLACE_TABLE(aircraft, map_getAircrafts, kAircraftCapacity, kAircraftNone)));
    defs.push_back(cellDef(Kind::Terrain, RecordKind::Terrain, "terrain",
                             QUIB_PLACE_TABLE(terrain, map_getTerrain, kTerrainCapacity, kTerrainNone), true));
    defs.push_back(waypointDef());
    defs.push_back(cellDef(Kind::Celltag, RecordKind::Celltag, "cell tag",
                             QUIB_PLACE_TABLE(celltag, map_getCelltags, kCelltagCapacity, kCelltagNone), false));
    defs.push_back(cellDef(Kind::Tunnel, RecordKind::Tube, "tunnel",
                             QUIB_PLACE_TABLE(tube, map_getTubes, kTubeCapacity, kTubeNone), false));
    return defs;
}

// Joins the key and the values into one text for comparing whole records, without the value at
// `skip`; -1 leaves none out. The separator keeps neighbouring values apart: "1" and "23" would
// otherwise join to the same text as "12" and "3".
std::string joined(const Record& r, int skip)
{
    std::string s = r.key;
    for (std::size_t i = 0; i < r.values.size(); ++i)
        if (static_cast<int>(i) != skip)
            (s += '\x1f') += r.values[i];
    return s;
}

// Reads a cell back from its column text: "12,34" gives u 12 and v 34. atoi stops at the comma,
// and a text without a comma gives v 0.
Coordinate parseCell(const std::string& text)
{
    Coordinate c;
    const std::size_t comma = text.find(',');
    c.u = std::atoi(text.c_str());
    c.v = comma == std::string::npos ? 0 : std::atoi(text.c_str() + comma + 1);
    return c;
}

} // namespace

// Built on the first call and kept until the program ends, so references to the list and its
// elements stay valid.
const std::vector<KindDef>& kindDefs()
{
    static const std::vector<KindDef> defs = makeDefs();
    return defs;
}

// The result holds, for each record of either side, the index of its partner in the other list, or
// -1. The two lists mirror each other: aToB[i] == j exactly when bToA[j] == i. What is still -1 at
// the end exists on one side only.
Matching match(const KindDef& def, const std::vector<Record>& a, const std::vector<Record>& b)
{
    Matching m{std::vector<int>(a.size(), -1), std::vector<int>(b.size(), -1)};
    // Pairs the unmatched records of `a` and `b` whose texts are equal, in
    // order; with `nearest`, the one of several candidates nearest in cell.
    const auto pass = [&](auto text, bool nearest) {
        std::unordered_map<std::string, std::vector<int>> byText;
        // Runs backwards so that the lowest index ends up last in its list. For equal texts at 1
        // and 4 the list is {4, 1}, and taking from the back gives 1 first, which keeps duplicates
        // paired in order.
        for (std::size_t j = b.size(); j-- > 0;)
            if (m.bToA[j] < 0)
                byText[text(b[j])].push_back(static_cast<int>(j));
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (m.aToB[i] >= 0)
                continue;
            auto it = byText.find(text(a[i]));
            if (it == byText.end())
                continue;
            std::vector<int>& candidates = it->second;
            while (!candidates.empty() && m.bToA[static_cast<std::size_t>(candidates.back())] >= 0)
                candidates.pop_back();
            if (candidates.empty())
                continue;
            // The back of the list is the default choice, the first free record of `b` in order;
            // the search for the nearest replaces it.
            std::size_t pick = candidates.size() - 1;
            if (nearest) {
                const auto at = static_cast<std::size_t>(def.positionColumn);
                const Coordinate from = parseCell(a[i].values[at]);
                long long best = std::numeric_limits<long long>::max();
                for (std::size_t k = 0; k < candidates.size(); ++k) {
                    const Coordinate to = parseCell(b[static_cast<std::size_t>(candidates[k])].values[at]);
                    // The distance is the sum of the steps along both axes, in long long so that
                    // it cannot overflow. From 10,10 a candidate at 12,10 has distance 2 and beats
                    // one at 10,15 with 5. On a tie the candidate met first stays, which is the
                    // one with the higher index.
                    const long long d = std::llabs(static_cast<long long>(to.u) - from.u) +
                                        std::llabs(static_cast<long long>(to.v) - from.v);
                    if (m.bToA[static_cast<std::size_t>(candidates[k])] < 0 && d < best) {
                        best = d;
                        pick = k;
                    }
                }
            }
            const int j = candidates[pick];
            // Taking the partner out of the list keeps a later record of `a` with the same text
            // from using it again.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
            m.aToB[i] = j;
            m.bToA[static_cast<std::size_t>(j)] = static_cast<int>(i);
        }
    };
    if (!def.matchedAsObjects) {
        pass([](const Record& r) { return r.key; }, false);
        return m;
    }
    const int pos = def.positionColumn;
    // The same object untouched; then the same type at the same cell (its
    // fields changed); then the same object elsewhere (moved).
    pass([](const Record& r) { return joined(r, -1); }, false);
    pass([pos](const Record& r) { return r.key + '\x1f' + r.values[static_cast<std::size_t>(pos)]; }, false);
    // Several objects can be alike in everything but the cell, so here the nearest one is taken as
    // the one that moved.
    pass([pos](const Record& r) { return joined(r, pos); }, true);
    return m;
}

// Splits the text that the map keeps as read into its sections. Blank lines are dropped, and so
// are lines before the first header, as they belong to no section.
std::vector<KeptSection> keptSections(const Map& map)
{
    std::vector<KeptSection> sections;
    const std::string& data = unknown_getData(map_getUnknown(map));
    for (std::size_t pos = 0; pos < data.size(); pos = MPR_nextLine(data, pos)) {
        std::size_t end = data.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = data.size();
        const std::string line = data.substr(pos, end - pos);
        const std::size_t open = line.find_first_not_of(" \t");
        if (open != std::string::npos && line[open] == '[') {
            // Both the bracketed part and the full header line are stored: for "  [Abc] ; note"
            // these are "[Abc]" and the line as it stands. Without a closing bracket the first one
            // runs to the end of the line.
            const std::size_t close = line.find(']', open);
            sections.push_back({line.substr(open, close == std::string::npos ? std::string::npos : close - open + 1),
                                line,
                                {}});
        } else if (!sections.empty() && !line.empty()) {
            sections.back().lines.push_back(line);
        }
    }
    return sections;
}

// Writes the header line as it was read, then the lines, with an empty line at the end to set the
// section off from the next. Blank lines that keptSections dropped do not come back.
std::string sectionText(const KeptSection& section)
{
    std::string text = section.header + "\r\n";
    for (const std::string& line : section.lines)
        text += line + "\r\n";
    return text + "\r\n";
}

std::string writtenText(const Map& map) { return MPR_writeMapTextWithoutPacks(map); }

std::map<std::string, std::vector<std::string>> writtenSections(const Map& map)
{
    return writtenSections(writtenText(map));
}

// Turns a map text into sections that can be compared regardless of line order. A header that
// occurs twice adds to the same entry, and text before the first header is ignored.
std::map<std::string, std::vector<std::string>> writtenSections(const std::string& text)
{
    std::map<std::string, std::vector<std::string>> sections;
    std::vector<std::string>* current = nullptr;
    for (std::size_t pos = 0; pos < text.size(); pos = MPR_nextLine(text, pos)) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line[0] == '[') {
            // The pointer stays valid while further sections are added, because std::map does not
            // move its elements on insertion.
            current = &sections[line];
            continue;
        }
        if (line.empty() || !current)
            continue;
        // A key made only of digits is a running number, which shifts when an entry is inserted,
        // so it is cut off: "12=ABC" becomes "ABC". A line such as "A1=ABC" keeps its key, and so
        // does one that starts with '='.
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && eq > 0 && line.find_first_not_of("0123456789") == eq)
            line.erase(0, eq + 1);
        current->push_back(std::move(line));
    }
    for (auto& [name, lines] : sections)
        std::sort(lines.begin(), lines.end());
    return sections;
}

// Combines the overlay and its data into one number, so that a single comparison covers both:
// overlay 2 with data 5 gives 2 * 256 + 5 = 517.
unsigned overlayAt(const Map& map, std::size_t cell)
{
    return static_cast<unsigned>(map_getOverlayPack(map).cells[cell]) << 8 | map_getOverlayDataPack(map).cells[cell];
}

// The cells are stored row by row with kOverlaySide cells in each, so the remainder is the first
// coordinate and the quotient the second: index kOverlaySide + 3 is "3,1".
std::string overlayCellName(std::size_t cell)
{
    return std::to_string(cell % kOverlaySide) + "," + std::to_string(cell / kOverlaySide);
}

std::optional<std::vector<TileCell>> tileCells(const Map& map)
{
    const MapPack& pack = map_getMapPack(map);
    const std::string* body = mapPack_getIsoMapPack5(pack);
    // A map without tile data gives an empty list, while data that cannot be decoded gives
    // nullopt. Callers must keep the two apart, or a damaged pack would look like a map without
    // tiles.
    if (!body)
        return std::vector<TileCell>{};
    const auto layer = tilePack_decode(*body, mapPack_getSizeWidth(pack), mapPack_getSizeHeight(pack));
    if (!layer)
        return std::nullopt;
    std::vector<TileCell> cells;
    cells.reserve(layer->tiles.size());
    // Packs the cell into one number that sorts by v and then u: u 5 and v 2 give 2 * 65536 + 5 =
    // 131077. The tile, sub tile, level and extra value go into a second number, so one comparison
    // covers them all. The tile passes through a 32-bit unsigned type first, so that a negative
    // one does not fill the upper bits with ones.
    for (const IsoTile& t : layer->tiles)
        cells.push_back({static_cast<long long>(t.cell.v) * 65536 + t.cell.u,
                         static_cast<unsigned long long>(static_cast<std::uint32_t>(t.tile)) << 24 |
                             static_cast<unsigned long long>(t.subTile) << 16 |
                             static_cast<unsigned long long>(t.level) << 8 | t.extra});
    // In cell order, the lists of two maps can be walked side by side whatever order their packs
    // were stored in.
    std::sort(cells.begin(), cells.end(), [](const TileCell& x, const TileCell& y) { return x.cell < y.cell; });
    return cells;
}

// Undoes the packing of tileCells: 131077 gives the remainder 5 and the quotient 2, so the name is
// "5,2".
std::string tileCellName(long long cell)
{
    return std::to_string(cell % 65536) + "," + std::to_string(cell / 65536);
}

} // namespace quib::diff::detail
