#include "document/edit/Held.h"

#include "document/Map.h"
// Holds and copies the records of every module.
#include "document/AITriggers.h"
#include "document/Aircraft.h"
#include "document/Basic.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/Lighting.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/PreviewPack.h"
#include "document/ScenarioFlags.h"
#include "document/ScriptTypes.h"
#include "document/Structure.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Unknown.h"
#include "document/VariableNames.h"
#include "document/Waypoint.h"

#include <algorithm>
#include <utility>

namespace quib {

namespace {

// Lookup caches of a table are rebuilt on their next use.
template <class T>
void invalidateCaches(T& t, int slot)
{
    if constexpr (requires { t.freeHint; })
        t.freeHint = std::min(t.freeHint, static_cast<std::remove_cvref_t<decltype(t.freeHint)>>(std::max(slot, 0)));
    if constexpr (requires { t.byIDValid; })
        t.byIDValid = false;
    if constexpr (requires { t.byTagValid; })
        t.byTagValid = false;
    if constexpr (requires { t.lookupValid; })
        t.lookupValid = false;
}

template <auto Member>
using ModuleOf = typename std::remove_cvref_t<decltype(std::declval<Map&>().*Member)>::element_type;

// A whole module.
template <auto Member>
class HeldModule : public Held {
public:
    HeldModule(const Map& map, Target target)
        : Held(target), module_(std::make_unique<ModuleOf<Member>>(*(map.*Member)))
    {
    }
    void swapWith(Map& map) override { std::swap(map.*Member, module_); }

private:
    std::unique_ptr<ModuleOf<Member>> module_;
};

// One record of a table with a `records` vector.
template <auto Member>
class HeldSlot : public Held {
    using Table = ModuleOf<Member>;
    using Record = typename decltype(Table::records)::value_type;

public:
    HeldSlot(const Map& map, Target target) : Held(target)
    {
        const Table& t = *(map.*Member);
        const auto i = static_cast<std::size_t>(target.slot);
        if (i < t.records.size())
            record_ = t.records[i];
    }
    void swapWith(Map& map) override
    {
        Table& t = *(map.*Member);
        const auto i = static_cast<std::size_t>(target().slot);
        if (i >= t.records.size())
            t.records.resize(i + 1);
        std::swap(t.records[i], record_);
        invalidateCaches(t, target().slot);
    }

private:
    Record record_{};
};

// One cell of an overlay layer, and the layer's text as read (which an
// edited cell drops and undo must bring back).
template <auto Member>
class HeldCell : public Held {
public:
    HeldCell(const Map& map, Target target)
        : Held(target), value_((map.*Member)->cells[static_cast<std::size_t>(target.slot)]), kept_((map.*Member)->kept)
    {
    }
    void swapWith(Map& map) override
    {
        auto& layer = *(map.*Member);
        std::swap(layer.cells[static_cast<std::size_t>(target().slot)], value_);
        std::swap(layer.kept, kept_);
    }

private:
    std::uint8_t value_;
    std::shared_ptr<const KeptPackText> kept_;
};

// The whole map but its random generator, which every command holds on
// its own (see edit::apply).
class HeldMap : public Held {
public:
    HeldMap(const Map& map, Target target) : Held(target), map_(map_clone(map)) {}
    void swapWith(Map& map) override
    {
        std::swap(map, *map_);
        std::swap(map.random, map_->random);
    }

private:
    std::unique_ptr<Map> map_;
};

template <auto Member>
std::unique_ptr<Held> moduleOrSlot(const Map& map, Target t)
{
    if (t.slot < 0)
        return std::make_unique<HeldModule<Member>>(map, t);
    return std::make_unique<HeldSlot<Member>>(map, t);
}

template <auto Member>
std::unique_ptr<Held> moduleOrCell(const Map& map, Target t)
{
    if (t.slot < 0 || t.slot >= static_cast<int>(kOverlayCells))
        return std::make_unique<HeldModule<Member>>(map, Target{t.part, -1});
    return std::make_unique<HeldCell<Member>>(map, t);
}

template <auto Member>
std::unique_ptr<Held> module(const Map& map, Target t)
{
    return std::make_unique<HeldModule<Member>>(map, Target{t.part, -1});
}

} // namespace

std::unique_ptr<Held> held_capture(const Map& map, Target t)
{
    switch (t.part) {
    case DocPart::All:
    case DocPart::File:
        return std::make_unique<HeldMap>(map, Target{DocPart::All, -1});
    case DocPart::Basic: return module<&Map::basic>(map, t);
    case DocPart::SpecialFlags: return module<&Map::specialFlags>(map, t);
    case DocPart::Lighting: return module<&Map::lighting>(map, t);
    case DocPart::Houses: return module<&Map::houses>(map, t);
    case DocPart::Units: return moduleOrSlot<&Map::units>(map, t);
    case DocPart::Infantry: return moduleOrSlot<&Map::infantry>(map, t);
    case DocPart::Structures: return moduleOrSlot<&Map::structures>(map, t);
    case DocPart::Aircraft: return moduleOrSlot<&Map::aircrafts>(map, t);
    case DocPart::Terrain: return moduleOrSlot<&Map::terrain>(map, t);
    case DocPart::Waypoints: return moduleOrSlot<&Map::waypoints>(map, t);
    case DocPart::Celltags: return moduleOrSlot<&Map::celltags>(map, t);
    case DocPart::Tubes: return moduleOrSlot<&Map::tubes>(map, t);
    case DocPart::MapPack: return module<&Map::mapPack>(map, t);
    case DocPart::OverlayPack: return moduleOrCell<&Map::overlayPack>(map, t);
    case DocPart::OverlayDataPack: return moduleOrCell<&Map::overlayDataPack>(map, t);
    case DocPart::PreviewPack: return module<&Map::previewPack>(map, t);
    case DocPart::Unknown: return module<&Map::unknown>(map, t);
    case DocPart::Triggers: return moduleOrSlot<&Map::triggers>(map, t);
    case DocPart::Teamtypes: return moduleOrSlot<&Map::teamtypes>(map, t);
    case DocPart::Scripttypes: return moduleOrSlot<&Map::scripttypes>(map, t);
    case DocPart::Taskforces: return moduleOrSlot<&Map::taskforces>(map, t);
    case DocPart::AITriggers: return moduleOrSlot<&Map::aiTriggers>(map, t);
    case DocPart::VariableNames: return module<&Map::variableNames>(map, t);
    }
    return std::make_unique<HeldMap>(map, Target{DocPart::All, -1});
}

std::vector<Target> held_normalize(std::vector<Target> targets)
{
    for (Target& t : targets) {
        if (t.part == DocPart::File)
            t = Target{DocPart::All, -1};
        if (t.slot < -1)
            t.slot = -1;
    }
    if (std::any_of(targets.begin(), targets.end(), [](const Target& t) { return t.part == DocPart::All; }))
        return {Target{DocPart::All, -1}};
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        return a.part != b.part ? a.part < b.part : a.slot < b.slot;
    });
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    std::vector<Target> out;
    for (const Target& t : targets) {
        if (!out.empty() && out.back().part == t.part && out.back().slot == -1)
            continue; // the whole part is held already
        out.push_back(t);
    }
    return out;
}

