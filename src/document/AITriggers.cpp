#include "document/AITriggers.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"
#include "document/RecordTable.h"
#include "typedb/ObjectInfo.h"

namespace quib {

namespace {

bool valid(int index) { return index >= 0 && index < kAITriggerCapacity; }

// The record vector grows as slots are used: a slot it does not hold reads
// as a reset record (recordTable_slot) and is added when it is changed.
AITrigger* record(AITriggers& t, int index)
{
    if (!valid(index))
        return nullptr;
    if (static_cast<std::size_t>(index) >= t.records.size())
        t.records.resize(static_cast<std::size_t>(index) + 1);
    return &t.records[static_cast<std::size_t>(index)];
}

const AITrigger* activeRecord(const AITriggers& t, int index)
{
    const AITrigger* r = valid(index) ? &recordTable_slot(t, index) : nullptr;
    return r && r->active ? r : nullptr;
}

// Enters the record at this index, in use with its tag, into a current ID
// index: the index keeps the lowest one per tag.
void indexAdd(AITriggers& t, int index, std::uint32_t tag)
{
    if (!t.byTagValid)
        return;
    const auto [it, inserted] = t.byTag.try_emplace(tag, index);
    if (!inserted && index < it->second)
        it->second = index;
}

// The record at this index, in use, takes a new tag: its old tag's entry
// would need the next record of that tag, so only then is the index rebuilt.
void indexRetag(AITriggers& t, int index, std::uint32_t oldTag, std::uint32_t newTag)
{
    if (!t.byTagValid || oldTag == newTag)
        return;
    const auto it = t.byTag.find(oldTag);
    if (it != t.byTag.end() && it->second == index) {
        t.byTagValid = false;
        return;
    }
    indexAdd(t, index, newTag);
}

// Marks the record in use and, when it was not, enters it into the index.
void markActive(AITriggers& t, AITrigger& r)
{
    if (!r.active) {
        r.active = 1;
        indexAdd(t, static_cast<int>(&r - t.records.data()), r.tag);
    }
}

// Gives the record at this index the tag and marks it in use, keeping the
// index current.
void setTagActive(AITriggers& t, int index, AITrigger& r, std::uint32_t tag)
{
    const std::uint32_t oldTag = r.tag;
    r.tag = tag;
    if (r.active) {
        indexRetag(t, index, oldTag, tag);
    } else {
        r.active = 1;
        indexAdd(t, index, tag);
    }
}

} // namespace

std::unique_ptr<AITriggers> aiTrigger_create(const TypeDatabase& db)
{
    auto r = module_allocate<AITriggers>("AITriggers");
    aiTrigger_reset(db, *r);
    return r;
}

void aiTrigger_reset(const TypeDatabase& db, AITriggers& r)
{
    r = AITriggers{};
    const int n = std::min<int>(objectInfo_numAiTriggers(db), kAITriggerCapacity);
    r.records.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        AITrigger& a = r.records[static_cast<std::size_t>(i)];
        a.active = 1;
        a.tag = static_cast<std::uint32_t>(objectInfo_getAiTriggerID(db, i));
        a.enabled = 1;
        a.global = 1;
        a.fromDatabase = true;
    }
}

void aiTrigger_destroy(std::unique_ptr<AITriggers>& r) { r.reset(); }

int aiTrigger_getFree(const AITriggers& t)
{
    // Every slot the vector does not hold is free.
    const int size = static_cast<int>(std::min<std::size_t>(t.records.size(), kAITriggerCapacity));
    for (int i = t.freeHint; i < size; ++i) {
        if (!t.records[static_cast<std::size_t>(i)].active) {
            t.freeHint = i;
            return i;
        }
    }
    t.freeHint = size;
    return size < kAITriggerCapacity ? size : kAITriggerNone;
}

int aiTrigger_getIDd(const AITriggers& t, std::uint32_t id)
{
    if (!t.byTagValid) {
        t.byTag.clear();
        for (int i = static_cast<int>(t.records.size()) - 1; i >= 0; --i)
            if (t.records[static_cast<std::size_t>(i)].active)
                t.byTag[t.records[static_cast<std::size_t>(i)].tag] = i;
        t.byTagValid = true;
    }
    const auto it = t.byTag.find(id);
    return it == t.byTag.end() ? kAITriggerNone : it->second;
}

