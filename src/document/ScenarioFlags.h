#pragma once
// Special flags: the thirteen yes/no switches of [SpecialFlags].
#include "core/KeptLines.h"
#include "document/ReadOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quib {

struct Map;

// The flags in record order, which is also the order of the written lines.
enum class SpecialFlag {
    tiberiumGrows,
    tiberiumSpreads,
    tiberiumExplosive,
    destroyableBridges,
    mcvDeploy,
    initialVeteran,
    fixedAlliance,
    harvesterImmune,
    fogOfWar,
    inert,
    ionStorms,
    meteorites,
    visceroids,
};
inline constexpr int kSpecialFlagCount = 13;

struct SpecialFlags {
    // 0 or 1 each (stored as given by the setters), indexed by SpecialFlag.
    std::array<std::int16_t, kSpecialFlagCount> flags{};
    // The value text of a flag whose line was neither "yes" nor "no"; it is
    // written back instead of the flag until the flag is changed.
    std::array<std::optional<std::string>, kSpecialFlagCount> keptValues{};
    // Lines of the section that no key here takes, and repeated keys.
    KeptLines kept;
    // The keys the file's section had and their order, and the flags set
    // since; a document read from a file writes only those.
    ReadOrder order;
    friend bool operator==(const SpecialFlags&, const SpecialFlags&) = default;
};

// Allocates the record at its reset values; "Unable to allocate memory for
// special flags" through crash when that fails.
std::unique_ptr<SpecialFlags> specialFlags_create();
// Every flag 0, nothing kept.
void specialFlags_reset(SpecialFlags& r);
void specialFlags_destroy(std::unique_ptr<SpecialFlags>& r);

// The key of a flag ("TiberiumGrows", "MCVDeploy", ...).
std::string_view specialFlags_key(SpecialFlag f);

// Generic access by flag. A set that changes the value drops the flag's kept
// value text and has the key written even when the file lacked it.
std::int16_t specialFlags_get(const SpecialFlags& r, SpecialFlag f);
void specialFlags_set(SpecialFlags& r, SpecialFlag f, std::int16_t v);

std::int16_t specialFlags_getTiberiumGrows(const SpecialFlags& r);
std::int16_t specialFlags_getTiberiumSpreads(const SpecialFlags& r);
std::int16_t specialFlags_getTiberiumExplosive(const SpecialFlags& r);
std::int16_t specialFlags_getDestroyableBridges(const SpecialFlags& r);
std::int16_t specialFlags_getMCVDeploy(const SpecialFlags& r);
std::int16_t specialFlags_getInitialVeteran(const SpecialFlags& r);
std::int16_t specialFlags_getFixedAlliance(const SpecialFlags& r);
std::int16_t specialFlags_getHarvesterImmune(const SpecialFlags& r);
std::int16_t specialFlags_getFogOfWar(const SpecialFlags& r);
std::int16_t specialFlags_getInert(const SpecialFlags& r);
std::int16_t specialFlags_getIonStorms(const SpecialFlags& r);
std::int16_t specialFlags_getMeteorites(const SpecialFlags& r);
std::int16_t specialFlags_getVisceroids(const SpecialFlags& r);

void specialFlags_setTiberiumGrows(SpecialFlags& r, std::int16_t v);
void specialFlags_setTiberiumSpreads(SpecialFlags& r, std::int16_t v);
void specialFlags_setTiberiumExplosive(SpecialFlags& r, std::int16_t v);
void specialFlags_setDestroyableBridges(SpecialFlags& r, std::int16_t v);
void specialFlags_setMCVDeploy(SpecialFlags& r, std::int16_t v);
void specialFlags_setInitialVeteran(SpecialFlags& r, std::int16_t v);
void specialFlags_setFixedAlliance(SpecialFlags& r, std::int16_t v);
void specialFlags_setHarvesterImmune(SpecialFlags& r, std::int16_t v);
void specialFlags_setFogOfWar(SpecialFlags& r, std::int16_t v);
void specialFlags_setInert(SpecialFlags& r, std::int16_t v);
void specialFlags_setIonStorms(SpecialFlags& r, std::int16_t v);
void specialFlags_setMeteorites(SpecialFlags& r, std::int16_t v);
void specialFlags_setVisceroids(SpecialFlags& r, std::int16_t v);

// One body line of [SpecialFlags] (without its line end). The value's
// leading run of lower-case letters is read: a flag is 1 only when that run
// is exactly "yes" ("yes ", "yes;x" are yes); a value other than "yes" or
// "no" is kept as text. Lines with other keys, and repeated keys, are kept.
void specialFlags_readLine(Map& map, std::string_view line);
// After the whole file is read: the record now writes only the keys read
// and those set later.
void specialFlags_afterReading(Map& map);
// The section body, each line ended with CR LF: for a document read from a
// file the lines as read, then the flags set since that the file lacked;
// otherwise every flag in record order as "Key=yes" / "Key=no" (or its kept
// value text), then the kept lines.
void specialFlags_write(const Map& map, std::string& out);

} // namespace quib
