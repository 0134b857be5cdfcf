/*
 * Keeps the buildings of a map and converts them between records, [Structures] lines and the base
 * node lists of the houses. structure_readLine fills the records, while structure_readBaseNodeLine
 * only collects node lines per house. structure_afterReadBaseNodes has to run once both are
 * complete: it matches the nodes to buildings, creates records for nodes without one and keeps
 * what it cannot place. A base of 0 means no node, 1 a listed building with a node, and 2 a
 * building that exists only as a node. structure_write and structure_writeBaseNodes turn the same
 * records back into text, using kept text where the type database has no match.
 */
#include "document/Structure.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/Triggers.h"
#include "document/ModuleAlloc.h"
#include "typedb/ObjectInfo.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace quib {

namespace {

constexpr int kCap = kStructureCapacity;
// Position of the upgrade count in a [Structures] line.
constexpr int kUpgradeCountField = 10;

bool validType(const TypeDatabase& db, std::int16_t t) { return t >= 0 && t < objectInfo_numBuildings(db); }

// Ordinal of the powerup called `name` among the powerups of building type
// `type`; -1 when none of them has that name.
std::int16_t upgradeNamed(const TypeDatabase& db, std::int16_t type, std::string_view name)
{
    if (!validType(db, type))
        return -1;
    // Only powerups of this building type are counted, so the result is a position within the type
    // and not a powerup index.
    std::int16_t ordinal = 0;
    const std::int16_t n = objectInfo_numPowerups(db);
    for (std::int16_t p = 0; p < n; ++p) {
        if (objectInfo_getPowerupPowerups(db, p) != type)
            continue;
        if (objectInfo_getPowerupShortName(db, p) == name)
            return ordinal;
        ++ordinal;
    }
    return -1;
}

// Ordinal of powerup `p` among the powerups of its building type.
std::int16_t ordinalOfPowerup(const TypeDatabase& db, int p)
{
    const std::int16_t type = objectInfo_getPowerupPowerups(db, p);
    std::int16_t ordinal = 0;
    // If powerups 0 to 4 belong to types 7, 3, 7, 7 and 3, powerup 3 has ordinal 2 and powerup 4
    // has ordinal 1. structure_powerupOfUpgrade goes the other way.
    for (int q = 0; q < p; ++q)
        if (objectInfo_getPowerupPowerups(db, q) == type)
            ++ordinal;
    return ordinal;
}

// Slot k counts from 0 here. The change runs through recordTable_change, as in structure_setBase.
void setUpgrade(Structures& r, int i, int k, std::int16_t v)
{
    recordTable_change<kCap>(r, i, [&](Structure& s) {
        const auto ks = static_cast<std::size_t>(k);
        // An unchanged value leaves the kept name and the count as read in place.
        if (s.upgrade[ks] == v)
            return;
        s.upgrade[ks] = v;
        s.keptUpgrade[ks].reset();
        // The count from the file described the old slots; without it upgradeCount works the
        // number out again.
        s.keptUpgradeCount.reset();
        objectKeptNumbers_forget(s.keptNumbers, kUpgradeCountField);
        // An upgrade read without a node of its own gets one after its building once the slot
        // changes; a node number it already has stays.
        if (s.upgradeNodeOrder[ks] == kNoNode)
            s.upgradeNodeOrder[ks] = kNodeAfterBuilding;
    });
}

std::string typeShortName(const TypeDatabase& db, const Structure& s)
{
    return objectLine_typeName(db, s.type, s.keptType, objectInfo_getBuildingShortName);
}

std::string upgradeName(const TypeDatabase& db, const Structure& s, int k)
{
    const auto ks = static_cast<std::size_t>(k);
    // A name the database could not resolve wins over the number, so that it is written back
    // unchanged.
    if (s.keptUpgrade[ks])
        return *s.keptUpgrade[ks];
    if (structure_isValidUpgrade(db, s.type, s.upgrade[ks]))
        return objectInfo_getPowerupShortName(db, structure_powerupOfUpgrade(db, s.type, s.upgrade[ks]));
    return "None";
}

// A slot holds something the file will carry: a valid upgrade or a kept name.
bool slotUsed(const TypeDatabase& db, const Structure& s, int k)
{
    const auto ks = static_cast<std::size_t>(k);
    return s.keptUpgrade[ks].has_value() || structure_isValidUpgrade(db, s.type, s.upgrade[ks]);
}

std::int16_t upgradeCount(const TypeDatabase& db, const Structure& s)
{
    if (s.keptUpgradeCount)
        return *s.keptUpgradeCount;
    // Gives the highest used slot, not the number of used slots: with only the second slot filled
    // the count is 2.
    for (int k = kUpgradeSlots; k > 0; --k)
        if (slotUsed(db, s, k - 1))
            return static_cast<std::int16_t>(k);
    return 0;
}

// The axes are easy to swap: width runs along y and height along x, and the cell arithmetic below
// relies on that.
struct Footprint {
    int width;  // along y
    int height; // along x
};

Footprint footprintOf(const TypeDatabase& db, std::int16_t type)
{
    // At least 1 each way, because upgradeNodeCell divides by the height and needs at least one
    // cell.
    return {std::max<int>(1, objectInfo_getBuildingWidth(db, type)), std::max<int>(1, objectInfo_getBuildingHeight(db, type))};
}

// Footprint cell on which the node of upgrade slot k stands.
Coordinate upgradeNodeCell(const TypeDatabase& db, const Structure& s, int k)
{
    const Footprint f = footprintOf(db, s.type);
    // Cells are numbered along x first. With height 3 and width 2, slot 2 stands at x + 2, y + 0.
    // A footprint with fewer cells than slots puts the remaining slots on its last cell, so a 1 by
    // 1 building has all of them on its own cell.
    const int cell = std::min(k, f.width * f.height - 1);
    return {s.pos.u + cell % f.height, s.pos.v + cell / f.height};
}

// Index of `c` in the building's footprint, or -1 when it lies outside.
int footprintIndex(const TypeDatabase& db, const Structure& s, Coordinate c)
{
    const Footprint f = footprintOf(db, s.type);
    // Node coordinates come from file text, so the difference is taken in 64 bits, where it cannot
    // overflow.
    const long long dx = static_cast<long long>(c.u) - s.pos.u;
    const long long dy = static_cast<long long>(c.v) - s.pos.v;
    if (dx < 0 || dx >= f.height || dy < 0 || dy >= f.width)
        return -1;
    // Uses the same numbering as upgradeNodeCell: with height 3, an offset of 1 in x and 1 in y is
    // cell 4.
    return static_cast<int>(dy * f.height + dx);
}

} // namespace

