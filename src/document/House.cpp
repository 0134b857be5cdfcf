/*
 * Reads a map's houses from text, lets an editor change them and writes them back with untouched
 * lines kept as read. A house in use is a named slot; names listed after the slots run out become
 * extra houses, whose section lines are stored as plain text. A slot's fields hold numbers, while
 * keptValues holds the file's own text wherever the number would be written differently, and each
 * setter that changes a number drops that text. The reading functions also record line and section
 * order, which the writing functions follow, so the [Houses] lines and section starts must pass
 * through here in file order.
 */
#include "document/House.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/Basic.h"
#include "document/Structure.h"
#include "document/ModuleAlloc.h"
#include "typedb/ObjectInfo.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace quib {

namespace {

// Section handles: slots are 0 to kHouseSlots - 1, extra houses start here.
constexpr int kExtraHandleBase = kHouseSlots;

// The position in this table is the HouseKey number: readSlotLine casts a found position to the
// enum and writeSlotSection casts back, so the order must match the enum. It is also the order in
// which a section made in the editor is written.
constexpr std::array<std::string_view, kHouseKeyCount> kKeys = {
    "Credits", "Edge", "ActsLike", "TechLevel", "IQ", "PlayerControl", "Allies", "Color", "Side", "PercentBuilt",
};
constexpr std::array<std::string_view, 4> kEdges = {"North", "East", "South", "West"};
constexpr std::array<std::string_view, 4> kSides = {"GDI", "Nod", "Civilian", "Mutant"};

bool inRange(std::int16_t i) { return i >= 0 && i < kHouseSlots; }
// Does no check: a negative index would become a huge one, so test it with inRange first unless it
// is already known to be a slot.
std::size_t at(std::int16_t i) { return static_cast<std::size_t>(i); }
std::size_t keyIndex(HouseKey k) { return static_cast<std::size_t>(k); }
// The key's bit in presentKeys (the file's section had the key) and setKeys (a setter changed it).
unsigned keyBit(HouseKey k) { return 1u << static_cast<unsigned>(k); }

void declare(Houses& h, House& r)
{
    // A house that already has a position keeps it, so a second entry for the same name in the
    // list does not move it.
    if (r.listPos < 0)
        r.listPos = h.nextListPos++;
}

// The slot was changed by the editing layer: a used slot becomes declared
// and gets a section of its own.
void edited(Houses& h, std::int16_t i)
{
    House& r = h.slots[at(i)];
    // A field set on a slot without a name is stored but declares nothing; house_setName comes
    // back here once the slot has its name.
    if (r.name.empty())
        return;
    declare(h, r);
    r.hasSection = true;
}

// Names of slots changed: every Allies line is rebuilt from the flags.
void dropKeptAllies(Houses& h)
{
    for (auto& r : h.slots)
        r.keptValues[keyIndex(HouseKey::allies)].reset();
}

void setField(Houses& h, std::int16_t i, HouseKey key, std::int16_t House::*field, std::int16_t v)
{
    if (!inRange(i))
        return;
    House& r = h.slots[at(i)];
    // Leaving early on an equal value matters: going on would drop the kept text and declare the
    // house although nothing changed.
    if (r.*field == v)
        return;
    r.*field = v;
    r.keptValues[keyIndex(key)].reset();
    // Marks the key for writing even when the section read from the file lacked it;
    // writeSlotSection adds such keys after the lines it had.
    r.setKeys |= keyBit(key);
    edited(h, i);
}

std::int16_t getField(const Houses& h, std::int16_t i, std::int16_t House::*field)
{
    return inRange(i) ? h.slots[at(i)].*field : std::int16_t{0};
}

// The index into h.extra of the extra house called `name`, or -1.
int findExtra(const Houses& h, std::string_view name)
{
    const auto it = h.extraByName.find(name);
    return it == h.extraByName.end() ? -1 : static_cast<int>(it->second);
}

// Declared ahead because adoptAllies compares this text before and after it moves a name.
std::string alliesText(const Houses& h, const House& r);

// Slot `f` has just been given its name: Allies lists read earlier that
// named it without a slot now set their flag for it. A list keeps the text
// it was read with.
void adoptAllies(Houses& h, std::int16_t f)
{
    const std::string& name = h.slots[at(f)].name;
    for (auto& r : h.slots) {
        const auto it = std::find(r.otherAllies.begin(), r.otherAllies.end(), name);
        if (it == r.otherAllies.end())
            continue;
        auto& kept = r.keptValues[keyIndex(HouseKey::allies)];
        // Taken before the name moves, since slots are written ahead of names without one. With A
        // in slot 0 and the other names X and Y, the text is "A,X,Y"; once Y gets slot 1 it would
        // be "A,Y,X", so the old text is kept.
        const std::string before = alliesText(h, r);
        r.otherAllies.erase(it);
        r.allies[at(f)] = 1;
        if (!kept && alliesText(h, r) != before)
            kept = before;
    }
}

// A slot for a name no slot has; kNoHouse when none is left or the name belongs
// to an extra house. The house is not declared.
std::int16_t takeSlot(Houses& h, std::string_view name)
{
    // An extra house already owns its name and its section handle; a slot of the same name would
    // make house_getNamed answer for it first.
    if (name.empty() || findExtra(h, name) >= 0)
        return kNoHouse;
    const std::int16_t f = house_getFree(h);
    if (f != kNoHouse) {
        // The name must be in place before adoptAllies, which reads it from the slot.
        h.slots[at(f)].name = std::string(name);
        adoptAllies(h, f);
    }
    return f;
}

// takeSlot for a line that names a house: a name that found no slot left is
// noted for house_getSlotRequests.
std::int16_t takeNamedSlot(Houses& h, std::string_view name)
{
    const std::int16_t f = takeSlot(h, name);
    // The insertion into unslottedSeen is tested last, so a name enters the set only when it also
    // joins the list, and joins the list once however many lines use it.
    if (f == kNoHouse && !name.empty() && findExtra(h, name) < 0 && h.unslottedSeen.emplace(name).second)
        h.unslotted.emplace_back(name);
    return f;
}

std::string alliesText(const Houses& h, const House& r)
{
    std::string out;
    // Views into the names held by h and r, which do not change while the text is built.
    std::unordered_set<std::string_view> written;
    auto add = [&](std::string_view name) {
        if (!out.empty())
            out.push_back(',');
        out.append(name);
        written.insert(name);
    };
    // Every allied slot; then the names without a slot that no slot wrote.
    for (std::size_t j = 0; j < r.allies.size(); ++j)
        if (r.allies[j] && !h.slots[j].name.empty())
            add(h.slots[j].name);
    for (const auto& name : r.otherAllies)
        if (!written.count(name))
            add(name);
    return out;
}

// The value a key of a slot is written with, ignoring kept text.
std::string valueText(const TypeDatabase& db, const Houses& h, const House& r, HouseKey key)
{
    switch (key) {
    case HouseKey::credits:
        // Undoes the multiplication by 100 done on reading: 2500 is written as 25.
        return std::to_string(r.credits / 100);
    case HouseKey::edge:
        // A number without a word, such as 7, is written as the first word, "North"; side does the
        // same with its own table.
        return std::string(r.edge >= 0 && r.edge < 4 ? kEdges[at(r.edge)] : kEdges[0]);
    case HouseKey::actsLike:
        return std::to_string(r.actsLike);
    case HouseKey::techLevel:
        return std::to_string(r.techLevel);
    case HouseKey::iq:
        return std::to_string(r.iq);
    case HouseKey::playerControl:
        return r.playerControl ? "yes" : "no";
    case HouseKey::allies:
        return alliesText(h, r);
    case HouseKey::color:
        return objectInfo_getColorName(db, r.color);
    case HouseKey::side:
        return std::string(r.side >= 0 && r.side < 4 ? kSides[at(r.side)] : kSides[0]);
    case HouseKey::percentBuilt:
        return std::to_string(r.percentBuild);
    }
    return {};
}

// A whole number field: wrapped to 16 bits; kept as text unless it is a
// plain decimal that fits. No number leaves the field unchanged.
void readNumber(House& r, HouseKey key, std::int16_t House::*field, std::string_view value)
{
    auto& kept = r.keptValues[keyIndex(key)];
    // For example, 70000 does not fit: the field becomes 70000 - 65536 = 4464 and the text "70000"
    // is kept, so an unedited file gets its own number back.
    const auto n = text_toLong(value);
    if (n)
        r.*field = text_to16(*n);
    if (n && *n >= INT16_MIN && *n <= INT16_MAX && text_spellsInt(value, *n))
        kept.reset();
    else
        kept = std::string(value);
}

void readWord(House& r, HouseKey key, std::int16_t House::*field, std::string_view value,
              const std::array<std::string_view, 4>& words)
{
    // Starts from "no match": index 0 with the text kept. An exact match then replaces both, so
    // "East" gives 1 and no kept text, while "east" stays at 0 and is written back as "east".
    r.*field = 0;
    r.keptValues[keyIndex(key)] = std::string(value);
    for (std::size_t w = 0; w < words.size(); ++w) {
        if (value == words[w]) {
            r.*field = static_cast<std::int16_t>(w);
            r.keptValues[keyIndex(key)].reset();
        }
    }
}

void keepLine(House& r, std::string_view line)
{
    // The complement of the line's index in kept.lines, so the first is -1 and the second -2; keys
    // use 0 and up. The size is the new line's index only until keptLines_add runs, so the order
    // of these two steps matters.
    r.lineOrder.push_back(~static_cast<int>(r.kept.lines.size()));
    keptLines_add(r.kept, line);
}

// The characters of the section's value pattern "%[A-Za-z0-9 _,]".
bool valueChar(char c) { return text_isLetter(c) || text_isDigit(c) || c == ' ' || c == '_' || c == ','; }

// Takes one line of a house's section. Lines that are not key=value, or whose key is not in kKeys,
// are kept whole; a known key is noted in lineOrder and then sets its field, with the value's text
// kept when the field alone would not write it again.
void readSlotLine(const TypeDatabase& db, Houses& h, House& r, std::string_view line)
{
    std::string_view key, value;
    if (!text_splitKeyValue(line, key, value)) {
        keepLine(r, line);
        return;
    }
    const auto known = std::find(kKeys.begin(), kKeys.end(), key);
    if (known == kKeys.end()) {
        keepLine(r, line);
        return;
    }
    const auto k = static_cast<HouseKey>(known - kKeys.begin());
    auto& kept = r.keptValues[keyIndex(k)];
    if (r.presentKeys & keyBit(k)) {
        // A repeated key: the earlier line stays where it stood, as written
        // now (which is as read), and the key takes the new line's place.
        r.lineOrder[r.lineOf[keyIndex(k)]] = ~static_cast<int>(r.kept.lines.size());
        keptLines_add(r.kept, std::string(key) + "=" + (kept ? *kept : valueText(db, h, r, k)));
    }
    r.presentKeys |= keyBit(k);
    r.lineOf[keyIndex(k)] = r.lineOrder.size();
    r.lineOrder.push_back(static_cast<int>(k));
    switch (k) {
    case HouseKey::credits: {
        // The file counts in hundreds. The product is formed unsigned because signed overflow is
        // undefined, then cut to 16 bits. Values from -327 to 327 fit: 327 gives 32700, but 400
        // gives 40000, which wraps to -25536, so the text "400" is kept.
        const auto n = text_toLong(value);
        if (n)
            r.credits = text_to16(static_cast<long long>(static_cast<unsigned long long>(*n) * 100u));
        if (n && *n >= INT16_MIN / 100 && *n <= INT16_MAX / 100 && text_spellsInt(value, *n))
            kept.reset();
        else
            kept = std::string(value);
        break;
    }
    case HouseKey::edge:
        readWord(r, k, &House::edge, value, kEdges);
        break;
    case HouseKey::actsLike:
        readNumber(r, k, &House::actsLike, value);
        break;
    case HouseKey::techLevel:
        readNumber(r, k, &House::techLevel, value);
        break;
    case HouseKey::iq:
        readNumber(r, k, &House::iq, value);
        break;
    case HouseKey::playerControl:
        // Only the leading run of valueChar characters decides, so "yes;x" counts as yes, while
        // the whole text is kept because it is not exactly "yes" or "no".
        r.playerControl = text_leadingRun(value, valueChar) == "yes" ? 1 : 0;
        if (value == "yes" || value == "no")
            kept.reset();
        else
            kept = std::string(value);
        break;
    case HouseKey::allies:
        // Only this house's own list is set: the file may hold one-sided
        // alliances, which the game honours.
        if (!value.empty()) {
            // Seeded with the names already held, because a repeated Allies line adds to the
            // earlier one instead of replacing it; a name without a slot is then stored once.
            std::unordered_set<std::string> others(r.otherAllies.begin(), r.otherAllies.end());
            for (const auto piece : text_splitCommas(value)) {
                if (piece.empty())
                    continue;
                const std::int16_t j = house_getNamed(h, piece);
                if (j != kNoHouse)
                    r.allies[at(j)] = 1;
                else if (others.emplace(piece).second)
                    r.otherAllies.emplace_back(piece);
            }
        }
        // Compares with the list as it would be written: in slot order and without repeats. A file
        // that lists slot 1's house before slot 0's therefore keeps its text, as does a second
        // Allies line, since the flags hold both lines' names.
        if (alliesText(h, r) == value)
            kept.reset();
        else
            kept = std::string(value);
        break;
    case HouseKey::color:
        r.color = objectInfo_getNamedColor(db, value);
        // The colour is looked up and turned back into a name; a name that does not survive the
        // round trip is kept as text.
        if (objectInfo_getColorName(db, r.color) == value)
            kept.reset();
        else
            kept = std::string(value);
        break;
    case HouseKey::side:
        readWord(r, k, &House::side, value, kSides);
        break;
    case HouseKey::percentBuilt:
        readNumber(r, k, &House::percentBuild, value);
        break;
    }
}

// `hasNodes`: the house has base nodes to write.
void writeSlotSection(const TypeDatabase& db, const Houses& h, std::int16_t i, bool hasNodes, std::string& out,
                      const std::function<void(int, std::string&)>& extraLines)
{
    const House& r = h.slots[at(i)];
    out.append("\r\n[");
    out.append(r.name);
    out.append("]\r\n");
    // Kept text wins over the field's value, so a setter that changes a value has to drop the text
    // or its change would not reach the file.
    const auto writeKey = [&](std::size_t k) {
        out.append(kKeys[k]);
        out.push_back('=');
        text_appendLine(out, r.keptValues[k] ? *r.keptValues[k] : valueText(db, h, r, static_cast<HouseKey>(k)));
    };
    if (r.sectionPos < 0) {
        // A section made in the editor: every key.
        for (std::size_t k = 0; k < kKeys.size(); ++k)
            writeKey(k);
        if (extraLines)
            extraLines(i, out);
        keptLines_write(r.kept, out);
        return;
    }
    // NodeCount and the node lines are written when the file had them or
    // the house has nodes now, so that the count matches the lines.
    bool nodesDue = extraLines && (r.hadNodeLines || hasNodes);
    // Replays the section in the order it was read. kNodeLinesItem is tested first, being a marker
    // and neither a key number nor an index into kept.lines.
    for (const int item : r.lineOrder) {
        if (item == kNodeLinesItem) {
            if (nodesDue)
                extraLines(i, out);
            nodesDue = false;
        } else if (item >= 0) {
            writeKey(static_cast<std::size_t>(item));
        } else if (static_cast<std::size_t>(~item) < r.kept.lines.size()) {
            text_appendLine(out, r.kept.lines[static_cast<std::size_t>(~item)]);
        }
    }
    // Keys the section lacked are added only if a setter changed them; the rest stay absent, so
    // saving does not add defaults to the file.
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        const unsigned bit = keyBit(static_cast<HouseKey>(k));
        if ((r.setKeys & bit) && !(r.presentKeys & bit))
            writeKey(k);
    }
    // Still due when the house got its nodes after reading, as lineOrder then has no marker for
    // them.
    if (nodesDue)
        extraLines(i, out);
}