std::unique_ptr<Map> map_clone(const Map& map)
{
    auto copy = std::make_unique<Map>();
    copy->types = map.types;
    copy->random = map.random;
    auto one = [](const auto& from, auto& to) {
        using M = typename std::remove_cvref_t<decltype(from)>::element_type;
        to = from ? std::make_unique<M>(*from) : nullptr;
    };
    one(map.waypoints, copy->waypoints);
    one(map.previewPack, copy->previewPack);
    one(map.overlayDataPack, copy->overlayDataPack);
    one(map.overlayPack, copy->overlayPack);
    one(map.mapPack, copy->mapPack);
    one(map.basic, copy->basic);
    one(map.specialFlags, copy->specialFlags);
    one(map.lighting, copy->lighting);
    one(map.houses, copy->houses);
    one(map.units, copy->units);
    one(map.structures, copy->structures);
    one(map.infantry, copy->infantry);
    one(map.aircrafts, copy->aircrafts);
    one(map.terrain, copy->terrain);
    one(map.tubes, copy->tubes);
    one(map.unknown, copy->unknown);
    one(map.triggers, copy->triggers);
    one(map.celltags, copy->celltags);
    one(map.teamtypes, copy->teamtypes);
    one(map.scripttypes, copy->scripttypes);
    one(map.taskforces, copy->taskforces);
    one(map.aiTriggers, copy->aiTriggers);
    one(map.variableNames, copy->variableNames);
    return copy;
}

} // namespace quib