QUIB_OBJECT_TABLE_DEFINE(structure, Structures, kCap, "structures", objectInfo_getBuildingShortName, map_getStructures)

void structure_setBase(Structures& r, int i, std::int8_t v)
{
    recordTable_change<kCap>(r, i, [&](Structure& s) {
        // Only the step from no node to a node draws a new order number. Changing between 1 and 2
        // keeps the building's place in the list.
        if (v != 0 && s.base == 0) {
            s.nodeOrder = r.nextNodeOrder++;
            // All slots are put after the building again, including those marked as having no
            // node.
            s.upgradeNodeOrder.fill(kNodeAfterBuilding);
        }
        s.base = v;
    });
}
// In these setters the last argument is the field's position in the [Structures] line, counted
// from 0 with the owner first. It has to agree with the order of values in structure_write, since
// the kept number texts are stored by position.
void structure_setRotation(Structures& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Structure::rotation, v, 5); }
void structure_setUnknown1(Structures& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Structure::unknown1, v, 7); }
void structure_setRepair(Structures& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Structure::repair, v, 8); }
void structure_setPowered(Structures& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Structure::powered, v, 9); }
void structure_setSpotlight(Structures& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Structure::spotlight, v, 11); }
void structure_setUnknown6(Structures& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Structure::unknown6, v, 15); }
void structure_setUnknown7(Structures& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Structure::unknown7, v, 16); }
void structure_setUpgrade1(Structures& r, int i, std::int16_t v) { setUpgrade(r, i, 0, v); }
void structure_setUpgrade2(Structures& r, int i, std::int16_t v) { setUpgrade(r, i, 1, v); }
void structure_setUpgrade3(Structures& r, int i, std::int16_t v) { setUpgrade(r, i, 2, v); }