// Declared houses (slots and extra houses) in list order, as section
// handles.
std::vector<int> listOrder(const Houses& h)
{
    std::vector<std::pair<int, int>> entries; // (listPos, handle)
    for (std::size_t i = 0; i < h.slots.size(); ++i)
        if (!h.slots[i].name.empty() && h.slots[i].listPos >= 0)
            entries.emplace_back(h.slots[i].listPos, static_cast<int>(i));
    for (std::size_t k = 0; k < h.extra.size(); ++k)
        entries.emplace_back(h.extra[k].listPos, kExtraHandleBase + static_cast<int>(k));
    // Pairs sort by list position first, then by handle, so slots and extra houses mix in the
    // order they were declared.
    std::sort(entries.begin(), entries.end());
    std::vector<int> out;
    out.reserve(entries.size());
    for (const auto& e : entries)
        out.push_back(e.second);
    return out;
}

} // namespace

std::unique_ptr<Houses> house_create() { return module_allocate<Houses>("house information"); }

void house_reset(Houses& r) { r = Houses{}; }

void house_destroy(std::unique_ptr<Houses>& r) { r.reset(); }

std::int16_t house_getFree(const Houses& h)
{
    for (std::int16_t i = 0; i < kHouseSlots; ++i)
        if (h.slots[at(i)].name.empty())
            return i;
    return kNoHouse;
}

