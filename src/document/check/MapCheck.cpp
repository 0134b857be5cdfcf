/*
 * Inspects a loaded map and lists findings: objects outside the map's rectangle, references to
 * things that are not there, and lines kept as text because a table was full or the line did not
 * read. mapCheck_findings builds one Context (map, usable rectangle, extra tag IDs) and runs the
 * section checks, which add to a Report wrapped round a result vector. The map is taken by const
 * reference, so the checks report and do not repair. Findings come out in the order of a saved
 * file, which is why the structure pass writes to reports of its own that are merged in later.
 */
#include "document/check/MapCheck.h"
#include "document/diff/MapMerge.h"

#include "document/Map.h"
#include "document/Waypoint.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/MapPack.h"
#include "document/House.h"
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
#include "document/AITriggers.h"
#include "document/VariableNames.h"

#include "core/Text.h"
#include "typedb/ObjectInfo.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace quib {

namespace {

std::string idText(std::uint32_t id)
{
    std::string s;
    text_appendHex8(s, id);
    return s;
}

// "WHAT 0ABCDEF0 does not exist", made in one string.
std::string missingID(std::string_view what, std::uint32_t id)
{
    // The 25 covers the space, the eight digits and the 15 characters of the closing words, so the
    // appends need no second allocation.
    std::string s;
    s.reserve(what.size() + 25);
    s += what;
    s += ' ';
    text_appendHex8(s, id);
    s += " does not exist";
    return s;
}

// Only exactly 1 takes the singular, so 0 gives the plural form. The result is a temporary;
// callers that pass its c_str() to text_format do so inside one expression, which keeps it alive
// long enough.
std::string plural(std::size_t n, const char* one, const char* many)
{
    return text_format("%zu %s", n, n == 1 ? one : many);
}

// An ID as the file writes it: one to eight base-16 digits and nothing else.
std::optional<std::uint32_t> parseID(std::string_view s)
{
    // Eight base-16 digits fill 32 bits exactly, so the length limit also guarantees that the cast
    // below loses nothing.
    if (s.empty() || s.size() > 8)
        return std::nullopt;
    for (const char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return static_cast<std::uint32_t>(text_toHex(s).value_or(0));
}

// The key of a kept "key=value" line.
std::string_view lineKey(std::string_view line)
{
    // The key starts out as the whole line, as a fallback for a line that has no "=" to split at.
    // The result is a view into the line and must not outlive it.
    std::string_view key = line, value;
    text_splitKeyValue(line, key, value);
    return key;
}

std::optional<std::uint32_t> lineID(std::string_view line) { return parseID(lineKey(line)); }

// A key of decimal digits only.
std::optional<long long> lineNumber(std::string_view line)
{
    const std::string_view key = lineKey(line);
    if (key.empty())
        return std::nullopt;
    // A minus sign is let through as the first character when something follows it. "-5" therefore
    // counts as a number, which lets checkWaypoints report it as out of range, while "-" alone and
    // "--5" do not.
    for (std::size_t i = 0; i < key.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(key[i])) && !(i == 0 && key[i] == '-' && key.size() > 1))
            return std::nullopt;
    return text_toLong(key);
}

std::string tableFull(int capacity, const char* noun, std::size_t lines)
{
    // With capacity 50, noun "units" and 3 lines this reads "table full (50 units); 3 more lines
    // beyond it kept as read, not in the document".
    return text_format("table full (%d %s); %s beyond it kept as read, not in the document", capacity, noun,
                       plural(lines, "more line", "more lines").c_str());
}

// Appends findings to a vector owned by the caller, which must outlive the Report. Several reports
// over different vectors let one pass feed different places in the final list.
class Report {
public:
    explicit Report(std::vector<Finding>& out) : out_(out) {}
    void add(std::string section, std::string key, std::string message)
    {
        // The defaults mean "no cell, no record, index -1"; the other two overloads fill in what
        // they know.
        out_.push_back(Finding{std::move(section), std::move(key), std::move(message), std::nullopt, std::nullopt, -1});
    }
    // A finding about the thing at a cell.
    void add(std::string section, std::string key, std::string message, Coordinate cell)
    {
        add(std::move(section), std::move(key), std::move(message));
        // back() is the finding that the call above has just appended, so nothing may be added
        // between the two statements.
        out_.back().cell = cell;
    }
    // A finding about a scripting record.
    void add(std::string section, std::string key, std::string message, RecordKind record, int index)
    {
        add(std::move(section), std::move(key), std::move(message));
        out_.back().record = record;
        out_.back().index = index;
    }

private:
    std::vector<Finding>& out_;
};

// ---- The map's rectangle --------------------------------------------------

std::string rectText(const MapRect& r) { return text_format("%d,%d,%d,%d", r.x, r.y, r.width, r.height); }

// (Made by appending: a map may have thousands of objects outside.)
std::string outsideMessage(std::string_view what, Coordinate c, const MapRect& r)
{
    std::string s = "outside the map (";
    s += what;
    s += " at cell ";
    text_appendInt(s, c.u);
    s += ',';
    text_appendInt(s, c.v);
    s += "; map is ";
    // The first three numbers are followed by a comma and the height by the closing bracket, which
    // gives for example "map is 0,0,50,40)".
    for (const int n : {r.x, r.y, r.width}) {
        text_appendInt(s, n);
        s += ',';
    }
    text_appendInt(s, r.height);
    s += ')';
    return s;
}

// The [Map] Size rectangle, or nothing (and why in `problem`) when the
// document has none that can be used.
std::optional<MapRect> sizeRect(const Map& map, std::string* problem)
{
    // Stores the reason when the caller asked for one and returns the empty result, so that each
    // failing branch is a single return. mapCheck_sizeRect passes a null problem and drops the
    // reason.
    auto fail = [&](std::string why) -> std::optional<MapRect> {
        if (problem)
            *problem = std::move(why);
        return std::nullopt;
    };
    const MapPack& p = map_getMapPack(map);
    if (!p.sizeRead)
        return fail("missing; objects are not checked against the map's size");
    MapRect r{mapPack_getSizeX(p), mapPack_getSizeY(p), mapPack_getSizeWidth(p), mapPack_getSizeHeight(p)};
    // A size line kept as text takes precedence over the four stored numbers, since it is what the
    // file really says. It may still hold a usable rectangle.
    if (p.sizeLine) {
        // A line kept as read: its numbers, when it holds four.
        std::string_view key, value;
        std::string_view line = *p.sizeLine;
        // A line without "=" is tried as a bare value.
        if (!text_splitKeyValue(line, key, value))
            value = line;
        const auto rect = mapPack_parseRect(value);
        if (!rect) {
            // The second, wider parse serves the message: it tells four numbers that are too large
            // or too small from text that is not four numbers at all.
            if (const auto numbers = mapPack_parseRectNumbers(value))
                return fail(text_format("numbers out of range (%lld,%lld,%lld,%lld; each must lie in -32768 to "
                                        "32767); objects are not checked against the map's size",
                                        (*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]));
            return fail("not four numbers; objects are not checked against the map's size");
        }
        r = MapRect{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]};
    }
    // Checked last, so that it covers both sources of the rectangle. A zero or negative side would
    // put nearly all objects outside and flood the list, so one finding about the size stands in
    // for them.
    if (r.width <= 0 || r.height <= 0)
        return fail(text_format("empty rectangle %s; objects are not checked against it", rectText(r).c_str()));
    return r;
}