std::int8_t structure_getBase(const Structures& r, int i) { return recordTable_get<kCap>(r, i, &Structure::base); }
std::int16_t structure_getRotation(const Structures& r, int i) { return recordTable_get<kCap>(r, i, &Structure::rotation); }
std::int16_t structure_getUnknown1(const Structures& r, int i) { return recordTable_get<kCap>(r, i, &Structure::unknown1); }
std::int16_t structure_getRepair(const Structures& r, int i) { return recordTable_get<kCap>(r, i, &Structure::repair); }
std::int16_t structure_getPowered(const Structures& r, int i) { return recordTable_get<kCap>(r, i, &Structure::powered); }
std::int16_t structure_getSpotlight(const Structures& r, int i) { return recordTable_get<kCap>(r, i, &Structure::spotlight); }
std::int16_t structure_getUnknown6(const Structures& r, int i) { return recordTable_get<kCap>(r, i, &Structure::unknown6); }
std::int16_t structure_getUnknown7(const Structures& r, int i) { return recordTable_get<kCap>(r, i, &Structure::unknown7); }
// The upgrades sit in an array, so these getters do their own range check and give 0 outside the
// table.
std::int16_t structure_getUpgrade1(const Structures& r, int i) { return recordTable_inTable<kCap>(i) ? recordTable_slot(r, i).upgrade[0] : 0; }
std::int16_t structure_getUpgrade2(const Structures& r, int i) { return recordTable_inTable<kCap>(i) ? recordTable_slot(r, i).upgrade[1] : 0; }
std::int16_t structure_getUpgrade3(const Structures& r, int i) { return recordTable_inTable<kCap>(i) ? recordTable_slot(r, i).upgrade[2] : 0; }

std::string structure_getKeptUpgrade(const Structures& r, int i, int k)
{
    // Slots count from 1 here, unlike in setUpgrade and upgradeName. A slot without a kept name
    // gives an empty string.
    if (k < 1 || k > kUpgradeSlots)
        return {};
    return recordTable_slot(r, i).keptUpgrade[static_cast<std::size_t>(k - 1)].value_or(std::string());
}

bool structure_isValidUpgrade(const TypeDatabase& db, std::int16_t type, std::int16_t upgrade)
{
    // The ordinal must lie below the number of powerups the building type allows, and the database
    // must hold a powerup with that ordinal.
    return upgrade >= 0 && upgrade < objectInfo_getBuildingPowerups(db, type) && structure_powerupOfUpgrade(db, type, upgrade) >= 0;
}

int structure_powerupOfUpgrade(const TypeDatabase& db, std::int16_t type, std::int16_t upgrade)
{
    if (upgrade < 0 || !validType(db, type))
        return -1;
    // Walks the powerups in index order and counts those of this type, which must stay the same
    // counting as in upgradeNamed and ordinalOfPowerup. With powerups of types 7, 3 and 7, upgrade
    // 1 of type 7 is powerup 2.
    int ordinal = 0;
    const std::int16_t n = objectInfo_numPowerups(db);
    for (std::int16_t p = 0; p < n; ++p) {
        if (objectInfo_getPowerupPowerups(db, p) != type)
            continue;
        if (ordinal == upgrade)
            return p;
        ++ordinal;
    }
    return -1;
}