std::int16_t house_isFree(const Houses& h, std::int16_t i)
{
    return inRange(i) && h.slots[at(i)].name.empty() ? 1 : 0;
}

// A free slot answers an empty name and an index outside the slots "Neutral"; house_keepName and
// house_writeName rely on the second.
std::string house_getName(const Houses& h, std::int16_t i)
{
    return inRange(i) ? h.slots[at(i)].name : std::string("Neutral");
}

std::int16_t house_getNamed(const Houses& h, std::string_view name)
{
    // Free slots have empty names, so without this check an empty name would match the first free
    // slot.
    if (name.empty())
        return kNoHouse;
    for (std::int16_t i = 0; i < kHouseSlots; ++i)
        if (h.slots[at(i)].name == name)
            return i;
    return kNoHouse;
}

// Despite its name, this gives a new house a slot but no list position: house_isDeclared stays 0
// until the list names it or an edit reaches it.
std::int16_t house_getNamedOrDeclare(Houses& h, std::string_view name)
{
    const std::int16_t i = house_getNamed(h, name);
    return i != kNoHouse ? i : takeNamedSlot(h, name);
}

std::int16_t house_getNamedOrDeclare(Map& map, std::string_view name)
{
    Houses& h = map_getHouses(map);
    std::int16_t i = house_getNamed(h, name);
    if (i != kNoHouse)
        return i;
    i = takeNamedSlot(h, name);
    // Done only when the slot has just been taken, since a house that had one was found above.
    if (i != kNoHouse)
        basic_resolvePlayerName(map_getBasic(map), name, i);
    return i;
}

