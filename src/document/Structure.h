#pragma once
// Structures: the buildings placed on the map, the [Structures] section, and
// the houses' base nodes (the lists of buildings and upgrades a house builds
// and rebuilds), which stand in the house sections.
//
// A building's index is only its slot. Slots become active through any
// setter; deleting a building clears its active flag. Change `active` only
// through these operations: the free-slot search relies on it. Names the
// type database or the house table cannot resolve (building type, upgrade
// names, owner, tag) are kept as read (document/ObjectLine.h).
//
// Base nodes. `base` 1 marks a placed building that its house rebuilds, 2 a
// building that exists only as a node (to be built; not written to
// [Structures]). A house's node list is written in the order it was read:
// every building remembers the position of its node, and every upgrade slot
// the position of its upgrade node; nodes the editing layer adds go last.
// Nodes that match no building are kept and written back in their place.
// An upgrade node stands on the footprint cell whose index (dx + dy *
// height, dx along x < height, dy along y < width) is the slot's number
// (0 to 2), or the last cell of a smaller footprint.
#include "document/Coordinate.h"
#include "document/ObjectLine.h"
#include "document/ObjectTable.h"
#include "document/Triggers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct Map;

inline constexpr int kStructureCapacity = 16384;
// Answer of structure_getFree for a full table, and "no structure".
inline constexpr int kStructureNone = kStructureCapacity + 1;
// Houses with base nodes (the editable house slots) and node numbers a
// house section can hold (000 to 999).
inline constexpr int kBaseNodeHouses = kHouseSlots;
inline constexpr int kBaseNodeNumbers = 1000;
// Upgrade slots of a building.
inline constexpr int kUpgradeSlots = 3;
// Node position of an upgrade slot whose node directly follows the
// building's own node, and of one that has no node (a listed building
// whose file named the upgrade on its [Structures] line only).
inline constexpr std::int32_t kNodeAfterBuilding = -1;
inline constexpr std::int32_t kNoNode = -2;

struct Structure : ObjectHead {
    // 0 not in the base list, 1 placed and listed, 2 listed only.
    std::int8_t base = 0;
    std::int16_t unknown1 = 0;
    std::int16_t repair = 0;
    std::int16_t powered = 1;
    std::int16_t spotlight = 0;
    std::int16_t unknown6 = 0;
    std::int16_t unknown7 = 0;
    // Ordinal of a powerup among the powerups of this building type, in the
    // order of the powerup table; -1 none.
    std::array<std::int16_t, kUpgradeSlots> upgrade{-1, -1, -1};
    // Upgrade names that name no valid upgrade of the type, kept as read.
    std::array<std::optional<std::string>, kUpgradeSlots> keptUpgrade;
    // The upgrade count as the line gave it; written until an upgrade
    // changes (then it is computed from the slots).
    std::optional<std::int16_t> keptUpgradeCount;
    // Position of the building's node in its house's list (base != 0).
    std::int32_t nodeOrder = 0;
    // Position of each upgrade slot's node, kNodeAfterBuilding or kNoNode.
    std::array<std::int32_t, kUpgradeSlots> upgradeNodeOrder{kNodeAfterBuilding, kNodeAfterBuilding,
                                                             kNodeAfterBuilding};
    friend bool operator==(const Structure&, const Structure&) = default;
};

// A node line of a house section that no building took (a name neither the
// type database nor a building knows, an upgrade that fits no listed
// building, a line that does not parse, a number at or beyond NodeCount).
// `value` is the text after "=" as read.
struct KeptBaseNode {
    int house = 0;
    std::int32_t order = 0;
    // Below the house's NodeCount (part of the list) or beyond it.
    bool counted = true;
    std::string value;
    friend bool operator==(const KeptBaseNode&, const KeptBaseNode&) = default;
};

// Node lines of one house section, collected until the file is read.
struct PendingBaseNodes {
    std::int16_t count = 0;
    std::vector<std::optional<std::string>> nodes; // by node number
    friend bool operator==(const PendingBaseNodes&, const PendingBaseNodes&) = default;
};

