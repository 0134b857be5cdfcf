#pragma once
// Houses: the players and factions of a scenario. Sixty-four editable slots
// (the house index 0 to 63), each with its settings, plus the houses that a
// file declares beyond the last slot, which are carried unchanged.
//
// A slot is in use when its name is not empty. A used slot is either
// declared (listed in [Houses] and given a full section of its own) or only
// named: multiplayer maps name the game's own houses (Neutral, Special,
// Spawn1 ...) in objects and [Basic] Player without declaring them; such a
// house takes a slot so that everything can refer to it, but it is written
// to neither [Houses] nor a section of its own unless the file had its
// section or the user gives it settings.
//
// A house has a section of its own when the file had one or the user gave
// the house settings; a house that [Houses] lists without a section read
// gets none written (its section may stand before [Houses] in the file and
// then comes back as an unrecognised section). The sections of undeclared
// houses are written in the order the file had them, not in slot order:
// their slots follow the order of the lines that name them, which a save
// changes.
#include "core/KeptLines.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quib {

struct Map;

inline constexpr std::int16_t kHouseSlots = 64;
// The "no house" index: no slot free, no house of that name. Every index
// outside 0 to 63 reads back as the name "Neutral".
inline constexpr std::int16_t kNoHouse = kHouseSlots + 1;

// The keys of a house section that the record holds, in the order they are
// written.
enum class HouseKey {
    credits,
    edge,
    actsLike,
    techLevel,
    iq,
    playerControl,
    allies,
    color,
    side,
    percentBuilt,
};
inline constexpr int kHouseKeyCount = 10;

struct House {
    std::string name; // empty = slot free
    std::int16_t color = 0;   // colour table index
    std::int16_t credits = 0; // whole credits; the file carries credits / 100
    std::int16_t edge = 0;    // 0 North, 1 East, 2 South, 3 West
    std::int16_t actsLike = 0;
    std::int16_t techLevel = 0;
    std::int16_t iq = 0;
    std::int16_t playerControl = 0;
    std::array<std::int16_t, kHouseSlots> allies{}; // flag j: allied with slot j
    std::int16_t side = 0; // 0 GDI, 1 Nod, 2 Civilian, 3 Mutant
    std::int16_t percentBuild = 0;

    // Position in the [Houses] list (declaration order); -1 when the house
    // is not declared.
    int listPos = -1;
    // The house has a section of its own: the file had one, or the editing
    // layer gave the house settings.
    bool hasSection = false;
    // Place of the file's section among the house sections read; -1 when
    // the file had none.
    int sectionPos = -1;
    // Keys the file's section carried (bit per HouseKey) and those the
    // editing layer changed since. A house whose section the file had is
    // written with the keys read, in their order, and a key its section
    // lacked only once that field is changed; a section made in the editor
    // has every key.
    unsigned presentKeys = 0;
    unsigned setKeys = 0;
    // The lines of the file's section in order: a key (>= 0), the kept line
    // ~k, or kNodeLinesItem where the first base-node line stood.
    std::vector<int> lineOrder;
    // Where each key read stands in lineOrder.
    std::array<std::size_t, kHouseKeyCount> lineOf{};
    // The file's section had NodeCount or node lines.
    bool hadNodeLines = false;
    // The value text of a key whose value the record does not hold exactly
    // (Credits=500, Side=Neutral, an unknown colour, Allies in file order);
    // written back instead of the field until the field is changed.
    std::array<std::optional<std::string>, kHouseKeyCount> keptValues{};
    // Names in the Allies list that name no slot (houses beyond the
    // last slot, houses not known when the section was read).
    std::vector<std::string> otherAllies;
    // Lines of the section that no key here takes (base nodes included).
    KeptLines kept;
    friend bool operator==(const House&, const House&) = default;
};

// The place of the base-node lines in a house section's lineOrder.
inline constexpr int kNodeLinesItem = 1 << 20;

// A house that [Houses] declares when all slots are taken. It is
// not edited; its list entry and section come back as read.
struct ExtraHouse {
    std::string name;
    int listPos = 0;
    bool hasSection = false;
    KeptLines lines; // the section's body as read
    friend bool operator==(const ExtraHouse&, const ExtraHouse&) = default;
};