bool house_slotsRanOut(const Houses& h) { return !h.unslotted.empty(); }

std::vector<std::string> house_getSlotRequests(const Houses& h)
{
    std::vector<std::string> names = h.unslotted;
    for (const auto& r : h.slots)
        if (!r.name.empty() && r.listPos < 0)
            names.push_back(r.name);
    return names;
}

// Gives the names their slots in alphabetical order, so that the slots do not depend on the order
// of the lines that mention them. Names that already have a slot keep it.
void house_reserveSlots(Map& map, std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    // Failure alone does not end the loop: an empty name or an extra house's name gets no slot
    // either, and later names may still find one. Only when no slot is free is the rest pointless.
    for (const auto& name : names)
        if (house_getNamedOrDeclare(map, name) == kNoHouse && house_getFree(map_getHouses(map)) == kNoHouse)
            break;
}

std::optional<std::string> house_keepName(const Houses& h, std::int16_t index, std::string_view name)
{
    // As house_getName(h, index) == name, without copying the name.
    if (inRange(index) ? h.slots[at(index)].name == name : name == "Neutral")
        return std::nullopt;
    return std::string(name);
}

// The kept name counts only while the index is outside the slots. Once a record is given a real
// house, that house's current name is written, so a rename reaches the records too.
std::string house_writeName(const Houses& h, std::int16_t index, const std::optional<std::string>& kept)
{
    if (!inRange(index) && kept)
        return *kept;
    return house_getName(h, index);
}