// The rectangle objects are checked against; nullopt (with a finding) when
// the document has no usable Size.
std::optional<MapRect> checkMapSize(const Map& map, Report& report)
{
    std::string problem;
    // The result is empty exactly when problem has been filled, so the finding below has a text in
    // each case.
    const std::optional<MapRect> r = sizeRect(map, &problem);
    if (!r)
        report.add("Map", "Size", problem);
    return r;
}

// ---- Tags -----------------------------------------------------------------

// Tag IDs of [Tags] lines that the trigger table keeps as read (a second tag
// of a trigger): they exist in the file, so objects may name them.
std::unordered_set<std::uint32_t> keptTagIDs(const Triggers& t)
{
    // An ID of 0 is left out, and so are lines whose key is not an ID. The set is built once for
    // the whole run and shared through Context, so that looking up an object's tag does not scan
    // the kept lines again.
    std::unordered_set<std::uint32_t> out;
    for (const std::string& line : t.keptTags.lines)
        if (const auto id = lineID(line); id && *id != 0)
            out.insert(*id);
    return out;
}

// What the object checks share during one run. It refers to the map and does not copy it. An empty
// rect turns off the position checks and leaves the tag checks working.
struct Context {
    const Map& map;
    std::optional<MapRect> rect;
    std::unordered_set<std::uint32_t> extraTags;
};

bool triggerInUse(const Triggers& t, std::int32_t index)
{
    // The range test comes first because the index may be a marker such as kTriggerNone or -1 and
    // not a slot.
    return index >= 0 && index < kTriggerCapacity && trigger_isActive(t, index);
}

// An object's tag: the text kept because it named no tag, or the trigger
// index it resolved to.
std::optional<std::string> objectTagProblem(const Context& c, const std::string& keptTag, std::int32_t trigger)
{
    // Kept text wins over the trigger index: while it is there, the tag was not resolved, and the
    // index is not looked at. The text is accepted if it reads as an ID that a kept [Tags] line
    // defines.
    if (!keptTag.empty()) {
        if (const auto id = parseID(keptTag); id && c.extraTags.count(*id))
            return std::nullopt;
        return "tag " + keptTag + " does not exist";
    }
    // Both values stand for an object without a tag, which is no problem.
    if (trigger == kTriggerNone || trigger == -1)
        return std::nullopt;
    if (!triggerInUse(map_getTriggers(c.map), trigger))
        return std::string("its tag names no trigger in use");
    return std::nullopt;
}

void checkObject(const Context& c, Report& report, const std::string& section, const std::string& key,
                 const std::string& typeName, Coordinate pos, const std::string& keptTag, std::int32_t trigger)
{
    // The two tests are independent, so one object can give two findings under the same key, both
    // carrying its cell.
    if (c.rect && !mapCheck_insideMap(pos, *c.rect))
        report.add(section, key, outsideMessage(typeName, pos, *c.rect), pos);
    if (const auto problem = objectTagProblem(c, keptTag, trigger))
        report.add(section, key, *problem, pos);
}

// Lines beyond a full object table: kept with the next running numbers.
void checkObjectKept(Report& report, const char* section, const std::vector<ObjectKeptLine>& kept, long firstNumber,
                     int capacity, const char* noun)
{
    std::size_t n = 0;
    // Counts the lines that are renumbered on writing and were understood. The others are reported
    // by checkObjectsNotUnderstood, and counting them here would list them twice.
    for (const ObjectKeptLine& k : kept)
        n += k.renumber && !k.notUnderstood ? 1 : 0;
    if (n > 0)
        report.add(section, std::to_string(firstNumber), tableFull(capacity, noun, n));
}

// Kept lines of a table whose slots are all in use: those with a number for
// a key are the ones the table had no room for.
void checkKeptWhenFull(Report& report, const char* section, const KeptLines& kept, bool full, int capacity,
                       const char* noun)
{
    // While the table has a free slot, a kept line was kept for some other reason, so calling it
    // an overflow would be wrong.
    if (!full)
        return;
    std::size_t n = 0;
    std::string first;
    // Lines whose key is not a number are passed over: they would have been kept even with room to
    // spare. The first numbered line supplies the key of the single finding, and n its line count.
    for (const std::string& line : kept.lines)
        if (lineNumber(line)) {
            if (n++ == 0)
                first = std::string(lineKey(line));
        }
    if (n > 0)
        report.add(section, first, tableFull(capacity, noun, n));
}