std::int16_t aiTrigger_isActive(const AITriggers& t, int index) { return activeRecord(t, index) ? 1 : 0; }

std::int16_t aiTrigger_getEnabled(const AITriggers& t, int index)
{
    const AITrigger* r = activeRecord(t, index);
    return r ? r->enabled : 0;
}

std::int16_t aiTrigger_getGlobal(const AITriggers& t, int index)
{
    const AITrigger* r = activeRecord(t, index);
    return r ? r->global : 0;
}

std::uint32_t aiTrigger_getTag(const AITriggers& t, int index)
{
    const AITrigger* r = activeRecord(t, index);
    return r ? r->tag : 0;
}

std::string aiTrigger_getTrigger(const AITriggers& t, int index)
{
    const AITrigger* r = activeRecord(t, index);
    return r ? r->text : std::string();
}

std::string aiTrigger_getName(const TypeDatabase& db, const AITriggers& t, int index)
{
    const AITrigger* r = activeRecord(t, index);
    if (!r)
        return std::string();
    if (!r->global)
        return r->name;
    const int type = objectInfo_getIDdAiTrigger(db, static_cast<std::int32_t>(r->tag));
    return objectInfo_getAiTriggerName(db, type) + " (Global)";
}

void aiTrigger_setTag(AITriggers& t, int index, std::uint32_t tag)
{
    if (AITrigger* r = record(t, index))
        setTagActive(t, index, *r, tag);
}

void aiTrigger_setEnabled(AITriggers& t, int index, std::int16_t v)
{
    if (AITrigger* r = record(t, index)) {
        if (r->active && r->enabled == v)
            return;
        r->enabled = v;
        r->enabledText.reset();
        r->enableSet = true;
        markActive(t, *r);
    }
}

void aiTrigger_setGlobal(AITriggers& t, int index, std::int16_t v)
{
    if (AITrigger* r = record(t, index)) {
        r->global = v;
        markActive(t, *r);
    }
}

void aiTrigger_setTrigger(AITriggers& t, int index, std::string_view line)
{
    AITrigger* r = record(t, index);
    if (!r)
        return;
    r->text = std::string(line);
    std::string_view key, value;
    const bool hasValue = text_splitKeyValue(line, key, value);
    const auto tag = text_toHex(hasValue ? key : line);
    r->name = hasValue ? std::string(value.substr(0, value.find(','))) : std::string();
    r->global = 0;
    setTagActive(t, index, *r, tag ? static_cast<std::uint32_t>(*tag) : 0);
}

namespace {
void setEnabledAsRead(AITriggers& t, int index, std::string_view value)
{
    AITrigger& r = *record(t, index);
    // "%[a-z]" reads the value: "yes " and "yes;x" enable too.
    r.enabled = text_leadingRun(value, [](char c) { return c >= 'a' && c <= 'z'; }) == "yes" ? 1 : 0;
    r.enabledText.reset();
    if (value != "yes" && value != "no")
        r.enabledText = std::string(value);
    markActive(t, r);
}

const char* enabledValue(const AITrigger& r) { return r.enabled ? "yes" : "no"; }
} // namespace

namespace {
// The global (or the map's own) AI trigger type with this ID, or none. Only
// asked when a type of the other kind has the same ID, which is rare.
int recordWithTag(const AITriggers& t, std::uint32_t tag, bool global)
{
    for (std::size_t i = 0; i < t.records.size(); ++i)
        if (t.records[i].active && (t.records[i].global != 0) == global && t.records[i].tag == tag)
            return static_cast<int>(i);
    return kAITriggerNone;
}
} // namespace