void structure_readLine(Map& map, std::string_view line)
{
    const TypeDatabase& db = map_getTypes(map);
    objectLine_readRecord<kCap>(map, map_getStructures(map), line, objectInfo_getShortNamedBuilding,
                                objectInfo_numBuildings, [&](ObjectLineScan& s, Structure& b) {
        std::string_view text;
        // Every read moves the scan forward, so these calls must stay in the order of the line's
        // fields.
        objectLine_readNumber(s, b.rotation, b.keptNumbers);
        objectLine_readTag(s, b.keptTag);
        objectLine_readNumbers(s, b.keptNumbers, {&b.unknown1, &b.repair, &b.powered});
        // The upgrade count as read is written back until an upgrade changes.
        if (objectLine_comma(s) && objectLine_text(s, text)) {
            // The number and its text are stored separately: the text is added only when there is
            // no number or the number would not be spelled the same way.
            const auto n = objectLine_leadingNumber(text);
            if (n)
                b.keptUpgradeCount = text_to16(n->value);
            if (!b.keptUpgradeCount || !objectLine_spells(text, n, *b.keptUpgradeCount))
                objectKeptNumbers_set(b.keptNumbers, kUpgradeCountField, std::string(text));
        }
        objectLine_readNumber(s, b.spotlight, b.keptNumbers);
        for (std::size_t k = 0; k < kUpgradeSlots; ++k) {
            // A missing field and "None" both leave the slot as it was.
            if (!(objectLine_comma(s) && objectLine_text(s, text)) || text == "None")
                continue;
            // The ordinal depends on the building type, which therefore has to be known before the
            // upgrades are read.
            const std::int16_t u = upgradeNamed(db, b.type, text);
            if (structure_isValidUpgrade(db, b.type, u))
                b.upgrade[k] = u;
            else
                b.keptUpgrade[k] = std::string(text);
        }
        objectLine_readNumbers(s, b.keptNumbers, {&b.unknown6, &b.unknown7});
    });
}

void structure_write(const Map& map, std::string& out)
{
    const TypeDatabase& db = map_getTypes(map);
    // Buildings that exist only as base nodes (base 2) stand in their house section alone.
    objectLine_writeTable(
        map_getStructures(map), 1000001, out,
        [&](const Structure& b, long number) {
            // The place of each value in this list is its field number: rotation is 5, the upgrade
            // count 10 and the upgrades 12 to 14. Moving one would break the link to the kept
            // number texts.
            return objectLine_format(number, b.keptNumbers, {objectLine_ownerName(map, b.owner, b.keptOwner), typeShortName(db, b),
                                              b.health, b.pos.u, b.pos.v, b.rotation,
                                              objectLine_tagName(map, b.trigger, b.keptTag), b.unknown1, b.repair,
                                              b.powered, upgradeCount(db, b), b.spotlight, upgradeName(db, b, 0),
                                              upgradeName(db, b, 1), upgradeName(db, b, 2), b.unknown6, b.unknown7});
        },
        [](const Structure& b) { return b.base != 2; });
}

// ---------------------------------------------------------------------------
// Base nodes