// Object lines that did not match their pattern as far as the cell: one
// finding each, under the number the line is written with.
template <class Table>
void checkObjectsNotUnderstood(Report& report, const char* section, const Table& table, long first,
                               bool (*include)(const RecordOf<Table>&))
{
    // The walk supplies the numbers, starting at first and using include to choose the records
    // that take part. The callback for records is empty because checkObject has dealt with those;
    // the one for kept lines reports those marked as not understood.
    objectLine_forEachLine(
        table, first, include, [](const auto&, long) {},
        [&](const ObjectKeptLine& k, long number) {
            if (k.notUnderstood)
                report.add(section, std::to_string(number), "line not understood, kept as written");
        });
}

bool anyObject(const auto&) { return true; }
// Buildings with base 2 exist only as base nodes and have no [Structures] line, so they must not
// take up a number in the walk.
bool placedStructure(const Structure& b) { return b.base != 2; }

// ---- Sections -------------------------------------------------------------

void checkVariables(const Map& map, Report& report)
{
    const VariableNames& v = map_getVariableNames(map);
    // A kept line whose key is not a number gives no finding here, even when the table is full.
    checkKeptWhenFull(report, "VariableNames", v.kept, variablename_getFree(v) == kVariableNameNone,
                      kVariableNameCapacity, "variables");
}

void checkHouses(const Map& map, Report& report)
{
    const Houses& h = map_getHouses(map);
    // One finding per extra house, with the house's name as the key.
    for (int k = 0; k < house_numExtra(h); ++k)
        report.add("Houses", house_getExtraName(h, k),
                   "beyond the " + std::to_string(kHouseSlots) +
                       " houses the editor holds; kept as read, nothing can be given to it");
}

void checkWaypoints(const Map& map, Report& report)
{
    const Waypoints& w = map_getWaypoints(map);
    // The walk starts at -1 so that waypoint 0 is included. The indices it returns are in use, so
    // they can index records directly.
    for (int i = waypoint_nextActive(w, -1); i != kWaypointNone; i = waypoint_nextActive(w, i)) {
        const Waypoint& r = w.records[static_cast<std::size_t>(i)];
        // The same condition as in waypoint_write, so the finding appears when the earlier lines
        // will really be written. With two replaced lines the message says "given 3 times", the
        // extra one being the line that placed the waypoint.
        if (r.replacedNumber == i && !r.replacedLines.empty())
            report.add("Waypoints", std::to_string(i),
                       text_format("given %zu times; the earlier lines are kept as read, the last one places "
                                   "the waypoint",
                                   r.replacedLines.size() + 1));
    }
    // Kept lines are reported here when their key is a number outside the table, such as 702 or
    // -1. A key that is not a number is left without a finding.
    for (const std::string& line : w.kept.lines)
        if (const auto n = lineNumber(line); n && (*n < 0 || *n >= kWaypointCapacity))
            report.add("Waypoints", std::string(lineKey(line)),
                       text_format("not a waypoint number (0 to %d); kept as read, not on the map",
                                   kWaypointCapacity - 1));
}

void checkCelltags(const Context& c, Report& report)
{
    const Celltags& t = map_getCelltags(c.map);
    const Triggers& triggers = map_getTriggers(c.map);
    for (int i = celltag_nextActive(t, -1); i != kCelltagNone; i = celltag_nextActive(t, i)) {
        const Coordinate pos = celltag_getPos(t, i);
        // The key is the cell number, as on the tag's line in the file, and not the slot index.
        const std::string key = std::to_string(coordinate_toCellNumber(pos));
        if (c.rect && !mapCheck_insideMap(pos, *c.rect))
            report.add("CellTags", key, outsideMessage("cell tag", pos, *c.rect), pos);
        // An unresolved tag still holds the ID it was read with. That ID is fine if a kept [Tags]
        // line defines it, because the tag then exists in the file although the trigger table has
        // no record of it.
        if (celltag_hasUnresolvedTag(t, i)) {
            const std::uint32_t id = celltag_getUnresolvedTagID(t, i);
            if (!c.extraTags.count(id))
                report.add("CellTags", key, missingID("tag", id), pos);
        } else if (!triggerInUse(triggers, celltag_getTag(t, i))) {
            report.add("CellTags", key, "attaches no tag", pos);
        }
    }
    checkKeptWhenFull(report, "CellTags", t.kept, celltag_getFree(t) == kCelltagNone, kCelltagCapacity,
                      "cell tags");
}

void checkTerrain(const Context& c, Report& report)
{
    const Terrain& t = map_getTerrain(c.map);
    for (int i = terrain_nextActive(t, -1); i != kTerrainNone; i = terrain_nextActive(t, i)) {
        const Coordinate pos = terrain_getPos(t, i);
        // Terrain objects are tested for position alone; there is no tag to look up here. The type
        // database turns the stored type into the name used in the message.
        if (c.rect && !mapCheck_insideMap(pos, *c.rect))
            report.add("Terrain", std::to_string(coordinate_toCellNumber(pos)),
                       outsideMessage(terrain_getName(map_getTypes(c.map), t, i), pos, *c.rect), pos);
    }
    checkKeptWhenFull(report, "Terrain", t.kept, terrain_getFree(t) == kTerrainNone, kTerrainCapacity,
                      "terrain objects");
}