struct Structures : ObjectRecords<Structure> {
    std::vector<KeptBaseNode> keptNodes;
    // Node position given to the next building or upgrade the editing layer
    // lists (above every node number a file can carry).
    std::int32_t nextNodeOrder = kBaseNodeNumbers;
    std::array<PendingBaseNodes, kBaseNodeHouses> pending;
    friend bool operator==(const Structures&, const Structures&) = default;
};

// The operations every object table has (document/ObjectTable.h):
// structure_create ("structures" in its message), structure_getFree
// (kStructureNone for a full table), structure_setOwner,
// structure_getKeptTag, structure_resolveTags and the rest.
QUIB_OBJECT_TABLE_DECLARE(structure, Structures);

// This table's own fields, under the same rules as the shared setters and
// getters. setBase with a non-zero value on a building that was
// not listed puts its node at the end of its house's list. Upgrade setters
// take the ordinal (-1 none).
void structure_setBase(Structures& r, int i, std::int8_t v);
void structure_setRotation(Structures& r, int i, std::int16_t v);
void structure_setUnknown1(Structures& r, int i, std::int16_t v);
void structure_setRepair(Structures& r, int i, std::int16_t v);
void structure_setPowered(Structures& r, int i, std::int16_t v);
void structure_setSpotlight(Structures& r, int i, std::int16_t v);
void structure_setUnknown6(Structures& r, int i, std::int16_t v);
void structure_setUnknown7(Structures& r, int i, std::int16_t v);
void structure_setUpgrade1(Structures& r, int i, std::int16_t v);
void structure_setUpgrade2(Structures& r, int i, std::int16_t v);
void structure_setUpgrade3(Structures& r, int i, std::int16_t v);

std::int8_t structure_getBase(const Structures& r, int i);
std::int16_t structure_getRotation(const Structures& r, int i);
std::int16_t structure_getUnknown1(const Structures& r, int i);
std::int16_t structure_getRepair(const Structures& r, int i);
std::int16_t structure_getPowered(const Structures& r, int i);
std::int16_t structure_getSpotlight(const Structures& r, int i);
std::int16_t structure_getUnknown6(const Structures& r, int i);
std::int16_t structure_getUnknown7(const Structures& r, int i);
std::int16_t structure_getUpgrade1(const Structures& r, int i);
std::int16_t structure_getUpgrade2(const Structures& r, int i);
std::int16_t structure_getUpgrade3(const Structures& r, int i);

// The kept name of upgrade slot `slot` (1 to 3).
std::string structure_getKeptUpgrade(const Structures& r, int i, int slot);
// True when the upgrade value names an upgrade of the building type: at
// least 0 and below the type's number of upgrade slots.
bool structure_isValidUpgrade(const TypeDatabase& db, std::int16_t type, std::int16_t upgrade);
// Index into the powerup table of the upgrade with that ordinal among the
// building type's powerups; -1 when there is none.
int structure_powerupOfUpgrade(const TypeDatabase& db, std::int16_t type, std::int16_t upgrade);

// [Structures]: one body line "number=house,type,health,x,y,rotation,tag,
// unknown1,repair,powered,upgrade count,spotlight,upgrade 1,upgrade 2,
// upgrade 3,unknown6,unknown7".
void structure_readLine(Map& map, std::string_view line);
// Body of [Structures]: every active building except those only listed as
// nodes (base 2), in slot order numbered from 1000001, then the kept lines.
void structure_write(const Map& map, std::string& out);

// One line of the section of house `house` (a slot): takes "NodeCount=n"
// and node lines ("nnn=name,x,y", a key of one to three digits) and answers
// true; answers false for every other line and house.
bool structure_readBaseNodeLine(Map& map, int house, std::string_view line);
// After reading (the first step): the collected nodes mark the buildings
// they name with base 1, become new buildings with base 2, put upgrades into
// the slots of the listed buildings, or are kept.
void structure_afterReadBaseNodes(Map& map);
// "NodeCount=n" and the house's node lines, for the end of its section.
void structure_writeBaseNodes(const Map& map, int house, std::string& out);
// True when house `house` has node lines to write (so that its section is
// needed even for a house the file did not give one).
bool structure_houseHasBaseNodes(const Map& map, int house);

} // namespace quib
