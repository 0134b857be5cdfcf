#pragma once
// Triggers: the scenario's scripted triggers with their events, actions and
// tags. One record holds what the file spreads over [Triggers], [Events],
// [Actions] and [Tags]; the index is the record's identity in memory, the
// 32-bit IDs are its identity in the file.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quib {

// Size of the table, and the index that means "no trigger" (not linked, not
// found, table full).
inline constexpr std::int32_t kTriggerCapacity = 5000;
inline constexpr std::int32_t kTriggerNone = kTriggerCapacity + 1;
// Events and actions one record holds.
inline constexpr std::int32_t kTriggerMaxEvents = 32;
inline constexpr std::int32_t kTriggerMaxActions = 32;

struct TriggerEvent {
    std::int32_t type = 0;
    std::int32_t param1 = 0;
    std::int32_t param2 = 0;
};

struct TriggerAction {
    std::int32_t type = 0;
    std::int32_t params[6] = {};
    std::int32_t waypoint = 0;
};

struct Trigger {
    std::string name;
    std::int16_t active = 0;
    std::int16_t house = 0;
    std::int16_t unknown[5] = {0, 1, 1, 1, 0};
    std::int32_t seq = kTriggerNone;
    std::int16_t tagRepeating = 0;
    std::int16_t reqEvents = 0;
    std::uint32_t id = 0;
    std::uint32_t tagID = 0;
    std::vector<TriggerEvent> events;
    std::vector<TriggerAction> actions;
};

struct Triggers {
    std::vector<Trigger> records = std::vector<Trigger>(kTriggerCapacity);
    // ID and tag ID to lowest index in use; rebuilt on the first lookup
    // after a change.
    mutable std::unordered_map<std::uint32_t, std::int32_t> byID;
    mutable std::unordered_map<std::uint32_t, std::int32_t> byTagID;
    mutable bool lookupValid = false;
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for triggers" through crash when that fails.
std::unique_ptr<Triggers> trigger_create();
void trigger_reset(Triggers& r);
void trigger_destroy(std::unique_ptr<Triggers>& r);

// Number of records in use; lowest free index or kTriggerNone.
std::int32_t trigger_getNumTriggers(const Triggers& t);
std::int32_t trigger_getFree(const Triggers& t);
// Lowest index in use whose ID (tag ID) equals the argument, or
// kTriggerNone. A tag ID of 0 means "no tag" and finds nothing.
std::int32_t trigger_getIDd(const Triggers& t, std::uint32_t id);
std::int32_t trigger_getTagIDd(const Triggers& t, std::uint32_t tagID);

bool trigger_isActive(const Triggers& t, std::int32_t index);
std::uint32_t trigger_getID(const Triggers& t, std::int32_t index);
std::uint32_t trigger_getTagID(const Triggers& t, std::int32_t index);

} // namespace quib