// Units, infantry and aircraft: each object, the lines kept beyond the
// table, and the lines not understood, in one shape.
template <class Table, int Capacity>
void checkMobile(const Context& c, Report& report, const Table& t, const char* section, const char* what,
                 std::int16_t (*isActive)(const Table&, int),
                 std::string (*typeName)(const TypeDatabase&, const Table&, int),
                 Coordinate (*pos)(const Table&, int), std::string (*keptTag)(const Table&, int),
                 std::int32_t (*trigger)(const Table&, int))
{
    // Counts the records in use and not the slots: with slots 0 and 2 in use, the object in slot 2
    // is reported under key 1. After the loop it is the number that follows the last object, which
    // checkObjectKept uses as its first.
    long number = 0;
    for (int i = 0; i < Capacity; ++i)
        if (isActive(t, i))
            checkObject(c, report, section, std::to_string(number++), typeName(map_getTypes(c.map), t, i), pos(t, i),
                        keptTag(t, i), trigger(t, i));
    checkObjectKept(report, section, t.kept, number, Capacity, what);
    // anyObject is a template, so it is instantiated for the table's record type here to give a
    // plain function pointer that accepts each record.
    checkObjectsNotUnderstood(report, section, t, 0, anyObject<typename decltype(t.records)::value_type>);
}

void checkUnits(const Context& c, Report& report)
{
    checkMobile<Units, kUnitCapacity>(c, report, map_getUnits(c.map), "Units", "units", unit_isActive,
                                      unit_getTypeShortName, unit_getPos, unit_getKeptTag, unit_getTrigger);
}

void checkInfantry(const Context& c, Report& report)
{
    checkMobile<Infantry, kInfantryCapacity>(c, report, map_getInfantry(c.map), "Infantry", "infantry",
                                             infantry_isActive, infantry_getTypeShortName, infantry_getPos,
                                             infantry_getKeptTag, infantry_getTrigger);
}

void checkAircraft(const Context& c, Report& report)
{
    checkMobile<Aircrafts, kAircraftCapacity>(c, report, map_getAircrafts(c.map), "Aircraft", "aircraft",
                                              aircraft_isActive, aircraft_getTypeShortName, aircraft_getPos,
                                              aircraft_getKeptTag, aircraft_getTrigger);
}

// Placed buildings under their [Structures] number; buildings that exist
// only as base nodes under their house's section and node number.
void checkStructures(const Context& c, Report& nodeReport, Report& report)
{
    const Structures& s = map_getStructures(c.map);
    const Houses& houses = map_getHouses(c.map);
    // Must agree with the start value passed to checkObjectsNotUnderstood below, or the two kinds
    // of finding would use different numbering for one section.
    long number = 1000001;
    for (int i = 0; i < kStructureCapacity; ++i) {
        if (!structure_isActive(s, i))
            continue;
        const std::string type = structure_getTypeShortName(map_getTypes(c.map), s, i);
        const Coordinate pos = structure_getPos(s, i);
        // Base-only nodes leave the loop early without taking a number, which matches the filter
        // in placedStructure. They are tested for position but not for a tag.
        if (structure_getBase(s, i) == 2) {
            const std::int32_t order = s.records[static_cast<std::size_t>(i)].nodeOrder;
            // Node numbers are written with at least three digits, so order 7 gives "007". An
            // order outside the range has no number to show and falls back to the word "node".
            const std::string key =
                order >= 0 && order < kBaseNodeNumbers ? text_format("%.3d", order) : std::string("node");
            if (c.rect && !mapCheck_insideMap(pos, *c.rect))
                nodeReport.add(house_getName(houses, structure_getOwner(s, i)), key,
                           "base node " + outsideMessage(type, pos, *c.rect), pos);
            continue;
        }
        checkObject(c, report, "Structures", std::to_string(number++), type, pos, structure_getKeptTag(s, i),
                    structure_getTrigger(s, i));
    }
    checkObjectKept(report, "Structures", s.kept, number, kStructureCapacity, "structures");
    checkObjectsNotUnderstood(report, "Structures", s, 1000001, placedStructure);
}

void checkTubes(const Map& map, Report& report)
{
    const Tubes& t = map_getTubes(map);
    int number = 0;
    // The number advances together with the slot, for tunnels without a finding too, so it stays
    // the tunnel's position among those in use.
    for (int i = tube_nextActive(t, -1); i != kTubeNone; i = tube_nextActive(t, i), ++number)
        if (!t.records[static_cast<std::size_t>(i)].keptTail.empty())
            report.add("Tubes", std::to_string(number),
                       text_format("more than %d steps or a step that does not read; the rest is kept as read",
                                   kTubeSteps));
    checkKeptWhenFull(report, "Tubes", t.kept, tube_getFree(t) == kTubeNone, kTubeCapacity, "tunnels");
}

// ---- Team types, script types, task forces ---------------------------------

// The records in use of one of the three tables, in index order, with the
// numbers of their lines in the list section as written.
struct ListEntry {
    int index = 0;
    std::uint32_t id = 0;
    int number = 0;
};

template <class Table>
std::vector<ListEntry> listEntries(const Table& t, int capacity, std::int16_t (*isActive)(const Table&, int),
                                   std::uint32_t (*getID)(const Table&, int))
{
    // Records are gathered first with number 0; the numbers can be worked out only once the
    // positions among the records in use are known.
    std::vector<ListEntry> out;
    for (int i = 0; i < capacity; ++i)
        if (isActive(t, i))
            out.push_back(ListEntry{i, getID(t, i), 0});
    // Kept list lines stand among the records and take up numbers.
    const std::vector<int>& before = t.listKept.before;
    std::size_t k = 0;
    for (std::size_t p = 0; p < out.size(); ++p) {
        // before[k] says how many records stand ahead of kept line k, and the single forward pass
        // relies on these values not decreasing. With before = {0, 2} and three records, the
        // records get 1, 2 and 4, and the kept lines stand at 0 and 3.
        while (k < before.size() && before[k] <= static_cast<int>(p))
            ++k;
        out[p].number = static_cast<int>(p + k);
    }
    return out;
}