std::int16_t house_isDeclared(const Houses& h, std::int16_t i)
{
    return inRange(i) && !h.slots[at(i)].name.empty() && h.slots[at(i)].listPos >= 0 ? 1 : 0;
}

void house_setDeclared(Houses& h, std::int16_t i, bool declared)
{
    if (!inRange(i) || h.slots[at(i)].name.empty())
        return;
    if (declared)
        edited(h, i);
    else
        h.slots[at(i)].listPos = -1;
}

std::int16_t house_hasSection(const Houses& h, std::int16_t i)
{
    return inRange(i) && !h.slots[at(i)].name.empty() && h.slots[at(i)].hasSection ? 1 : 0;
}

void house_setName(Houses& h, std::int16_t i, std::string_view name)
{
    if (!inRange(i))
        return;
    House& r = h.slots[at(i)];
    if (r.name == name)
        return;
    // An empty name frees the slot. What belonged to the old section is cleared, so that a house
    // named here later is written as a new section with its keys in full. Alliance flags pointing
    // at the slot stay, but alliesText skips them while it has no name.
    if (name.empty()) {
        r.name.clear();
        r.listPos = -1;
        r.hasSection = false;
        r.sectionPos = -1;
        r.presentKeys = 0;
        r.setKeys = 0;
        r.lineOrder.clear();
        r.hadNodeLines = false;
        r.keptValues = {};
        r.otherAllies.clear();
        keptLines_clear(r.kept);
    } else {
        r.name = std::string(name);
        edited(h, i);
    }
    // Must come before adoptAllies, which may store a list's old text again; in the other order
    // that text would be lost at once.
    dropKeptAllies(h);
    if (!name.empty())
        adoptAllies(h, i);
}