// Hash of house names that also takes a string_view.
struct HouseNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Houses {
    std::array<House, kHouseSlots> slots;
    std::vector<ExtraHouse> extra;
    // Index into `extra` by name, so that a file with thousands of houses
    // is read in linear time.
    std::unordered_map<std::string, std::size_t, HouseNameHash, std::equal_to<>> extraByName;
    int nextListPos = 0;
    int nextSectionPos = 0;
    // [Houses] lines that are not list entries.
    KeptLines keptList;
    // Names that lines asked a slot for when none was left, each once.
    std::vector<std::string> unslotted;
    std::unordered_set<std::string, HouseNameHash, std::equal_to<>> unslottedSeen;
    friend bool operator==(const Houses&, const Houses&) = default;
};

// Allocates the table at its reset values; "Unable to allocate enough
// memory for house information" through crash when that fails.
std::unique_ptr<Houses> house_create();
// All slots free with every field 0; no extra houses, nothing kept.
void house_reset(Houses& r);
void house_destroy(std::unique_ptr<Houses>& r);

// Lowest free slot, or kNoHouse.
std::int16_t house_getFree(const Houses& h);
// 1 when the slot is free, 0 when it is used or the index is outside 0..63.
std::int16_t house_isFree(const Houses& h, std::int16_t i);
// The slot's name, or "Neutral" for an index outside 0 to 63.
std::string house_getName(const Houses& h, std::int16_t i);
// Lowest slot whose name equals `name` exactly, or kNoHouse. An empty name names
// no house.
std::int16_t house_getNamed(const Houses& h, std::string_view name);

// The index of the house called `name`, giving the name the first free slot
// when no slot has it yet (an undeclared house: not written to [Houses]).
// kNoHouse for an empty name, for a house declared beyond the last slot and
// when no slot is free. For readers of lines that name a house.
std::int16_t house_getNamedOrDeclare(Houses& h, std::string_view name);
// The same; a [Basic] Player value that named no house yet is resolved when
// the name takes its slot here.
std::int16_t house_getNamedOrDeclare(Map& map, std::string_view name);

// More houses named than slots free: which names got a slot then depends
// on the order the lines came in, and a save changes that order. A reader
// that sees house_slotsRanOut reads the file again after giving the names
// of house_getSlotRequests their slots with house_reserveSlots, which goes
// by name, so that every load of the file and of its saves slots the same
// houses.
bool house_slotsRanOut(const Houses& h);
// The names that took a slot without being declared, and those that found
// none left.
std::vector<std::string> house_getSlotRequests(const Houses& h);
// Gives free slots to `names` in sorted order until none is left.
void house_reserveSlots(Map& map, std::vector<std::string> names);

// For a line that names a house and keeps the index: the text to keep with
// the index so that the name is written back as read — the name when
// house_getName(index) would not give it back (kNoHouse for a name without
// a slot), else nullopt.
std::optional<std::string> house_keepName(const Houses& h, std::int16_t index, std::string_view name);
// The name to write for a kept index: the kept name when the index is
// outside 0 to 63 and a name was kept, else house_getName(index).
std::string house_writeName(const Houses& h, std::int16_t index, const std::optional<std::string>& kept);

// 1 when the slot is used and declared (listed in [Houses]).
std::int16_t house_isDeclared(const Houses& h, std::int16_t i);
// true: declares a used slot (appends it to the list) and gives it a
// section of its own, as any change of its settings does; false: takes it
// off the list. Ignored for a free slot or an index outside 0 to 63.
void house_setDeclared(Houses& h, std::int16_t i, bool declared);
// 1 when the slot's section will be written.
std::int16_t house_hasSection(const Houses& h, std::int16_t i);