// Describes one of the three list tables in a common form, so that checkList needs no knowledge of
// the record types. kept points into the map's own table, so the description must not outlive the
// map.
struct ListTable {
    const char* section;
    const char* noun;   // "team type"
    const char* nouns;  // "team types"
    RecordKind record;
    int capacity;
    bool full;
    const KeptListLines* kept;
    std::vector<ListEntry> entries;
};

void checkList(const ListTable& table, const std::vector<const ListTable*>& others, Report& report)
{
    std::unordered_map<std::uint32_t, int> first; // ID -> number of its first line
    for (const ListEntry& e : table.entries) {
        // emplace does not replace an existing entry, so first keeps the number of the earliest
        // line, and a repeat is told by inserted being false.
        const auto [it, inserted] = first.emplace(e.id, e.number);
        if (!inserted)
            report.add(table.section, std::to_string(e.number),
                       text_format("ID %s listed again (first at %d); its section fills only the first",
                                   idText(e.id).c_str(), it->second),
                       table.record, e.index);
    }
    // The three tables share the names of the ID sections.
    for (const ListTable* other : others) {
        std::unordered_set<std::uint32_t> ids;
        for (const ListEntry& e : other->entries)
            ids.insert(e.id);
        for (const ListEntry& e : table.entries)
            if (ids.count(e.id) && first[e.id] == e.number)
                report.add(table.section, std::to_string(e.number),
                           text_format("ID %s is also a %s's ID; they share the section [%s]", idText(e.id).c_str(),
                                       other->noun, idText(e.id).c_str()),
                           table.record, e.index);
    }
    if (table.full) {
        std::size_t n = 0;
        int firstNumber = 0;
        // Kept lines are counted when teamtype_listLineID finds an ID in them. The line number is
        // the records ahead of the line plus the kept lines ahead of it: with before = {0, 2}, the
        // second kept line is number 2 + 1 = 3.
        for (std::size_t j = 0; j < table.kept->lines.lines.size(); ++j)
            if (teamtype_listLineID(table.kept->lines.lines[j]))
                if (n++ == 0)
                    firstNumber = table.kept->before[j] + static_cast<int>(j);
        if (n > 0)
            report.add(table.section, std::to_string(firstNumber), tableFull(table.capacity, table.nouns, n));
    }
}

// Lines beyond a script type's or task force's 50: kept lines whose key is a
// number, once the record's lines are full.
void checkLineOverflow(Report& report, std::uint32_t id, int numLines, int capacity, const KeptLines& kept,
                       RecordKind record, int index)
{
    // Below the capacity there was still room, so kept lines with a number for a key are not an
    // overflow.
    if (numLines < capacity)
        return;
    std::size_t n = 0;
    std::string first;
    for (const std::string& line : kept.lines)
        if (lineNumber(line))
            if (n++ == 0)
                first = std::string(lineKey(line));
    if (n > 0)
        report.add(idText(id), first,
                   text_format("more than %d lines; %s kept as read, not editable", capacity,
                               plural(n, "line", "lines").c_str()),
                   record, index);
}

void checkTeams(const Map& map, Report& report)
{
    const Teamtypes& teams = map_getTeamtypes(map);
    const Scripttypes& scripts = map_getScripttypes(map);
    const Taskforces& forces = map_getTaskforces(map);
    const Waypoints& waypoints = map_getWaypoints(map);

    // The three descriptions are built before the first check because the later checkList calls
    // take pointers to the earlier ones. All three are locals that live to the end of the
    // function.
    ListTable s{"ScriptTypes", "script type", "script types", RecordKind::Scripttype, kScripttypeCapacity,
                scripttype_getFree(scripts) == kScripttypeNone, &scripts.listKept,
                listEntries(scripts, kScripttypeCapacity, scripttype_isActive, scripttype_getID)};
    ListTable f{"TaskForces", "task force", "task forces", RecordKind::Taskforce, kTaskforceCapacity,
                taskforce_getFree(forces) == kTaskforceNone, &forces.listKept,
                listEntries(forces, kTaskforceCapacity, taskforce_isActive, taskforce_getID)};
    ListTable t{"TeamTypes", "team type", "team types", RecordKind::Teamtype, kTeamtypeCapacity,
                teamtype_getFree(teams) == kTeamtypeNone, &teams.listKept,
                listEntries(teams, kTeamtypeCapacity, teamtype_isActive, teamtype_getID)};

    // Sections in the order written: script types, task forces, team types;
    // an ID shared between tables is reported under the later one.
    checkList(s, {}, report);
    for (const ListEntry& e : s.entries)
        checkLineOverflow(report, e.id, scripttype_getNumLines(scripts, e.index), kScriptLineCapacity,
                          scripts.records[static_cast<std::size_t>(e.index)].kept, RecordKind::Scripttype, e.index);
    checkList(f, {&s}, report);
    for (const ListEntry& e : f.entries) {
        const Taskforce& r = forces.records[static_cast<std::size_t>(e.index)];
        // A line without a unit type builds nothing the map maker chose.
        for (int i = 0; i < taskforce_getNumLines(forces, e.index) && static_cast<std::size_t>(i) < r.lines.size(); ++i) {
            const TaskforceLine& l = r.lines[static_cast<std::size_t>(i)];
            // Covers a line kept as raw text and a line whose type name is present but empty. A
            // line without a key of its own is reported under its index.
            if (l.valueText || (l.typeName && l.typeName->empty()))
                report.add(idText(e.id), l.key.empty() ? std::to_string(i) : l.key, "names no unit type; kept as read",
                           RecordKind::Taskforce, e.index);
        }
        checkLineOverflow(report, e.id, taskforce_getNumLines(forces, e.index), kTaskforceLineCapacity, r.kept,
                          RecordKind::Taskforce, e.index);
    }
    checkList(t, {&s, &f}, report);

    std::unordered_map<int, TeamtypeUnresolvedRef> unresolved;
    for (const TeamtypeUnresolvedRef& u : teamtype_getUnresolvedRefs(map))
        unresolved.emplace(u.team, u);
    for (const ListEntry& e : t.entries) {
        const std::string section = idText(e.id);
        const std::string waypointText = teamtype_getWaypointText(teams, e.index);
        const int waypoint = teamtype_getWaypoint(teams, e.index);
        // Kept text means that the value did not read as a letter code, so the number is not
        // consulted in that case. Otherwise a negative number means no waypoint and gives no
        // finding.
        if (!waypointText.empty())
            report.add(section, "Waypoint", "\"" + waypointText + "\" is not a waypoint letter code",
                       RecordKind::Teamtype, e.index);
        else if (waypoint >= 0 && !waypoint_isActive(waypoints, waypoint))
            report.add(section, "Waypoint",
                       text_format("waypoint %s (%d) is not in [Waypoints]", waypoint_toLetterCode(waypoint).c_str(),
                                   waypoint),
                       RecordKind::Teamtype, e.index);
        const auto u = unresolved.find(e.index);
        if (u == unresolved.end())
            continue;
        // Script and task force are tested separately, so one team can give both findings. An ID
        // of 0 means there is no number to quote, and the message says that nothing is named.
        if (u->second.script)
            report.add(section, "Script",
                       u->second.scriptID ? missingID("script type", u->second.scriptID)
                                          : std::string("names no script type"),
                       RecordKind::Teamtype, e.index);
        if (u->second.taskforce)
            report.add(section, "TaskForce",
                       u->second.taskforceID ? missingID("task force", u->second.taskforceID)
                                             : std::string("names no task force"),
                       RecordKind::Teamtype, e.index);
    }
}