void house_setCredits(Houses& h, std::int16_t i, std::int16_t v) { setField(h, i, HouseKey::credits, &House::credits, v); }
void house_setEdge(Houses& h, std::int16_t i, std::int16_t v) { setField(h, i, HouseKey::edge, &House::edge, v); }
void house_setActsLike(Houses& h, std::int16_t i, std::int16_t v) { setField(h, i, HouseKey::actsLike, &House::actsLike, v); }
void house_setTechLevel(Houses& h, std::int16_t i, std::int16_t v) { setField(h, i, HouseKey::techLevel, &House::techLevel, v); }
void house_setIQ(Houses& h, std::int16_t i, std::int16_t v) { setField(h, i, HouseKey::iq, &House::iq, v); }
void house_setPlayerControl(Houses& h, std::int16_t i, std::int16_t v)
{
    setField(h, i, HouseKey::playerControl, &House::playerControl, v);
}
void house_setColor(Houses& h, std::int16_t i, std::int16_t v) { setField(h, i, HouseKey::color, &House::color, v); }
void house_setSide(Houses& h, std::int16_t i, std::int16_t v) { setField(h, i, HouseKey::side, &House::side, v); }
void house_setPercentBuild(Houses& h, std::int16_t i, std::int16_t v)
{
    setField(h, i, HouseKey::percentBuilt, &House::percentBuild, v);
}

// Sets the alliance in both directions, unlike reading, which sets one. Each side is touched only
// if its flag differs: completing a one-sided alliance from the file changes the other house alone
// and leaves the first one's kept text as it was.
void house_setAllies(Houses& h, std::int16_t i, std::int16_t other, std::int16_t v)
{
    if (!inRange(i) || !inRange(other))
        return;
    const auto setOne = [&](std::int16_t a, std::int16_t b) {
        House& r = h.slots[at(a)];
        if (r.allies[at(b)] == v)
            return;
        r.allies[at(b)] = v;
        r.keptValues[keyIndex(HouseKey::allies)].reset();
        r.setKeys |= keyBit(HouseKey::allies);
        edited(h, a);
    };
    setOne(i, other);
    setOne(other, i);
}

std::int16_t house_getCredits(const Houses& h, std::int16_t i) { return getField(h, i, &House::credits); }
std::int16_t house_getEdge(const Houses& h, std::int16_t i) { return getField(h, i, &House::edge); }
std::int16_t house_getActsLike(const Houses& h, std::int16_t i) { return getField(h, i, &House::actsLike); }
std::int16_t house_getTechLevel(const Houses& h, std::int16_t i) { return getField(h, i, &House::techLevel); }
std::int16_t house_getIQ(const Houses& h, std::int16_t i) { return getField(h, i, &House::iq); }
std::int16_t house_getPlayerControl(const Houses& h, std::int16_t i) { return getField(h, i, &House::playerControl); }
std::int16_t house_getColor(const Houses& h, std::int16_t i) { return getField(h, i, &House::color); }
std::int16_t house_getSide(const Houses& h, std::int16_t i) { return getField(h, i, &House::side); }
std::int16_t house_getPercentBuild(const Houses& h, std::int16_t i) { return getField(h, i, &House::percentBuild); }

