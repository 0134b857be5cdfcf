#include "document/Triggers.h"

#include "document/ModuleAlloc.h"

namespace quib {

namespace {
bool valid(std::int32_t index) { return index >= 0 && index < kTriggerCapacity; }

const Trigger* inUse(const Triggers& t, std::int32_t index)
{
    if (!valid(index) || !t.records[static_cast<std::size_t>(index)].active)
        return nullptr;
    return &t.records[static_cast<std::size_t>(index)];
}

void rebuildLookup(const Triggers& t)
{
    t.byID.clear();
    t.byTagID.clear();
    for (std::int32_t i = 0; i < kTriggerCapacity; ++i) {
        const Trigger& r = t.records[static_cast<std::size_t>(i)];
        if (!r.active)
            continue;
        t.byID.emplace(r.id, i);
        if (r.tagID != 0)
            t.byTagID.emplace(r.tagID, i);
    }
    t.lookupValid = true;
}
} // namespace

std::unique_ptr<Triggers> trigger_create() { return module_allocate<Triggers>("triggers"); }

void trigger_reset(Triggers& r) { r = Triggers{}; }

void trigger_destroy(std::unique_ptr<Triggers>& r) { r.reset(); }

std::int32_t trigger_getNumTriggers(const Triggers& t)
{
    std::int32_t n = 0;
    for (const Trigger& r : t.records)
        n += r.active ? 1 : 0;
    return n;
}

std::int32_t trigger_getFree(const Triggers& t)
{
    for (std::int32_t i = 0; i < kTriggerCapacity; ++i)
        if (!t.records[static_cast<std::size_t>(i)].active)
            return i;
    return kTriggerNone;
}

std::int32_t trigger_getIDd(const Triggers& t, std::uint32_t id)
{
    if (!t.lookupValid)
        rebuildLookup(t);
    const auto it = t.byID.find(id);
    return it == t.byID.end() ? kTriggerNone : it->second;
}

std::int32_t trigger_getTagIDd(const Triggers& t, std::uint32_t tagID)
{
    if (!t.lookupValid)
        rebuildLookup(t);
    const auto it = t.byTagID.find(tagID);
    return it == t.byTagID.end() ? kTriggerNone : it->second;
}

bool trigger_isActive(const Triggers& t, std::int32_t index) { return inUse(t, index) != nullptr; }

std::uint32_t trigger_getID(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? r->id : 0;
}

std::uint32_t trigger_getTagID(const Triggers& t, std::int32_t index)
{
    const Trigger* r = inUse(t, index);
    return r ? r->tagID : 0;
}

} // namespace quib