// ---- Triggers --------------------------------------------------------------

// True when the action's waypoint field names a waypoint that the action
// uses: the type database labels the action's waypoint parameter; for an
// action type it does not list, when the field names a waypoint other than
// A, the value files carry where the action has no waypoint.
bool actionUsesWaypoint(const TypeDatabase& db, std::int32_t type, std::int32_t waypoint)
{
    // A negative number names no waypoint, whatever the action type.
    if (waypoint < 0)
        return false;
    const int index = objectInfo_getIDdTriggerAction(db, type);
    // The type may be unknown to the database. Waypoint 0 (letter A) then counts as unused, so a
    // real use of A by such an action goes unreported, in exchange for no false findings on unused
    // fields.
    if (index < 0 || index >= objectInfo_numTriggerActions(db))
        return waypoint != 0;
    std::string caption = objectInfo_getTriggerActionParam(db, index, 7);
    for (char& ch : caption)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The caption was put in lower case above, so "Unused" and "NONE" are recognised as well.
    return !caption.empty() && caption != "unused" && caption != "none";
}

std::string actionName(const TypeDatabase& db, std::int32_t type)
{
    const int index = objectInfo_getIDdTriggerAction(db, type);
    // A type that the database does not list is shown by its number alone.
    if (index >= 0 && index < objectInfo_numTriggerActions(db))
        return text_format("type %d, %s", type, objectInfo_getTriggerActionName(db, index).c_str());
    return text_format("type %d", type);
}

const std::string* keptField(const Trigger& r, std::uint8_t field)
{
    // Returns the first text kept for the field, or null if there is none. The pointer leads into
    // the trigger's own list and holds as long as that list is not changed.
    for (const TriggerText& k : r.kept)
        if (k.field == field)
            return &k.text;
    return nullptr;
}

// Kept lines of [Events] or [Actions]: a second line of a trigger, or a line
// whose ID names no trigger.
void checkKeptListLines(const Triggers& t, const KeptLines& kept, const char* section, Report& report)
{
    for (const std::string& line : kept.lines) {
        const auto id = lineID(line);
        // A kept line whose key is not an ID gives no finding, since there would be no ID to
        // report it under.
        if (!id)
            continue;
        if (trigger_getIDd(t, *id) != kTriggerNone)
            report.add(section, idText(*id), "second line for this trigger; kept as read, not used by the editor");
        else
            report.add(section, idText(*id), "no trigger has this ID");
    }
}