// Answers for house i's own list; the reverse can differ after reading a file with a one-sided
// alliance.
std::int16_t house_isAlly(const Houses& h, std::int16_t i, std::int16_t other)
{
    if (!inRange(i) || !inRange(other))
        return 0;
    return h.slots[at(i)].allies[at(other)];
}

std::optional<std::string> house_getKeptValue(const Houses& h, std::int16_t i, HouseKey key)
{
    if (!inRange(i))
        return std::nullopt;
    return h.slots[at(i)].keptValues[keyIndex(key)];
}

int house_numExtra(const Houses& h) { return static_cast<int>(h.extra.size()); }

std::string house_getExtraName(const Houses& h, int k)
{
    if (k < 0 || k >= house_numExtra(h))
        return {};
    return h.extra[static_cast<std::size_t>(k)].name;
}

void house_readHousesLine(Map& map, std::string_view line)
{
    Houses& h = map_getHouses(map);
    // An entry needs a key made of digits only, but the number itself is not used: position
    // follows reading order, and house_writeHouses numbers afresh.
    std::string_view key, value;
    const bool entry = text_splitKeyValue(line, key, value) && !key.empty() &&
                       std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!entry) {
        keptLines_add(h.keptList, line);
        return;
    }
    if (value.empty())
        return; // an entry without a name declares nothing
    const std::int16_t i = house_getNamed(h, value);
    if (i != kNoHouse) {
        declare(h, h.slots[at(i)]);
        return;
    }
    if (findExtra(h, value) >= 0)
        return;
    // The name is neither empty nor an extra house's here, so takeSlot can fail only because no
    // slot is free, and the house becomes an extra one below.
    const std::int16_t f = takeSlot(h, value);
    if (f != kNoHouse) {
        declare(h, h.slots[at(f)]);
        basic_resolvePlayerName(map_getBasic(map), value, f);
        return;
    }
    ExtraHouse e;
    e.name = std::string(value);
    e.listPos = h.nextListPos++;
    // The size before push_back is the index the new house will have, and the name is copied into
    // the map before e is moved from.
    h.extraByName.emplace(e.name, h.extra.size());
    h.extra.push_back(std::move(e));
}

void house_writeHouses(const Map& map, std::string& out)
{
    const Houses& h = map_getHouses(map);
    int n = 0;
    for (const int handle : listOrder(h)) {
        const std::string& name = handle < kExtraHandleBase ? h.slots[static_cast<std::size_t>(handle)].name
                                                            : h.extra[static_cast<std::size_t>(handle - kExtraHandleBase)].name;
        // Numbers run from 0 without gaps, whatever the file had: entries 3=A and 7=B come back as
        // 0=A and 1=B.
        out.append(std::to_string(n++));
        out.push_back('=');
        text_appendLine(out, name);
    }
    keptLines_write(h.keptList, out);
}

// Returns the handle that the section reading functions take: the slot, or kExtraHandleBase plus
// the index of an extra house; -1 when no house has that name.
int house_findSection(const Map& map, std::string_view sectionName)
{
    const Houses& h = map_getHouses(map);
    const std::int16_t i = house_getNamed(h, sectionName);
    if (i != kNoHouse)
        return i;
    const int k = findExtra(h, sectionName);
    return k >= 0 ? kExtraHandleBase + k : -1;
}

// Marks the section as present even if no line follows. It runs again for each line through
// house_readSectionLine, so the position is given only the first time, and a section that appears
// twice in the file keeps its first place.
void house_readSectionStart(Map& map, int section)
{
    Houses& h = map_getHouses(map);
    if (section >= 0 && section < kHouseSlots) {
        House& r = h.slots[static_cast<std::size_t>(section)];
        if (r.name.empty())
            return;
        r.hasSection = true;
        if (r.sectionPos < 0)
            r.sectionPos = h.nextSectionPos++;
        return;
    }
    const int k = section - kExtraHandleBase;
    if (k >= 0 && k < house_numExtra(h))
        h.extra[static_cast<std::size_t>(k)].hasSection = true;
}

void house_readSectionLine(Map& map, int section, std::string_view line)
{
    const TypeDatabase& db = map_getTypes(map);
    house_readSectionStart(map, section);
    Houses& h = map_getHouses(map);
    if (section >= 0 && section < kHouseSlots) {
        House& r = h.slots[static_cast<std::size_t>(section)];
        if (!r.name.empty())
            readSlotLine(db, h, r, line);
        return;
    }
    const int k = section - kExtraHandleBase;
    if (k >= 0 && k < house_numExtra(h))
        keptLines_add(h.extra[static_cast<std::size_t>(k)].lines, line);
}

