/*
 * Stores variable names with their ids in a growing vector and converts them to and from numbered
 * text lines. Setters grow the vector and mark the slot active, while getters treat an inactive or
 * absent slot as having no record. freeHint is shared by the search and the operations that free a
 * slot, and no free slot may lie below it. Value text that does not simply spell the id is kept in
 * valueTail and written back until the id changes.
 */
#include "document/VariableNames.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"
#include "document/RecordTable.h"

#include <algorithm>

namespace quib {

namespace {

bool valid(int index) { return index >= 0 && index < kVariableNameCapacity; }

// The record vector grows as slots are used: a slot it does not hold reads
// as a reset record (recordTable_slot) and is added when it is changed.
VariableName* record(VariableNames& t, int index)
{
    if (!valid(index))
        return nullptr;
    if (static_cast<std::size_t>(index) >= t.records.size())
        t.records.resize(static_cast<std::size_t>(index) + 1);
    // The pointer holds only until the vector next grows or loses a record, so fetch it again
    // after such a call.
    return &t.records[static_cast<std::size_t>(index)];
}

const VariableName* activeRecord(const VariableNames& t, int index)
{
    const VariableName* r = valid(index) ? &recordTable_slot(t, index) : nullptr;
    return r && r->active ? r : nullptr;
}

bool isDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::unique_ptr<VariableNames> variablename_create() { return module_allocate<VariableNames>("variable names"); }

// Assigning a fresh table also resets freeHint and the kept lines; an old hint would hide free
// slots below it.
void variablename_reset(VariableNames& r) { r = VariableNames{}; }

void variablename_destroy(std::unique_ptr<VariableNames>& r) { r.reset(); }

int variablename_getFree(const VariableNames& t)
{
    // Every slot the vector does not hold is free.
    const int size = static_cast<int>(std::min<std::size_t>(t.records.size(), kVariableNameCapacity));
    // Starting at the hint is enough because slots below it are active. The hint may be too low,
    // which only costs extra steps, but never too high.
    for (int i = t.freeHint; i < size; ++i) {
        if (!t.records[static_cast<std::size_t>(i)].active) {
            t.freeHint = i;
            return i;
        }
    }
    t.freeHint = size;
    return size < kVariableNameCapacity ? size : kVariableNameNone;
}

std::int16_t variablename_isActive(const VariableNames& t, int index) { return activeRecord(t, index) ? 1 : 0; }

void variablename_setActive(VariableNames& t, int index, std::int16_t v)
{
    if (VariableName* r = record(t, index)) {
        r->active = v;
        if (!v)
            t.freeHint = std::min(t.freeHint, index);
    }
}

bool variablename_delete(VariableNames& t, int index)
{
    if (!activeRecord(t, index))
        return false;
    // An active record is one the vector holds, so the erase is in range. Later records move down
    // by one: after deleting 2, the former 3 is 2, and indices held by callers shift likewise.
    t.records.erase(t.records.begin() + index);
    t.freeHint = std::min(t.freeHint, index);
    return true;
}

void variablename_setID(VariableNames& t, int index, std::int32_t id)
{
    if (VariableName* r = record(t, index)) {
        // The kept text belongs to the old id. Setting the same id again on an active slot leaves
        // it, so the line is still written as it was read.
        if (!r->active || r->id != id)
            r->valueTail.reset();
        r->id = id;
        r->active = 1;
    }
}

void variablename_setName(VariableNames& t, int index, std::string_view name)
{
    if (VariableName* r = record(t, index)) {
        r->name = std::string(name);
        r->active = 1;
    }
}

std::int32_t variablename_getID(const VariableNames& t, int index)
{
    const VariableName* r = activeRecord(t, index);
    return r ? r->id : 0;
}

std::string variablename_getName(const VariableNames& t, int index)
{
    const VariableName* r = activeRecord(t, index);
    return r ? r->name : std::string("No name");
}

void variablename_readLine(Map& map, std::string_view line)
{
    VariableNames& t = map_getVariableNames(map);
    std::string_view key, value;
    const int index = text_splitKeyValue(line, key, value) && isDigits(key) ? variablename_getFree(t) : kVariableNameNone;
    if (index == kVariableNameNone) {
        keptLines_add(t.kept, line);
        return;
    }
    const auto comma = value.find(',');
    const auto id = comma == std::string_view::npos || comma == 0 ? std::nullopt : text_toLong(value.substr(comma + 1));
    variablename_setName(t, index, value.substr(0, comma));
    variablename_setID(t, index, id ? static_cast<std::int32_t>(*id) : 0);
    const std::string_view tail = comma == std::string_view::npos ? std::string_view() : value.substr(comma);
    VariableName& r = *record(t, index);
    // For "3=Door" there is no comma, so the id is 0 and an empty tail is kept. The writer then
    // adds nothing after the name, where a missing valueTail would give ",0".
    if (!(tail.starts_with(',') && text_spellsInt(tail.substr(1), r.id)))
        r.valueTail = std::string(tail);
}

void variablename_write(const Map& map, std::string& out)
{
    const VariableNames& t = map_getVariableNames(map);
    int n = 0;
    for (const auto& r : t.records) {
        if (!r.active)
            continue;
        text_appendInt(out, n++);
        out += '=';
        out += r.name;
        text_appendLine(out, r.valueTail ? *r.valueTail : text_format(",%d", r.id));
    }
    keptLines_write(t.kept, out);
}

} // namespace quib
