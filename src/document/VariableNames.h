#pragma once
// The scenario's named variables, one [VariableNames] line each:
// "number=name,initial value". A variable's number in the file is its
// position among the variables in use, not its index: the reader gives the
// lines indices 0, 1, 2 ... in file order and the writer closes up any gap.
// Trigger parameters name variables by index, so a delete takes the record
// out and the later ones move down (trigger_deleteVariable re-aims them).
#include "core/KeptLines.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct Map;

inline constexpr int kVariableNameCapacity = 5000;
// The no-record index: getFree on a full table.
inline constexpr int kVariableNameNone = kVariableNameCapacity + 1;

struct VariableName {
    std::int16_t active = 0;
    std::string name;
    // The number after the name (the variables window's "Initially set").
    std::int32_t id = 0;
    // What followed the name in the file when it was not ",number" (no
    // comma, ",x", ",1,extra"), written back as read until the number is set.
    std::optional<std::string> valueTail;
    friend bool operator==(const VariableName&, const VariableName&) = default;
};

struct VariableNames {
    // Grows as slots are used; slots beyond it are at their reset values.
    std::vector<VariableName> records;
    // Lines whose key is not a number, and lines beyond the table; written
    // back after the variables.
    KeptLines kept;
    // Every index below this one is in use.
    mutable int freeHint = 0;
    friend bool operator==(const VariableNames&, const VariableNames&) = default;
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for variable names" through crash when that fails.
std::unique_ptr<VariableNames> variablename_create();
void variablename_reset(VariableNames& r);
void variablename_destroy(std::unique_ptr<VariableNames>& r);

// Lowest index not in use, or kVariableNameNone.
int variablename_getFree(const VariableNames& t);
std::int16_t variablename_isActive(const VariableNames& t, int index);
// Stores only the in-use flag; name and number stay as they were.
void variablename_setActive(VariableNames& t, int index, std::int16_t v);
// Takes record `index` out: the later records move down one index. False
// when the index is outside the table or not in use.
bool variablename_delete(VariableNames& t, int index);
// Store the field and mark the record in use. setID with the number a
// record in use holds keeps the text that followed the name as read.
void variablename_setID(VariableNames& t, int index, std::int32_t id);
void variablename_setName(VariableNames& t, int index, std::string_view name);
// The number of a record in use, else 0.
std::int32_t variablename_getID(const VariableNames& t, int index);
// The name of a record in use, else "No name".
std::string variablename_getName(const VariableNames& t, int index);

// [VariableNames]: "%[0-9]=%[^,],%d"; the number before '=' is not used,
// each line takes the lowest free record. A missing name or number gives
// "" / 0.
void variablename_readLine(Map& map, std::string_view line);
// Body of [VariableNames]: "%d=%s,%d" per record in use with a running
// number from 0, then the kept lines.
void variablename_write(const Map& map, std::string& out);

} // namespace quib