void house_readNodeLine(Map& map, int section)
{
    Houses& h = map_getHouses(map);
    if (section < 0 || section >= kHouseSlots)
        return;
    House& r = h.slots[static_cast<std::size_t>(section)];
    if (r.name.empty())
        return;
    // One marker at the first node line stands for them all: the other module writes its lines as
    // one block there, even if the file had them scattered.
    if (!r.hadNodeLines)
        r.lineOrder.push_back(kNodeLinesItem);
    r.hadNodeLines = true;
}

// Writes sections in three groups: declared houses in list order, undeclared houses with a
// section, then houses that have only base nodes. The callback extraLines adds the other module's
// lines to a slot's section and may be empty; extra houses get only the lines they were read with.
void house_writeSections(const Map& map, std::string& out,
                         const std::function<void(int house, std::string& out)>& extraLines)
{
    const TypeDatabase& db = map_getTypes(map);
    const Houses& h = map_getHouses(map);
    for (const int handle : listOrder(h)) {
        if (handle < kExtraHandleBase) {
            if (h.slots[static_cast<std::size_t>(handle)].hasSection)
                writeSlotSection(db, h, static_cast<std::int16_t>(handle), structure_houseHasBaseNodes(map, handle), out,
                                 extraLines);
            continue;
        }
        const ExtraHouse& e = h.extra[static_cast<std::size_t>(handle - kExtraHandleBase)];
        if (!e.hasSection)
            continue;
        out.append("\r\n[");
        out.append(e.name);
        out.append("]\r\n");
        keptLines_write(e.lines, out);
    }
    // Undeclared houses take their slots in the order of the lines that
    // name them, which a save changes: their sections go in the order the
    // file had them (those the editor gave one after them), so that a saved
    // file is written again the same.
    std::vector<std::int16_t> undeclared;
    for (std::int16_t i = 0; i < kHouseSlots; ++i) {
        const House& r = h.slots[at(i)];
        if (!r.name.empty() && r.listPos < 0 && r.hasSection)
            undeclared.push_back(i);
    }
    const auto sectionKey = [&](std::int16_t i) {
        const int pos = h.slots[at(i)].sectionPos;
        // The first number puts sections from the file (0) ahead of those made in the editor (1);
        // the second orders them by file position or by slot. A section read third, at position 2,
        // gives {0, 2} and comes before an editor's {1, 0}.
        return pos < 0 ? std::pair{1, static_cast<int>(i)} : std::pair{0, pos};
    };
    std::stable_sort(undeclared.begin(), undeclared.end(),
                     [&](std::int16_t a, std::int16_t b) { return sectionKey(a) < sectionKey(b); });
    for (const std::int16_t i : undeclared)
        writeSlotSection(db, h, i, structure_houseHasBaseNodes(map, i), out, extraLines);

    // A house without a section of its own that has base nodes gets a
    // section holding just the other module's lines: declared houses in
    // list order, then the others by name (not by slot, for the same
    // reason).
    if (!extraLines)
        return;
    std::vector<std::int16_t> nodesOnly;
    for (std::int16_t i = 0; i < kHouseSlots; ++i) {
        const House& r = h.slots[at(i)];
        if (!r.name.empty() && !r.hasSection && structure_houseHasBaseNodes(map, i))
            nodesOnly.push_back(i);
    }
    std::stable_sort(nodesOnly.begin(), nodesOnly.end(), [&](std::int16_t a, std::int16_t b) {
        const House& x = h.slots[at(a)];
        const House& y = h.slots[at(b)];
        // When just one of the two is declared, it goes first; below this point both are declared
        // or neither is, so one house's listPos settles which comparison applies.
        if ((x.listPos < 0) != (y.listPos < 0))
            return x.listPos >= 0;
        return x.listPos >= 0 ? x.listPos < y.listPos : x.name < y.name;
    });
    for (const std::int16_t i : nodesOnly) {
        out.append("\r\n[");
        out.append(h.slots[at(i)].name);
        out.append("]\r\n");
        extraLines(i, out);
    }
}

} // namespace quib