void aiTrigger_readLine(Map& map, std::string_view line)
{
    AITriggers& t = map_getAITriggers(map);
    // A second line for an ID that a map AI trigger already has is kept as
    // read: two records of one ID could not take their enable lines apart.
    // A line without an ID of base-16 digits is no AI trigger type either:
    // it is kept as read and gets no enable line.
    std::string_view key, value;
    const bool hasId = text_splitKeyValue(line, key, value) && !key.empty() &&
                       key.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
    if (!hasId) {
        keptLines_add(t.keptTypes, line);
        return;
    }
    if (const auto id = text_toHex(key)) {
        const auto tag = static_cast<std::uint32_t>(*id);
        int same = aiTrigger_getIDd(t, tag);
        if (same != kAITriggerNone && recordTable_slot(t, same).global)
            same = recordWithTag(t, tag, false);
        if (same != kAITriggerNone) {
            keptLines_add(t.keptTypes, line);
            return;
        }
    }
    const int index = aiTrigger_getFree(t);
    if (index == kAITriggerNone) {
        keptLines_add(t.keptTypes, line);
        return;
    }
    aiTrigger_setTrigger(t, index, line);
    if (t.enableWaiting.empty())
        return;
    const auto waiting = t.enableWaiting.find(recordTable_slot(t, index).tag);
    if (waiting == t.enableWaiting.end())
        return;
    std::string_view waitingKey, waitingValue;
    text_splitKeyValue(t.keptEnable.lines[waiting->second], waitingKey, waitingValue);
    setEnabledAsRead(t, index, waitingValue);
    record(t, index)->enableRead = true;
    t.keptEnableTaken.resize(t.keptEnable.lines.size());
    t.keptEnableTaken[waiting->second] = true;
    t.enableWaiting.erase(waiting);
}

void aiTrigger_readEnableLine(Map& map, std::string_view line)
{
    AITriggers& t = map_getAITriggers(map);
    std::string_view key, value;
    std::optional<std::uint32_t> id;
    bool global = false;
    if (text_splitKeyValue(line, key, value)) {
        global = key.size() > 2 && key.substr(key.size() - 2) == "-G";
        const std::string_view idText = global ? key.substr(0, key.size() - 2) : key;
        // Only an ID written as the writer writes it goes to a record: any
        // other spelling (more or fewer digits, lower case, stray bytes)
        // would come back changed, so the line is kept as read.
        id = text_parseID(idText);
    }
    if (!id) {
        keptLines_add(t.keptEnable, line);
        return;
    }
    const std::uint32_t tag = *id;
    int index = aiTrigger_getIDd(t, tag);
    // A map type may share a global type's ID: each kind of line goes to its
    // own kind of record.
    if (index != kAITriggerNone && (recordTable_slot(t, index).global != 0) != global)
        index = recordWithTag(t, tag, global);
    if (global) {
        if (index == kAITriggerNone)
            index = aiTrigger_getFree(t);
        if (index == kAITriggerNone) {
            keptLines_add(t.keptEnable, line);
            return;
        }
        if (recordTable_slot(t, index).enableRead) {
            keptLines_add(t.keptEnable, line);
            return;
        }
        aiTrigger_setTag(t, index, tag);
        aiTrigger_setGlobal(t, index, 1);
        setEnabledAsRead(t, index, value);
        record(t, index)->enableRead = true;
        return;
    }
    // A map entry that names no record yet is kept as read; the
    // [AITriggerTypes] line of its ID, should one follow, takes its value.
    if (index == kAITriggerNone) {
        t.enableWaiting.try_emplace(tag, t.keptEnable.lines.size());
        keptLines_add(t.keptEnable, line);
        return;
    }
    if (recordTable_slot(t, index).enableRead) {
        keptLines_add(t.keptEnable, line);
        return;
    }
    setEnabledAsRead(t, index, value);
    record(t, index)->enableRead = true;
}

void aiTrigger_write(const Map& map, std::string& out)
{
    const AITriggers& t = map_getAITriggers(map);
    for (const auto& r : t.records)
        if (r.active && !r.global)
            text_appendLine(out, r.text);
    keptLines_write(t.keptTypes, out);
}

void aiTrigger_writeEnable(const Map& map, std::string& out)
{
    const AITriggers& t = map_getAITriggers(map);
    auto value = [](const AITrigger& r) {
        return r.enabledText ? std::string_view(*r.enabledText) : std::string_view(enabledValue(r));
    };
    for (const auto& r : t.records) {
        if (r.active && r.global && (!r.fromDatabase || r.enableRead || r.enableSet)) {
            text_appendHex8(out, r.tag);
            out += "-G=";
            text_appendLine(out, value(r));
        }
    }
    for (const auto& r : t.records) {
        if (r.active && !r.global) {
            text_appendHex8(out, r.tag);
            out += '=';
            text_appendLine(out, value(r));
        }
    }
    for (std::size_t i = 0; i < t.keptEnable.lines.size(); ++i)
        if (i >= t.keptEnableTaken.size() || !t.keptEnableTaken[i])
            text_appendLine(out, t.keptEnable.lines[i]);
}

} // namespace quib