void checkTriggers(const Map& map, Report& report)
{
    const Triggers& t = map_getTriggers(map);
    const Waypoints& waypoints = map_getWaypoints(map);
    // Taken once and used for both [Triggers] and [Tags]: kept lines count as overflow only if the
    // trigger table has no free slot.
    const bool full = trigger_getFree(t) == kTriggerNone;

    // [Triggers]
    for (const TriggerUnresolvedLink& l : trigger_getUnresolvedLinks(t))
        report.add("Triggers", idText(trigger_getID(t, l.trigger)), "linked trigger " + l.text + " does not exist",
                   RecordKind::Trigger, l.trigger);
    // Also bounded by the size of records, because the slots are read directly here and the vector
    // can be shorter than the capacity.
    for (std::int32_t i = 0; i < kTriggerCapacity && static_cast<std::size_t>(i) < t.records.size(); ++i) {
        const Trigger& r = t.records[static_cast<std::size_t>(i)];
        // The flag test restricts this to triggers that had a [Triggers] line. One known only from
        // other sections would otherwise be reported as a line with too few fields.
        if (r.active && (r.lines & kTriggerLineTriggers) && r.triggersFields < kTriggerLineFields)
            report.add("Triggers", idText(r.id),
                       text_format("%d of the %d fields; the others read as their defaults, the line is kept as "
                                   "short",
                                   r.triggersFields, kTriggerLineFields),
                       RecordKind::Trigger, i);
    }
    std::size_t beyond = 0;
    std::string firstBeyond;
    for (const std::string& line : t.keptTriggers.lines) {
        const auto id = lineID(line);
        if (!id)
            continue;
        // An ID the table already holds is a repeat, whether or not the table is full. The
        // remaining lines count as overflow, and && stops beyond from advancing while slots are
        // free. Overflow gives a single finding under the first such ID.
        if (trigger_getIDd(t, *id) != kTriggerNone)
            report.add("Triggers", idText(*id), "ID given to more than one trigger; the later line is kept as read");
        else if (full && beyond++ == 0)
            firstBeyond = idText(*id);
    }
    if (beyond > 0)
        report.add("Triggers", firstBeyond, tableFull(kTriggerCapacity, "triggers", beyond));

    // [Events]
    for (std::int32_t i = 0; i < kTriggerCapacity; ++i)
        if (trigger_isActive(t, i) && trigger_getEventCount(t, i) >= kTriggerMaxEvents &&
            keptField(t.records[static_cast<std::size_t>(i)], kTriggerFieldEventsTail))
            report.add("Events", idText(trigger_getID(t, i)),
                       text_format("more than %d events; the rest are kept as read", kTriggerMaxEvents),
                       RecordKind::Trigger, i);
    checkKeptListLines(t, t.keptEvents, "Events", report);

    // [Actions]
    std::map<std::pair<std::int32_t, std::int32_t>, const TriggerActionRef*> refs;
    // Held in a named variable because refs stores pointers to its elements; it must stay alive
    // and unchanged while refs is in use.
    const std::vector<TriggerActionRef> actionRefs = trigger_getActionRefs(map);
    for (const TriggerActionRef& r : actionRefs)
        if (!r.resolved)
            refs.emplace(std::make_pair(r.trigger, r.position), &r);
    for (std::int32_t i = 0; i < kTriggerCapacity; ++i) {
        if (!trigger_isActive(t, i))
            continue;
        const std::string key = idText(trigger_getID(t, i));
        const std::int32_t count = trigger_getActionCount(t, i);
        for (std::int32_t p = 0; p < count; ++p) {
            const std::int32_t type = trigger_getActionType(t, i, p);
            if (const auto r = refs.find({i, p}); r != refs.end()) {
                const TriggerActionRef& ref = *r->second;
                const char* what = ref.kind == TriggerRef::Teamtype ? "team type" : "trigger";
                // Positions are counted from 0 inside and shown from 1, so p = 0 is reported as
                // "action 1". A reference that read as an ID is quoted as the ID; otherwise the
                // original text is shown.
                report.add("Actions", key,
                           ref.id ? text_format("action %d (%s) names %s %s, which does not exist", p + 1,
                                                actionName(map_getTypes(map), type).c_str(), what, idText(*ref.id).c_str())
                                  : text_format("action %d (%s) names no %s (\"%s\")", p + 1,
                                                actionName(map_getTypes(map), type).c_str(), what, ref.text.c_str()),
                           RecordKind::Trigger, i);
            }
            const std::int32_t waypoint = trigger_getActionWaypoint(t, i, p);
            // waypoint_isActive gives 0 for a number outside the table as well, so a code beyond
            // the last waypoint is reported in the same way as an unused one.
            if (actionUsesWaypoint(map_getTypes(map), type, waypoint) && !waypoint_isActive(waypoints, waypoint))
                report.add("Actions", key,
                           text_format("action %d (%s) uses waypoint %s (%d), which is not in [Waypoints]", p + 1,
                                       actionName(map_getTypes(map), type).c_str(), waypoint_toLetterCode(waypoint).c_str(), waypoint),
                           RecordKind::Trigger, i);
        }
        if (count >= kTriggerMaxActions && keptField(t.records[static_cast<std::size_t>(i)], kTriggerFieldActionsTail))
            report.add("Actions", key,
                       text_format("more than %d actions; the rest are kept as read", kTriggerMaxActions),
                       RecordKind::Trigger, i);
    }
    checkKeptListLines(t, t.keptActions, "Actions", report);

    // [Tags]: a tag whose trigger has no [Triggers] line names nothing.
    for (std::int32_t i = 0; i < kTriggerCapacity; ++i) {
        if (!trigger_isActive(t, i))
            continue;
        const Trigger& r = t.records[static_cast<std::size_t>(i)];
        // The trigger record exists because another section mentioned its ID. A tagID of 0 means
        // that it has no tag, and then there is nothing to report here.
        if (!(r.lines & kTriggerLineTriggers) && r.tagID != 0)
            report.add("Tags", idText(r.tagID), missingID("trigger", r.id), RecordKind::Trigger, i);
    }
    // The counter is shared with the [Triggers] part and has to start from zero again. firstBeyond
    // needs no reset, because the first counted line overwrites it.
    beyond = 0;
    for (const std::string& line : t.keptTags.lines) {
        const auto id = lineID(line);
        if (!id || *id == 0)
            continue;
        // A repeated tag ID is settled first, so such a line gets one finding and its trigger
        // field is not examined.
        if (trigger_getTagIDd(t, *id) != kTriggerNone) {
            report.add("Tags", idText(*id), "tag ID given to more than one tag; the later line is kept as read");
            continue;
        }
        // A second tag of a trigger is kept too; the game allows it.
        std::string_view key, value;
        text_splitKeyValue(line, key, value);
        const auto fields = text_splitCommas(value);
        // The trigger is the third field. The size test must come before fields[2] is read, here
        // and again when the message is chosen.
        if (fields.size() < 3 || !text_parseID(fields[2])) {
            report.add("Tags", idText(*id),
                       fields.size() < 3 ? std::string("names no trigger; kept as read")
                                         : "trigger \"" + std::string(fields[2]) +
                                               "\" is not spelled as an ID (eight digits 0-9, A-F); kept as read");
            continue;
        }
        const auto triggerID = fields.size() >= 3 ? parseID(fields[2]) : std::nullopt;
        // If the trigger is in the table, the line is an ordinary second tag and passes without a
        // finding. It counts as overflow when the table is full and its trigger is not in it.
        if (full && triggerID && trigger_getIDd(t, *triggerID) == kTriggerNone && beyond++ == 0)
            firstBeyond = idText(*id);
    }
    if (beyond > 0)
        report.add("Tags", firstBeyond, tableFull(kTriggerCapacity, "triggers", beyond));
}

