#include "document/Celltags.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"

#include <algorithm>

namespace quib {

namespace {

bool inTable(int i) { return i >= 0 && i < kCelltagCapacity; }
bool isTriggerIndex(std::int32_t t) { return t >= 0 && t < kTriggerCapacity; }

// A number as "%d" reads it, but only when nothing follows its digits.
std::optional<long long> wholeNumber(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    if (i == digits || i != s.size())
        return std::nullopt;
    return text_toLong(s);
}

} // namespace

std::unique_ptr<Celltags> celltag_create()
{
    auto r = module_allocate<Celltags>("celltags");
    celltag_reset(*r);
    return r;
}

void celltag_reset(Celltags& r)
{
    r.records.assign(kCelltagCapacity, Celltag{});
    keptLines_clear(r.kept);
    r.freeHint = 0;
}

void celltag_destroy(std::unique_ptr<Celltags>& r) { r.reset(); }

void celltag_resetSpecific(Celltags& r, int i)
{
    if (!inTable(i))
        return;
    r.records[i] = Celltag{};
    r.freeHint = std::min(r.freeHint, i);
}

int celltag_getFree(const Celltags& r)
{
    for (int i = r.freeHint; i < kCelltagCapacity; ++i) {
        if (!r.records[i].active) {
            r.freeHint = i;
            return i;
        }
    }
    r.freeHint = kCelltagCapacity;
    return kCelltagNone;
}

std::int16_t celltag_isActive(const Celltags& r, int i) { return inTable(i) ? r.records[i].active : 0; }

void celltag_setActive(Celltags& r, int i, std::int16_t flag)
{
    if (!inTable(i))
        return;
    r.records[i].active = flag;
    if (!flag)
        r.freeHint = std::min(r.freeHint, i);
}

int celltag_nextActive(const Celltags& r, int after)
{
    for (int i = std::max(after + 1, 0); i < kCelltagCapacity; ++i)
        if (r.records[i].active)
            return i;
    return kCelltagNone;
}

std::int32_t celltag_getTag(const Celltags& r, int i) { return inTable(i) ? r.records[i].tag : 0; }

void celltag_setTag(Celltags& r, int i, std::int32_t tag)
{
    if (!inTable(i))
        return;
    Celltag& c = r.records[i];
    c.active = 1;
    c.tag = tag;
    c.readID.reset();
}

Coordinate celltag_getPos(const Celltags& r, int i) { return inTable(i) ? r.records[i].pos : Coordinate{}; }

void celltag_setPos(Celltags& r, int i, Coordinate pos)
{
    if (!inTable(i))
        return;
    r.records[i].active = 1;
    r.records[i].pos = pos;
}

bool celltag_hasUnresolvedTag(const Celltags& r, int i) { return inTable(i) && r.records[i].readID.has_value(); }

std::uint32_t celltag_getUnresolvedTagID(const Celltags& r, int i)
{
    return inTable(i) ? r.records[i].readID.value_or(0) : 0;
}

void celltag_readLine(Map& map, std::string_view line)
{
    Celltags& r = map_getCelltags(map);
    std::string_view key = line, value;
    const bool hasValue = text_splitKeyValue(line, key, value);
    const auto cell = wholeNumber(key);
    const int i = cell ? celltag_getFree(r) : kCelltagNone;
    if (i == kCelltagNone) {
        keptLines_add(r.kept, line);
        return;
    }
    celltag_resetSpecific(r, i);
    celltag_setPos(r, i, coordinate_fromCellNumber(static_cast<long>(*cell)));
    // A missing tag ID leaves the reset ID 0: no trigger.
    const auto id = hasValue ? text_toHex(value) : std::nullopt;
    Celltag& c = r.records[i];
    c.readID = static_cast<std::uint32_t>(id.value_or(0));
    if (value != text_format("%.8X", static_cast<unsigned>(*c.readID))) {
        c.keptValue = std::string(value);
        c.keptID = *c.readID;
    }
}

void celltag_resolveTags(Map& map)
{
    Celltags& r = map_getCelltags(map);
    const Triggers& triggers = map_getTriggers(map);
    for (int i = celltag_nextActive(r, -1); i != kCelltagNone; i = celltag_nextActive(r, i)) {
        Celltag& c = r.records[i];
        if (!c.readID)
            continue;
        c.tag = trigger_getTagIDd(triggers, *c.readID);
        // An ID of 0 is the file's "no tag": nothing to keep.
        if (c.tag != kTriggerNone || *c.readID == 0)
            c.readID.reset();
    }
}

void celltag_write(const Map& map, std::string& out)
{
    const Celltags& r = map_getCelltags(map);
    const Triggers& triggers = map_getTriggers(map);
    for (int i = celltag_nextActive(r, -1); i != kCelltagNone; i = celltag_nextActive(r, i)) {
        const Celltag& c = r.records[i];
        std::uint32_t id = 0;
        if (c.readID)
            id = *c.readID;
        else if (isTriggerIndex(c.tag))
            id = trigger_getTagID(triggers, c.tag);
        if (c.keptValue && c.keptID == id)
            text_appendLine(out, std::to_string(coordinate_toCellNumber(c.pos)) + "=" + *c.keptValue);
        else
            text_appendLine(out, text_format("%ld=%.8X", coordinate_toCellNumber(c.pos), static_cast<unsigned>(id)));
    }
    keptLines_write(r.kept, out);
}

void celltag_onTriggerDeleted(Map& map, std::int32_t index)
{
    if (!isTriggerIndex(index))
        return;
    Celltags& r = map_getCelltags(map);
    for (int i = celltag_nextActive(r, -1); i != kCelltagNone; i = celltag_nextActive(r, i)) {
        Celltag& c = r.records[i];
        if (c.readID || !isTriggerIndex(c.tag))
            continue;
        if (c.tag == index)
            c.tag = kTriggerNone;
        else if (c.tag > index)
            --c.tag;
    }
}

} // namespace quib
