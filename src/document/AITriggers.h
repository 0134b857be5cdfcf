#pragma once
// AI trigger types the scenario knows: the global ones, which the game
// defines and the type database lists, and the map's own from
// [AITriggerTypes]. For each the table keeps whether it is enabled in this
// scenario ([AITriggerTypesEnable]). A map AI trigger's definition is not
// interpreted: its whole line is kept and only its ID and name are taken
// from it.
#include "core/KeptLines.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quib {

struct Map;
class TypeDatabase;

inline constexpr int kAITriggerCapacity = 5000;
// The no-record index: getFree on a full table, getIDd when nothing matches.
inline constexpr int kAITriggerNone = kAITriggerCapacity + 1;

struct AITrigger {
    std::int16_t active = 0;
    std::int16_t enabled = 0;
    // An enable value other than "yes" / "no" (only "yes" enables), written
    // back as read until enabled is set.
    std::optional<std::string> enabledText;
    // 1: a global AI trigger type (type database or a "-G" entry); 0: the
    // map's own.
    std::int16_t global = 0;
    std::uint32_t tag = 0;
    // A map AI trigger's whole [AITriggerTypes] line; empty for a global one.
    std::string text;
    // A map AI trigger's name, taken from its line.
    std::string name;
    // An [AITriggerTypesEnable] line has given this record its value; a
    // second line for the same ID is kept as read instead of overriding it.
    bool enableRead = false;
    // A global type that the reset took from the type database, and whether
    // the editing layer has changed its state since. Such a type gets an
    // [AITriggerTypesEnable] entry only when the file had one for it or its
    // state was changed: an entry the file lacked would override the game's
    // own default.
    bool fromDatabase = false;
    bool enableSet = false;
    friend bool operator==(const AITrigger&, const AITrigger&) = default;
};

struct AITriggers {
    // Grows as slots are used; slots beyond it are at their reset values.
    std::vector<AITrigger> records;
    // [AITriggerTypes] lines beyond the table.
    KeptLines keptTypes;
    // [AITriggerTypesEnable] lines that name no record (or beyond the table)
    // or that do not parse; written back at the end of that section.
    KeptLines keptEnable;
    // A map entry read before the [AITriggerTypes] line of its ID waits
    // among the kept lines (tag -> its position); the line that defines the
    // ID takes its value, and the kept line is then no longer written.
    std::unordered_map<std::uint32_t, std::size_t> enableWaiting;
    std::vector<bool> keptEnableTaken;
    // tag -> lowest index in use, rebuilt on demand.
    mutable std::unordered_map<std::uint32_t, int> byTag;
    mutable bool byTagValid = false;
    // Every index below this one is in use.
    mutable int freeHint = 0;
    friend bool operator==(const AITriggers&, const AITriggers&) = default;
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for AITriggers" through crash when that fails. Reset clears every
// record, then gives the type database's AI trigger types, in database
// order, records 0 to N - 1: in use, global, enabled.
std::unique_ptr<AITriggers> aiTrigger_create(const TypeDatabase& db);
void aiTrigger_reset(const TypeDatabase& db, AITriggers& r);
void aiTrigger_destroy(std::unique_ptr<AITriggers>& r);

// Lowest index not in use, or kAITriggerNone.
int aiTrigger_getFree(const AITriggers& t);
// Lowest index in use whose tag equals the ID, or kAITriggerNone.
int aiTrigger_getIDd(const AITriggers& t, std::uint32_t id);
// The field; 0 for a record not in use or an index outside the table.
std::int16_t aiTrigger_isActive(const AITriggers& t, int index);
std::int16_t aiTrigger_getEnabled(const AITriggers& t, int index);
std::int16_t aiTrigger_getGlobal(const AITriggers& t, int index);
std::uint32_t aiTrigger_getTag(const AITriggers& t, int index);
// The kept line of a record in use ("" otherwise).
std::string aiTrigger_getTrigger(const AITriggers& t, int index);
// A map AI trigger's name; for a global one "%s (Global)" with the type
// database's name of its ID; "" for a record not in use.
std::string aiTrigger_getName(const TypeDatabase& db, const AITriggers& t, int index);
// Store the field and mark the record in use. setEnabled with the value a
// record in use already holds changes nothing (a value kept as read stays).
void aiTrigger_setTag(AITriggers& t, int index, std::uint32_t tag);
void aiTrigger_setEnabled(AITriggers& t, int index, std::int16_t v);
void aiTrigger_setGlobal(AITriggers& t, int index, std::int16_t v);
// Keeps the line as the record's text and takes tag and name from it
// ("%X=%[^,]": the ID before '=', the name up to the first comma; a part
// that is missing gives 0 / ""); the record becomes a map AI trigger in use.
void aiTrigger_setTrigger(AITriggers& t, int index, std::string_view line);

// [AITriggerTypes]: each body line whole, in a free record.
void aiTrigger_readLine(Map& map, std::string_view line);
// [AITriggerTypesEnable]: "%X-G=yes|no" for a global entry (a new global
// record when no record has the ID), "%X=yes|no" for a map AI trigger.
void aiTrigger_readEnableLine(Map& map, std::string_view line);
// Body of [AITriggerTypes]: every map AI trigger's line, then kept lines.
void aiTrigger_write(const Map& map, std::string& out);
// Body of [AITriggerTypesEnable]: "%.8X-G=%s" per global record (a type of
// the database only when read or changed), then "%.8X=%s" per map AI
// trigger, then kept lines.
void aiTrigger_writeEnable(const Map& map, std::string& out);

} // namespace quib