// Kept here beside the check that reads the same fields.
int waypointReferences(const Map& map, int waypoint)
{
    // Counts uses and not users: a trigger with two actions that name the waypoint adds 2, a team
    // adds 1. Because actionUsesWaypoint decides here too, an action counted here is one that
    // checkTriggers would test.
    int n = 0;
    const Triggers& t = map_getTriggers(map);
    for (std::int32_t i = 0; i < kTriggerCapacity; ++i) {
        if (!trigger_isActive(t, i))
            continue;
        for (std::int32_t p = 0, count = trigger_getActionCount(t, i); p < count; ++p)
            if (trigger_getActionWaypoint(t, i, p) == waypoint &&
                actionUsesWaypoint(map_getTypes(map), trigger_getActionType(t, i, p), waypoint))
                ++n;
    }
    const Teamtypes& teams = map_getTeamtypes(map);
    for (std::int32_t i = 0; i < kTeamtypeCapacity; ++i)
        if (teamtype_isActive(teams, i) && teamtype_getWaypointText(teams, i).empty() &&
            teamtype_getWaypoint(teams, i) == waypoint)
            ++n;
    return n;
}

void checkAITriggers(const Map& map, Report& report)
{
    const AITriggers& a = map_getAITriggers(map);
    // The emptiness test also protects the call to front() below. All kept type lines are counted,
    // whatever their key looks like.
    if (aiTrigger_getFree(a) == kAITriggerNone && !a.keptTypes.lines.empty())
        report.add("AITriggerTypes", std::string(lineKey(a.keptTypes.lines.front())),
                   tableFull(kAITriggerCapacity, "AI trigger types", a.keptTypes.lines.size()));
}

// Overlay packs that did not decode cleanly and are kept as read.
void checkKeptPacks(const Map& map, Report& report)
{
    const std::pair<const char*, const KeptPackText*> packs[] = {
        {"OverlayPack", overlayPack_getKeptText(map_getOverlayPack(map))},
        {"OverlayDataPack", overlayDataPack_getKeptText(map_getOverlayDataPack(map))},
    };
    for (const auto& [section, kept] : packs)
        if (kept && !kept->problem.empty())
            report.add(section, "pack",
                       "does not decode cleanly (" + kept->problem +
                           "); kept as read and saved unchanged while the layer is not edited");
}

} // namespace

std::vector<Finding> mapCheck_findings(const Map& map)
{
    std::vector<Finding> out;
    // The conflicts a merge listed, until the map maker removes the section
    // (kept sections come first in a saved file).
    Report report(out);
    // These go in ahead of the other checks, straight into the result.
    for (const auto& [key, text] : merge_conflictLines(map))
        report.add(kMergeConflictSection, key, "merge conflict: " + text);
    checkVariables(map, report);
    checkHouses(map, report);

    // The findings follow the order of a saved file: house sections (base
    // nodes), [Map], the places and objects, [Structures], then scripting.
    std::vector<Finding> sizeFindings, nodeFindings, structureFindings;
    Report sizeReport(sizeFindings), nodeReport(nodeFindings), structureReport(structureFindings);
    // Building the Context runs checkMapSize, which may add the size finding. It has to come
    // before the checks that read c.rect.
    const Context c{map, checkMapSize(map, sizeReport), keptTagIDs(map_getTriggers(map))};
    checkStructures(c, nodeReport, structureReport);
    out.insert(out.end(), nodeFindings.begin(), nodeFindings.end());
    out.insert(out.end(), sizeFindings.begin(), sizeFindings.end());
    checkWaypoints(map, report);
    checkCelltags(c, report);
    checkTerrain(c, report);
    checkUnits(c, report);
    checkInfantry(c, report);
    checkAircraft(c, report);
    out.insert(out.end(), structureFindings.begin(), structureFindings.end());
    checkKeptPacks(map, report);
    checkTubes(map, report);
    checkTeams(map, report);
    checkTriggers(map, report);
    checkAITriggers(map, report);
    return out;
}

std::optional<MapRect> mapCheck_sizeRect(const Map& map) { return sizeRect(map, nullptr); }

bool mapCheck_insideMap(Coordinate c, const MapRect& r)
{
    // Cells lie on diagonals of the rectangle, so column and row are compared at twice their
    // value, which avoids halves. Both limits are inclusive. For the rectangle 0,0,50,40, cell
    // (25,25) gives 50 and 0 and is inside, on the upper edge; cell (24,25) gives 49 and -1 and is
    // outside. The long long arithmetic keeps the sums and doubled limits from overflowing.
    const long long col2 = static_cast<long long>(c.u) - c.v + r.width;
    const long long row2 = static_cast<long long>(c.u) + c.v - r.width;
    return col2 >= 2LL * r.x && col2 <= 2LL * (r.x + r.width) && row2 >= 2LL * r.y &&
           row2 <= 2LL * (r.y + r.height);
}

int mapCheck_waypointReferences(const Map& map, int waypoint) { return waypointReferences(map, waypoint); }

std::string mapCheck_formatFinding(const Finding& f)
{
    std::string s;
    // The 5 is the punctuation: the opening bracket, "] " and ": ". A result looks like "[Units]
    // 3: line not understood, kept as written".
    s.reserve(f.section.size() + f.key.size() + f.message.size() + 5);
    s += '[';
    s += f.section;
    s += "] ";
    s += f.key;
    s += ": ";
    s += f.message;
    return s;
}

} // namespace quib
