/*
 * Keeps the cell tag table and moves it between the text of [CellTags] and memory. Reading a line
 * only stores its tag ID in readID; celltag_resolveTags turns the ID into a trigger index, so it
 * has to run once the triggers are in place. Writing goes back from index to ID and reuses the
 * text kept from reading where it still fits the record. Slot handling is left to the shared
 * recordTable functions.
 */
#include "document/Celltags.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/Triggers.h"
#include "document/PlaceLine.h"

namespace quib {

namespace {

constexpr int kCap = kCelltagCapacity;

bool inTable(int i) { return recordTable_inTable<kCap>(i); }
// The value -1 fails here, so it is neither looked up as a trigger nor shifted when one is
// deleted.
bool isTriggerIndex(std::int32_t t) { return t >= 0 && t < kTriggerCapacity; }

} // namespace

std::unique_ptr<Celltags> celltag_create()
{
    auto r = module_allocate<Celltags>("celltags");
    celltag_reset(*r);
    return r;
}

// The table starts empty and grows as slots are used; a slot the vector does
// not hold is free at its reset values.
void celltag_reset(Celltags& r)
{
    recordTable_clear(r);
    keptLines_clear(r.kept);
}

void celltag_destroy(std::unique_ptr<Celltags>& r) { r.reset(); }

void celltag_resetSpecific(Celltags& r, int i) { recordTable_resetSpecific<kCap>(r, i); }

int celltag_getFree(const Celltags& r) { return recordTable_getFree<kCap>(r); }

std::int16_t celltag_isActive(const Celltags& r, int i) { return recordTable_isActive<kCap>(r, i); }

void celltag_setActive(Celltags& r, int i, std::int16_t flag) { recordTable_setActive<kCap>(r, i, flag); }

int celltag_nextActive(const Celltags& r, int after) { return recordTable_nextActive<kCap>(r, after); }

std::int32_t celltag_getTag(const Celltags& r, int i) { return recordTable_get<kCap>(r, i, &Celltag::tag); }

void celltag_setTag(Celltags& r, int i, std::int32_t tag)
{
    recordTable_change<kCap>(r, i, [&](Celltag& c) {
        c.tag = tag;
        // celltag_write prefers readID to tag, so an ID left here would hide the new trigger from
        // the file.
        c.readID.reset();
    });
}

Coordinate celltag_getPos(const Celltags& r, int i) { return recordTable_get<kCap>(r, i, &Celltag::pos); }

void celltag_setPos(Celltags& r, int i, Coordinate pos) { recordTable_set<kCap>(r, i, &Celltag::pos, pos); }

bool celltag_hasUnresolvedTag(const Celltags& r, int i) { return inTable(i) && recordTable_slot(r, i).readID.has_value(); }

std::uint32_t celltag_getUnresolvedTagID(const Celltags& r, int i)
{
    return inTable(i) ? recordTable_slot(r, i).readID.value_or(0) : 0;
}

void celltag_readLine(Map& map, std::string_view line)
{
    Celltags& r = map_getCelltags(map);
    std::string_view value;
    const int i = placeLine_takeCell<kCap>(r, line, value);
    if (i < 0)
        return;
    // A missing tag ID leaves the reset ID 0: no trigger.
    Celltag& c = recordTable_use(r, i);
    const std::string_view key = line.substr(0, line.find('='));
    // The text is kept together with the position it spells, so that moving the cell tag makes
    // celltag_write drop it for the new cell number.
    if (!text_spellsInt(key, coordinate_toCellNumber(c.pos))) {
        c.keptKey = std::string(key);
        c.keptKeyPos = c.pos;
    }
    // Nearly every value is an ID as the writer spells it.
    if (const auto id = text_parseID(value)) {
        c.readID = *id;
        return;
    }
    // Text without a hex number counts as ID 0.
    c.readID = static_cast<std::uint32_t>(text_toHex(value).value_or(0));
    // For example, "1A" gives the ID 0x1A, which the writer would spell 0000001A, so "1A" itself
    // is kept.
    if (!text_spellsHex8(value, *c.readID)) {
        c.keptValue = std::string(value);
        c.keptID = *c.readID;
    }
}

void celltag_resolveTags(Map& map)
{
    const Triggers& triggers = map_getTriggers(map);
    recordTable_forEachActive<kCap>(map_getCelltags(map), [&](int, Celltag& c) {
        // Cell tags already resolved or set hold an index, and a second run leaves them as they
        // are.
        if (!c.readID)
            return;
        c.tag = trigger_getTagIDd(triggers, *c.readID);
        // An ID of 0 is the file's "no tag": nothing to keep.
        if (c.tag != kTriggerNone || *c.readID == 0)
            c.readID.reset();
    });
}

void celltag_write(const Map& map, std::string& out)
{
    const Celltags& r = map_getCelltags(map);
    const Triggers& triggers = map_getTriggers(map);
    recordTable_forEachActive<kCap>(r, [&](int, const Celltag& c) {
        std::uint32_t id = 0;
        if (c.readID)
            id = *c.readID;
        else if (isTriggerIndex(c.tag))
            id = trigger_getTagID(triggers, c.tag);
        const std::string key = c.keptKey && c.keptKeyPos == c.pos ? *c.keptKey
                                                                    : std::to_string(coordinate_toCellNumber(c.pos));
        // Comparing with keptID ties the text to its ID: once the cell tag gets a trigger with
        // another ID, the eight digits are written instead.
        if (c.keptValue && c.keptID == id)
            text_appendLine(out, key + "=" + *c.keptValue);
        else
            text_appendLine(out, key + text_format("=%.8X", static_cast<unsigned>(id)));
    });
    keptLines_write(r.kept, out);
}

void celltag_onTriggerDeleted(Map& map, std::int32_t index)
{
    if (!isTriggerIndex(index))
        return;
    // With index 3 deleted, a tag of 3 becomes none, 5 becomes 4 and 2 stays. Call this once per
    // deletion, since a second call would shift the tags again. Unresolved cell tags are skipped
    // because they name their trigger by ID.
    recordTable_forEachActive<kCap>(map_getCelltags(map), [&](int, Celltag& c) {
        if (c.readID || !isTriggerIndex(c.tag))
            return;
        if (c.tag == index)
            c.tag = kTriggerNone;
        else if (c.tag > index)
            --c.tag;
    });
}

} // namespace quib