// Setters of the editing layer. An index outside 0 to 63 is ignored. A
// setter that changes a field of a used slot drops that field's kept text,
// declares the house and gives it a section; storing the value a field
// already holds changes nothing. setName with an empty name frees the slot (its
// kept texts and lines go with it); a new or changed name lets every Allies
// line be rebuilt from the flags.
void house_setName(Houses& h, std::int16_t i, std::string_view name);
void house_setCredits(Houses& h, std::int16_t i, std::int16_t v);
void house_setEdge(Houses& h, std::int16_t i, std::int16_t v);
void house_setActsLike(Houses& h, std::int16_t i, std::int16_t v);
void house_setTechLevel(Houses& h, std::int16_t i, std::int16_t v);
void house_setIQ(Houses& h, std::int16_t i, std::int16_t v);
void house_setPlayerControl(Houses& h, std::int16_t i, std::int16_t v);
void house_setColor(Houses& h, std::int16_t i, std::int16_t v);
void house_setSide(Houses& h, std::int16_t i, std::int16_t v);
void house_setPercentBuild(Houses& h, std::int16_t i, std::int16_t v);
// Stores `v` as flag `other` of house `i` and flag `i` of house `other`;
// nothing unless both lie in 0 to 63.
void house_setAllies(Houses& h, std::int16_t i, std::int16_t other, std::int16_t v);

// Getters: the field, or 0 for an index outside 0 to 63.
std::int16_t house_getCredits(const Houses& h, std::int16_t i);
std::int16_t house_getEdge(const Houses& h, std::int16_t i);
std::int16_t house_getActsLike(const Houses& h, std::int16_t i);
std::int16_t house_getTechLevel(const Houses& h, std::int16_t i);
std::int16_t house_getIQ(const Houses& h, std::int16_t i);
std::int16_t house_getPlayerControl(const Houses& h, std::int16_t i);
std::int16_t house_getColor(const Houses& h, std::int16_t i);
std::int16_t house_getSide(const Houses& h, std::int16_t i);
std::int16_t house_getPercentBuild(const Houses& h, std::int16_t i);
// Flag `other` of house `i`; 0 when either index lies outside 0 to 63.
std::int16_t house_isAlly(const Houses& h, std::int16_t i, std::int16_t other);
// The value text kept for a key of house `i` (what will be written instead
// of the field), or nullopt.
std::optional<std::string> house_getKeptValue(const Houses& h, std::int16_t i, HouseKey key);

// Houses declared beyond the last slot, in list order.
int house_numExtra(const Houses& h);
std::string house_getExtraName(const Houses& h, int k);

// --- The file sections -----------------------------------------------------

// One body line of [Houses] ("n=Name"): a name no slot has yet takes the
// first free slot and is declared; a name already in a slot is declared
// there; when no slot is left the house is carried as an extra house.
void house_readHousesLine(Map& map, std::string_view line);
// The [Houses] body: "%d=%s" for every declared house, extra houses
// included, in list order, numbered from 0 without gaps; then kept lines.
void house_writeHouses(const Map& map, std::string& out);

// The handle of the house whose section is named `sectionName` (any slot in
// use, declared or not, or an extra house), or -1. Handles are opaque.
int house_findSection(const Map& map, std::string_view sectionName);
// One body line of a house's section. A repeated key's earlier line is kept
// as a line where it stood (the last line's value stands, as it is read over
// the earlier one). PlayerControl reads the value's leading
// run of the section's value characters (letters, digits, ' ', '_', ','),
// so "yes;x" is yes; its text is kept for writing back.
void house_readSectionLine(Map& map, int section, std::string_view line);
// A base-node line (NodeCount or a node) of a house's section was read by
// the structure module: the section keeps its node lines where they stood.
void house_readNodeLine(Map& map, int section);
// The file has a section for this house (called before its lines, so that an
// empty section is written back too).
void house_readSectionStart(Map& map, int section);
// Every house section, each starting with "\r\n[Name]\r\n": the declared
// houses that have a section, in list order (an extra house with its lines
// as read), then the undeclared slots that the file gave a section, in the
// order the file had them. A slot whose section the file had gets its lines
// as read (keys with their current values, kept lines, the base-node lines
// where they stood) and then the keys set since that it lacked; a section
// made in the editor gets every key. `extraLines` (may be empty) writes the
// base-node lines: called where the file had them, or after the keys, for a
// slot whose file section had node lines, that has nodes now, or whose
// section was made in the editor. Last, every other used slot for
// which structure_houseHasBaseNodes holds gets a section of just
// `extraLines`: the declared ones in list order, then the others by name.
void house_writeSections(const Map& map, std::string& out,
                         const std::function<void(int house, std::string& out)>& extraLines);

} // namespace quib
