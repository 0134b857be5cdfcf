/*
 * Holds the state of the [SpecialFlags] section as numbers plus the text those numbers cannot
 * reproduce, so that a file can be written back as it was read. Body lines go through
 * specialFlags_readLine one at a time, and specialFlags_afterReading then marks the record as
 * coming from a file. Setters go through specialFlags_set, which drops outdated text and notes the
 * key in the read order. specialFlags_write renders each flag with lineText in the order that the
 * ReadOrder member gives.
 */
#include "document/ScenarioFlags.h"

#include "core/Fatal.h"
#include "core/Text.h"
#include "document/Map.h"

#include <new>

namespace quib {

namespace {

// Indexed by the enumerator's value, so the order must match SpecialFlag exactly. A missing entry
// would still compile and leave an empty key at the end.
constexpr std::array<std::string_view, kSpecialFlagCount> kKeys = {
    "TiberiumGrows", "TiberiumSpreads", "TiberiumExplosive", "DestroyableBridges", "MCVDeploy",
    "InitialVeteran", "FixedAlliance", "HarvesterImmune", "FogOfWar", "Inert",
    "IonStorms", "Meteorites", "Visceroids",
};

int indexOf(SpecialFlag f) { return static_cast<int>(f); }

// The whole line flag `i` is written with.
std::string lineText(const SpecialFlags& r, std::size_t i)
{
    return std::string(kKeys[i]) + "=" + (r.keptValues[i] ? *r.keptValues[i] : std::string(r.flags[i] ? "yes" : "no"));
}

} // namespace

std::unique_ptr<SpecialFlags> specialFlags_create()
{
    try {
        return std::make_unique<SpecialFlags>();
    } catch (const std::bad_alloc&) {
        crash("Unable to allocate memory for special flags");
    }
}

void specialFlags_reset(SpecialFlags& r) { r = SpecialFlags{}; }

void specialFlags_destroy(std::unique_ptr<SpecialFlags>& r) { r.reset(); }

std::string_view specialFlags_key(SpecialFlag f) { return kKeys[static_cast<std::size_t>(indexOf(f))]; }

std::int16_t specialFlags_get(const SpecialFlags& r, SpecialFlag f) { return r.flags[static_cast<std::size_t>(indexOf(f))]; }

void specialFlags_set(SpecialFlags& r, SpecialFlag f, std::int16_t v)
{
    const auto i = static_cast<std::size_t>(indexOf(f));
    // Setting the value already held keeps the text as read: a flag read from "yes;x" is 1, and
    // setting 1 still writes "yes;x".
    if (r.flags[i] == v)
        return;
    r.flags[i] = v;
    r.keptValues[i].reset();
    readOrder_markSet(r.order, indexOf(f));
}

// Defines the named getter and setter of one flag; Name is pasted into the function names and
// field picks the enumerator.
#define QUIB_SPECIAL_FLAG(Name, field)                                                                          \
    std::int16_t specialFlags_get##Name(const SpecialFlags& r) { return specialFlags_get(r, SpecialFlag::field); } \
    void specialFlags_set##Name(SpecialFlags& r, std::int16_t v) { specialFlags_set(r, SpecialFlag::field, v); }

QUIB_SPECIAL_FLAG(TiberiumGrows, tiberiumGrows)
QUIB_SPECIAL_FLAG(TiberiumSpreads, tiberiumSpreads)
QUIB_SPECIAL_FLAG(TiberiumExplosive, tiberiumExplosive)
QUIB_SPECIAL_FLAG(DestroyableBridges, destroyableBridges)
QUIB_SPECIAL_FLAG(MCVDeploy, mcvDeploy)
QUIB_SPECIAL_FLAG(InitialVeteran, initialVeteran)
QUIB_SPECIAL_FLAG(FixedAlliance, fixedAlliance)
QUIB_SPECIAL_FLAG(HarvesterImmune, harvesterImmune)
QUIB_SPECIAL_FLAG(FogOfWar, fogOfWar)
QUIB_SPECIAL_FLAG(Inert, inert)
QUIB_SPECIAL_FLAG(IonStorms, ionStorms)
QUIB_SPECIAL_FLAG(Meteorites, meteorites)
QUIB_SPECIAL_FLAG(Visceroids, visceroids)

#undef QUIB_SPECIAL_FLAG

void specialFlags_readLine(Map& map, std::string_view line)
{
    SpecialFlags& r = map_getSpecialFlags(map);
    readOrder_readKeyedLine(
        r.order, r.kept, kKeys, line, [&r](std::size_t i) { return lineText(r, i); },
        [&r](std::size_t i, std::string_view value) {
            // The whole run is compared, not its first three letters: "yes;x" gives "yes" and 1,
            // while "yesx" gives 0. "Yes" gives an empty run, so 0, and its text is kept.
            const auto run = text_leadingRun(value, [](char c) { return c >= 'a' && c <= 'z'; });
            r.flags[i] = run == "yes" ? 1 : 0;
            if (value == "yes" || value == "no")
                r.keptValues[i].reset();
            else
                r.keptValues[i] = std::string(value);
        });
}

void specialFlags_afterReading(Map& map) { map_getSpecialFlags(map).order.fromFile = true; }

void specialFlags_write(const Map& map, std::string& out)
{
    const SpecialFlags& r = map_getSpecialFlags(map);
    readOrder_writeInRecordOrder<kSpecialFlagCount>(r.order, r.kept, out,
                                     [&r](int field) { return lineText(r, static_cast<std::size_t>(field)); });
}

} // namespace quib