namespace {

bool isNodeKey(std::string_view key)
{
    // Three digits limit the number to 999, which is used directly as an index into the pending
    // nodes. "7" and "007" mean the same node, and "0007" is not a node key.
    if (key.empty() || key.size() > 3)
        return false;
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct ParsedNode {
    std::string_view name;
    Coordinate cell;
};

// "name,x,y"; nullopt when the text does not match all of it.
std::optional<ParsedNode> parseNode(std::string_view value)
{
    ObjectLineScan s{value};
    ParsedNode node;
    long long x = 0;
    long long y = 0;
    // The order of the calls is the grammar: each one consumes its part, and the first that fails
    // ends the parse.
    if (!(objectLine_text(s, node.name) && objectLine_comma(s) && objectLine_number(s, x) && objectLine_comma(s) &&
          objectLine_number(s, y)))
        return std::nullopt;
    node.cell = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    return node;
}

// Where a building stands for the building nodes: its house, cell and type
// (the type index, or -1 and the kept name of a type the database does not
// know).
struct PlaceKey {
    int house = 0;
    Coordinate cell;
    int type = -1;
    std::string keptType;
    friend bool operator==(const PlaceKey& a, const PlaceKey& b)
    {
        return a.house == b.house && a.cell == b.cell && a.type == b.type && a.keptType == b.keptType;
    }
};

struct PlaceKeyHash {
    std::size_t operator()(const PlaceKey& k) const
    {
        // Hashes the same members that the equality compares, as equal keys must give equal hashes
        // in the unordered map.
        std::size_t h = std::hash<std::string>{}(k.keptType);
        for (const long long part : {static_cast<long long>(k.house), static_cast<long long>(k.cell.u),
                                     static_cast<long long>(k.cell.v), static_cast<long long>(k.type)})
            h = h * 1000003u ^ std::hash<long long>{}(part);
        return h;
    }
};

// The key of a structure for building nodes.
std::optional<PlaceKey> structureKey(const TypeDatabase& db, const Structure& b)
{
    // For a known type the kept name stays out of the key, because the key built from a node has
    // none either and the two must compare equal.
    if (validType(db, b.type))
        return PlaceKey{b.owner, b.pos, b.type, {}};
    if (b.keptType)
        return PlaceKey{b.owner, b.pos, -1, *b.keptType};
    // With neither a known type nor a kept name there is nothing a node could match.
    return std::nullopt;
}

struct UpgradeNode {
    int house;
    std::int32_t number;
    int powerup;
    Coordinate cell;
    std::string value;
};

// Puts upgrade `ordinal` into a slot of `b`, `preferred` being the slot its
// node's cell names (-1 none). A slot that already holds the same upgrade
// and was not yet named by a node takes it first (the [Structures] line and
// the node say the same); then the preferred slot when empty, then the next
// empty slot after it, then the first empty one.
bool assignUpgrade(const TypeDatabase& db, Structure& b, std::uint8_t& confirmed, std::int16_t ordinal, int preferred, std::int32_t number)
{
    // confirmed holds one bit per slot and marks the slots already named by a node. After nodes
    // for slots 0 and 2 it is 5. Taking a slot also records the node's number as its place in the
    // list.
    auto take = [&](int k) {
        confirmed = static_cast<std::uint8_t>(confirmed | (1u << k));
        b.upgradeNodeOrder[static_cast<std::size_t>(k)] = number;
    };
    auto unconfirmedSame = [&](int k) {
        // The bit test lets two equal upgrades be matched by two nodes: the first node takes slot
        // 0 and the second goes on to slot 1.
        return !(confirmed & (1u << k)) && !b.keptUpgrade[static_cast<std::size_t>(k)] &&
               b.upgrade[static_cast<std::size_t>(k)] == ordinal;
    };
    auto empty = [&](int k) { return !slotUsed(db, b, k); };
    auto fill = [&](int k) {
        b.upgrade[static_cast<std::size_t>(k)] = ordinal;
        // The slot was empty, so a count read from the file may no longer fit and is worked out
        // again.
        b.keptUpgradeCount.reset();
        take(k);
    };
    if (preferred >= 0 && unconfirmedSame(preferred)) {
        take(preferred);
        return true;
    }
    for (int k = 0; k < kUpgradeSlots; ++k)
        if (unconfirmedSame(k)) {
            take(k);
            return true;
        }
    // The search begins at the preferred slot itself, or at slot 0 when there is none.
    for (int k = std::max(preferred, 0); k < kUpgradeSlots; ++k)
        if (empty(k)) {
            fill(k);
            return true;
        }
    for (int k = 0; k < kUpgradeSlots; ++k)
        if (empty(k)) {
            fill(k);
            return true;
        }
    // No slot matches or is empty, and the caller keeps the node as text.
    return false;
}

} // namespace

bool structure_readBaseNodeLine(Map& map, int house, std::string_view line)
{
    if (house < 0 || house >= kBaseNodeHouses)
        return false;
    std::string_view key;
    std::string_view value;
    if (!text_splitKeyValue(line, key, value))
        return false;
    PendingBaseNodes& p = map_getStructures(map).pending[static_cast<std::size_t>(house)];
    // The count is only stored here and applied after reading, so it may stand before or after the
    // node lines. An unreadable count leaves the stored one alone, but the line still counts as
    // taken.
    if (key == "NodeCount") {
        if (const auto n = text_toLong(value))
            p.count = text_to16(*n);
        return true;
    }
    if (!isNodeKey(key))
        return false;
    const auto number = static_cast<std::size_t>(text_toLong(key).value_or(0));
    // The list is made at its full size on the first node, so a house without nodes keeps an empty
    // vector.
    if (p.nodes.empty())
        p.nodes.resize(kBaseNodeNumbers);
    // A repeated number replaces the earlier line.
    p.nodes[number] = std::string(value);
    return true;
}

void structure_afterReadBaseNodes(Map& map)
{
    const TypeDatabase& db = map_getTypes(map);
    Structures& r = map_getStructures(map);

    // Buildings that a building node can name, by house, cell and type, in
    // slot order; each node takes the first one no earlier node took.
    struct Claimable {
        std::vector<int> slots;
        std::size_t next = 0;
    };
    std::unordered_map<PlaceKey, Claimable, PlaceKeyHash> places;
    // The index is built before nodes add any records, so two identical nodes without a listed
    // building make two records instead of sharing one.
    for (std::size_t i = 0; i < r.records.size(); ++i)
        if (r.records[i].active)
            if (auto key = structureKey(db, r.records[i]))
                places[*key].slots.push_back(static_cast<int>(i));
    auto claim = [&](const PlaceKey& key) -> int {
        auto it = places.find(key);
        if (it == places.end() || it->second.next >= it->second.slots.size())
            return -1;
        // Moving next on hands out each building once. Two equal buildings on one cell thus go to
        // two equal nodes, in slot order.
        return it->second.slots[it->second.next++];
    };

    // Listed buildings by house and type, for the upgrade nodes.
    std::unordered_map<long long, std::vector<int>> listed;
    auto list = [&](int i) {
        const Structure& b = r.records[static_cast<std::size_t>(i)];
        // House and type are packed into one number; the cast keeps the type within 0 to 65535, so
        // different pairs cannot collide. House 2 with type 5 gives 131077.
        listed[static_cast<long long>(b.owner) * 65536 + static_cast<std::uint16_t>(b.type)].push_back(i);
    };
    auto keep = [&](int house, std::int32_t number, bool counted, std::string value) {
        r.keptNodes.push_back({house, number, counted, std::move(value)});
    };

    std::vector<UpgradeNode> upgrades;
    for (int h = 0; h < kBaseNodeHouses; ++h) {
        PendingBaseNodes& p = r.pending[static_cast<std::size_t>(h)];
        const int counted = std::clamp<int>(p.count, 0, kBaseNodeNumbers);
        for (int n = 0; n < static_cast<int>(p.nodes.size()); ++n) {
            if (!p.nodes[static_cast<std::size_t>(n)])
                continue;
            std::string& value = *p.nodes[static_cast<std::size_t>(n)];
            // Nodes numbered at or above NodeCount are not interpreted. With a count of 2, node
            // 002 is kept as text and marked as not counted.
            const auto node = n < counted ? parseNode(value) : std::nullopt;
            if (!node) {
                keep(h, n, n < counted, std::move(value));
                continue;
            }
            const std::int16_t type = objectInfo_getShortNamedBuilding(db, node->name);
            if (validType(db, type)) {
                // A match means the building is in [Structures] as well, so it only gains a node.
                // Otherwise a new record is made for the node alone.
                int i = claim(PlaceKey{h, node->cell, type, {}});
                if (i >= 0) {
                    r.records[static_cast<std::size_t>(i)].base = 1;
                } else {
                    i = structure_getFree(r);
                    // With the table full the node survives as text.
                    if (i == kStructureNone) {
                        keep(h, n, true, std::move(value));
                        continue;
                    }
                    Structure b;
                    b.active = 1;
                    b.owner = static_cast<std::int16_t>(h);
                    b.type = type;
                    b.pos = node->cell;
                    b.base = 2;
                    recordTable_use(r, i) = std::move(b);
                }
                // The node's number becomes the building's place in the list, and the upgrade
                // matching below compares against it.
                r.records[static_cast<std::size_t>(i)].nodeOrder = n;
                list(i);
                continue;
            }
            const std::int16_t powerup = objectInfo_getShortNamedPowerup(db, node->name);
            if (powerup >= 0 && powerup < objectInfo_numPowerups(db)) {
                // Upgrades wait until all building nodes are done, since their building may come
                // later or belong to a record not made yet. node->name points into value, so value
                // may be moved only once the name is no longer needed.
                upgrades.push_back({h, n, powerup, node->cell, std::move(value)});
                continue;
            }
            // A name the database does not know: the building of that kept
            // type at the node's cell, if there is one.
            const int i = claim(PlaceKey{h, node->cell, -1, std::string(node->name)});
            if (i >= 0) {
                r.records[static_cast<std::size_t>(i)].base = 1;
                r.records[static_cast<std::size_t>(i)].nodeOrder = n;
            } else {
                keep(h, n, true, std::move(value));
            }
        }
    }

    // Made after the loop above, which can take new slots, so that every listed index has an
    // entry.
    std::vector<std::uint8_t> confirmed(r.records.size(), 0);
    for (UpgradeNode& u : upgrades) {
        const std::int16_t type = objectInfo_getPowerupPowerups(db, u.powerup);
        const std::int16_t ordinal = ordinalOfPowerup(db, u.powerup);
        bool placed = false;
        const auto it = listed.find(static_cast<long long>(u.house) * 65536 + static_cast<std::uint16_t>(type));
        // Only buildings with a node of their own are in listed, so an upgrade node is not
        // attached to any other.
        if (validType(db, type) && structure_isValidUpgrade(db, type, ordinal) && it != listed.end()) {
            // Buildings whose footprint holds the cell; the one whose own node
            // came last before this one is tried first.
            std::vector<int> candidates;
            for (int i : it->second)
                if (footprintIndex(db, r.records[static_cast<std::size_t>(i)], u.cell) >= 0)
                    candidates.push_back(i);
            auto before = candidates.end();
            // Picks the highest node number below the upgrade's own. With candidates at 3, 8 and
            // 12 and an upgrade node 10, the building at 8 is chosen.
            for (auto c = candidates.begin(); c != candidates.end(); ++c) {
                const std::int32_t order = r.records[static_cast<std::size_t>(*c)].nodeOrder;
                if (order < u.number &&
                    (before == candidates.end() || order > r.records[static_cast<std::size_t>(*before)].nodeOrder))
                    before = c;
            }
            // Brings the chosen building to the front and leaves the others in their order. If
            // every candidate comes after the upgrade node, the list stays as it is.
            if (before != candidates.end())
                std::rotate(candidates.begin(), before, before + 1);
            for (int i : candidates) {
                Structure& b = r.records[static_cast<std::size_t>(i)];
                // Slot k is written on footprint cell k where the footprint is large enough, so a
                // low cell number names the preferred slot. Cells beyond the slots give no
                // preference.
                const int cell = footprintIndex(db, b, u.cell);
                if (assignUpgrade(db, b, confirmed[static_cast<std::size_t>(i)], ordinal, cell < kUpgradeSlots ? cell : -1,
                                  u.number)) {
                    placed = true;
                    break;
                }
            }
        }
        // Counts as a node of the file, so it is written back at its old place among the others.
        if (!placed)
            keep(u.house, u.number, true, std::move(u.value));
    }

    // Upgrades that a listed building's line names but no node restates
    // stay without a node.
    for (const auto& [key, slots] : listed)
        for (int i : slots) {
            // Without this mark the writer would add a node for an upgrade the file's list did not
            // contain.
            Structure& b = r.records[static_cast<std::size_t>(i)];
            for (int k = 0; k < kUpgradeSlots; ++k)
                if (!(confirmed[static_cast<std::size_t>(i)] & (1u << k)) &&
                    structure_isValidUpgrade(db, b.type, b.upgrade[static_cast<std::size_t>(k)]))
                    b.upgradeNodeOrder[static_cast<std::size_t>(k)] = kNoNode;
        }

    // The texts are used up or moved away by now; clearing them keeps a later call from working
    // through them again.
    for (PendingBaseNodes& p : r.pending)
        p = PendingBaseNodes{};
}

void structure_writeBaseNodes(const Map& map, int house, std::string& out)
{
    const TypeDatabase& db = map_getTypes(map);
    if (house < 0 || house >= kBaseNodeHouses)
        return;
    const Structures& r = map_getStructures(map);
    struct Entry {
        std::int32_t order;
        int sub;
        std::string value;
    };
    std::vector<Entry> entries;
    for (const Structure& b : r.records) {
        // Both kinds of base building are written here, those listed in [Structures] and those
        // that exist only as nodes.
        if (!b.active || b.base == 0 || b.owner != house)
            continue;
        // Names are appended whole: a kept type name may hold a NUL.
        entries.push_back({b.nodeOrder, 0, typeShortName(db, b) + text_format(",%d,%d", b.pos.u, b.pos.v)});
        for (int k = 0; k < kUpgradeSlots; ++k) {
            const auto ks = static_cast<std::size_t>(k);
            if (!structure_isValidUpgrade(db, b.type, b.upgrade[ks]) || b.upgradeNodeOrder[ks] == kNoNode)
                continue;
            // The cell is computed from the slot and the building's present position, so upgrade
            // nodes follow a building that was moved.
            const Coordinate c = upgradeNodeCell(db, b, k);
            std::string value = objectInfo_getPowerupShortName(db, structure_powerupOfUpgrade(db, b.type, b.upgrade[ks])) +
                                text_format(",%d,%d", c.u, c.v);
            // An upgrade without its own number shares its building's order and sorts by sub. A
            // building at 5 with such upgrades in slots 0 and 2 gives (5,0), (5,1) and (5,3),
            // while an upgrade with node number 9 gives (9,0).
            if (b.upgradeNodeOrder[ks] == kNodeAfterBuilding)
                entries.push_back({b.nodeOrder, k + 1, std::move(value)});
            else
                entries.push_back({b.upgradeNodeOrder[ks], 0, std::move(value)});
        }
    }
    for (const KeptBaseNode& k : r.keptNodes)
        if (k.house == house && k.counted)
            entries.push_back({k.order, 0, k.value});
    // The sort is stable, so entries equal in both keys keep the order they were added in, with
    // buildings ahead of kept nodes.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.sub < b.sub;
    });
    // Has to be written before the uncounted nodes are added, as it covers the sorted entries
    // only.
    out += text_format("NodeCount=%d\r\n", static_cast<int>(entries.size()));
    int number = 0;
    // Numbers are given anew without gaps: entries with orders 0, 4 and 7 become 000, 001 and 002.
    for (const Entry& e : entries)
        text_appendLine(out, text_format("%.3d=", number++) + e.value);
    // These continue the numbering past NodeCount, so reading the file again leaves them
    // uncounted.
    for (const KeptBaseNode& k : r.keptNodes)
        if (k.house == house && !k.counted)
            text_appendLine(out, text_format("%.3d=", number++) + k.value);
}

bool structure_houseHasBaseNodes(const Map& map, int house)
{
    const Structures& r = map_getStructures(map);
    for (const Structure& b : r.records)
        if (b.active && b.base != 0 && b.owner == house)
            return true;
    // Kept nodes count even when they lie beyond NodeCount, since structure_writeBaseNodes has
    // lines to write for them too.
    return std::any_of(r.keptNodes.begin(), r.keptNodes.end(), [&](const KeptBaseNode& k) { return k.house == house; });
}

} // namespace quib
