#pragma once
// Basic settings: the scenario's global settings of [Basic] — flags,
// numbers, the player's house, the movies and music theme, the carried-over
// money and the scenario's name.
#include "core/KeptLines.h"
#include "document/House.h"
#include "document/ReadOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quib {

struct Map;

// Every field of the record, in record order.
enum class BasicField {
    endOfGame,
    skipScore,
    oneTimeOnly,
    skipMapSelect,
    official,
    ignoreGlobalAITriggers,
    truckCrate,
    trainCrate,
    tiberiumGrowthEnabled,
    veinGrowthEnabled,
    iceGrowthEnabled,
    tiberiumDeathToVisceroid,
    freeRadar,
    newINIFormat,
    carryOverCap,
    percent,
    multiplayerOnly,
    initTime,
    homeCell,
    altHomeCell,
    player,
    theme,
    intro,
    brief,
    win,
    lose,
    action,
    postScore,
    preMapSelect,
    startingDropships,
    fillSilos,
    timerInherit,
    carryOverMoney,
    name,
};
inline constexpr int kBasicFieldCount = 34;

struct Basic {
    // Flags (0 or 1 as read; setters store what they are given).
    std::int16_t endOfGame = 0;
    std::int16_t skipScore = 0;
    std::int16_t oneTimeOnly = 0;
    std::int16_t skipMapSelect = 0;
    std::int16_t official = 0;
    std::int16_t ignoreGlobalAITriggers = 0;
    std::int16_t truckCrate = 0;
    std::int16_t trainCrate = 0;
    std::int16_t tiberiumGrowthEnabled = 0;
    std::int16_t veinGrowthEnabled = 0;
    std::int16_t iceGrowthEnabled = 0;
    std::int16_t tiberiumDeathToVisceroid = 0;
    std::int16_t freeRadar = 0;
    // Numbers.
    std::int16_t newINIFormat = 4;
    std::int16_t carryOverCap = 0;
    std::int16_t percent = 0;
    std::int16_t multiplayerOnly = 0;
    std::int16_t initTime = 10000;
    std::int16_t homeCell = 0;
    std::int16_t altHomeCell = 0;
    // House index of the player's house; kNoHouse after a reset.
    std::int16_t player = kNoHouse;
    // Theme and movie table indices; -1 (none) after a reset.
    std::int16_t theme = -1;
    std::int16_t intro = -1;
    std::int16_t brief = -1;
    std::int16_t win = -1;
    std::int16_t lose = -1;
    std::int16_t action = -1;
    std::int16_t postScore = -1;
    std::int16_t preMapSelect = -1;
    std::int16_t startingDropships = 0;
    std::int16_t fillSilos = 0;
    std::int16_t timerInherit = 0;
    double carryOverMoney = 0.0;
    std::string name;

    // The value text of a line whose value the record does not hold exactly
    // (a movie the type database lacks, "InitTime=99999", "Official=true",
    // a Player house without a slot yet), indexed by BasicField; written
    // back instead of the field until the field is changed.
    std::array<std::optional<std::string>, kBasicFieldCount> keptValues{};
    // Lines of the section that no key here takes (GameMode, MaxPlayer ...),
    // and repeated keys.
    KeptLines kept;
    // The keys the file's section had and their order, and the fields set
    // since; a document read from a file writes only those.
    ReadOrder order;
    friend bool operator==(const Basic&, const Basic&) = default;
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for basic settings" through crash when that fails.
std::unique_ptr<Basic> basic_create();
// Every field to the values above, nothing kept. (Every field is reset, so
// that no setting of the previous document leaks into the next one.)
void basic_reset(Basic& r);
void basic_destroy(std::unique_ptr<Basic>& r);

// The key of a field ("EndOfGame", "Brief", "Name" ...).
std::string_view basic_key(BasicField f);
// The value text kept for a field, or nullopt.
std::optional<std::string> basic_getKeptValue(const Basic& r, BasicField f);

// One getter and one setter per field. A setter that changes the field's
// value drops its kept text and has the key written even when the file
// lacked it; storing the value the field already holds changes nothing.
std::int16_t basic_getEndOfGame(const Basic& r);
std::int16_t basic_getSkipScore(const Basic& r);
std::int16_t basic_getOneTimeOnly(const Basic& r);
std::int16_t basic_getSkipMapSelect(const Basic& r);
std::int16_t basic_getOfficial(const Basic& r);
std::int16_t basic_getIgnoreGlobalAITriggers(const Basic& r);
std::int16_t basic_getTruckCrate(const Basic& r);
std::int16_t basic_getTrainCrate(const Basic& r);
std::int16_t basic_getTiberiumGrowthEnabled(const Basic& r);
std::int16_t basic_getVeinGrowthEnabled(const Basic& r);
std::int16_t basic_getIceGrowthEnabled(const Basic& r);
std::int16_t basic_getTiberiumDeathToVisceroid(const Basic& r);
std::int16_t basic_getFreeRadar(const Basic& r);
std::int16_t basic_getNewINIFormat(const Basic& r);
std::int16_t basic_getCarryOverCap(const Basic& r);
std::int16_t basic_getPercent(const Basic& r);
std::int16_t basic_getMultiplayerOnly(const Basic& r);
std::int16_t basic_getInitTime(const Basic& r);
std::int16_t basic_getHomeCell(const Basic& r);
std::int16_t basic_getAltHomeCell(const Basic& r);
std::int16_t basic_getPlayer(const Basic& r);
std::int16_t basic_getTheme(const Basic& r);
std::int16_t basic_getIntro(const Basic& r);
std::int16_t basic_getBreif(const Basic& r);
std::int16_t basic_getWin(const Basic& r);
std::int16_t basic_getLose(const Basic& r);
std::int16_t basic_getAction(const Basic& r);
std::int16_t basic_getPostScore(const Basic& r);
std::int16_t basic_getPreMapSelect(const Basic& r);
std::int16_t basic_getStartingDropships(const Basic& r);
std::int16_t basic_getFillSilos(const Basic& r);
std::int16_t basic_getTimerInherit(const Basic& r);
double basic_getCarryOverMoney(const Basic& r);
std::string basic_getName(const Basic& r);

void basic_setEndOfGame(Basic& r, std::int16_t v);
void basic_setSkipScore(Basic& r, std::int16_t v);
void basic_setOneTimeOnly(Basic& r, std::int16_t v);
void basic_setSkipMapSelect(Basic& r, std::int16_t v);
void basic_setOfficial(Basic& r, std::int16_t v);
void basic_setIgnoreGlobalAITriggers(Basic& r, std::int16_t v);
void basic_setTruckCrate(Basic& r, std::int16_t v);
void basic_setTrainCrate(Basic& r, std::int16_t v);
void basic_setTiberiumGrowthEnabled(Basic& r, std::int16_t v);
void basic_setVeinGrowthEnabled(Basic& r, std::int16_t v);
void basic_setIceGrowthEnabled(Basic& r, std::int16_t v);
void basic_setTiberiumDeathToVisceroid(Basic& r, std::int16_t v);
void basic_setFreeRadar(Basic& r, std::int16_t v);
void basic_setNewINIFormat(Basic& r, std::int16_t v);
void basic_setCarryOverCap(Basic& r, std::int16_t v);
void basic_setPercent(Basic& r, std::int16_t v);
void basic_setMultiplayerOnly(Basic& r, std::int16_t v);
void basic_setInitTime(Basic& r, std::int16_t v);
void basic_setHomeCell(Basic& r, std::int16_t v);
void basic_setAltHomeCell(Basic& r, std::int16_t v);
void basic_setPlayer(Basic& r, std::int16_t v);
void basic_setTheme(Basic& r, std::int16_t v);
void basic_setIntro(Basic& r, std::int16_t v);
void basic_setBreif(Basic& r, std::int16_t v);
void basic_setWin(Basic& r, std::int16_t v);
void basic_setLose(Basic& r, std::int16_t v);
void basic_setAction(Basic& r, std::int16_t v);
void basic_setPostScore(Basic& r, std::int16_t v);
void basic_setPreMapSelect(Basic& r, std::int16_t v);
void basic_setStartingDropships(Basic& r, std::int16_t v);
void basic_setFillSilos(Basic& r, std::int16_t v);
void basic_setTimerInherit(Basic& r, std::int16_t v);
void basic_setCarryOverMoney(Basic& r, double v);
void basic_setName(Basic& r, std::string_view name);

// One body line of [Basic] (without its line end). Name takes the whole
// value; flags and numbers read the value's leading run of the section's
// value characters (letters, digits, '.', '_', ' '), so "yes;x" is yes and
// "12 # c" is 12, and keep the whole text for writing back. Player names a house: a house that already has a slot becomes the
// player's house; a name without a slot yet is kept as text and resolved
// when that house takes a slot later in the file (so that [Basic] standing
// before [Houses] does not reorder the houses). Lines with other keys are
// kept.
void basic_readLine(Map& map, std::string_view line);
// After the whole file is read: a Player house that nothing declared takes
// the first free slot (undeclared), as a Player line does on its own; the
// record now writes only the keys read and those set later.
void basic_afterReading(Map& map);
// Called by the house module when `name` takes slot `index` while a file is
// read: a Player value waiting for that name now names the slot.
void basic_resolvePlayerName(Basic& r, std::string_view name, std::int16_t index);
// The section body, each line ended with CR LF: for a document read from a
// file the lines as read (keys with their current values, kept lines in
// their places), then the keys set since that the file lacked; otherwise
// every key in the fixed order (Name, NewINIFormat, ..., InitTime), then
// the kept lines.
void basic_write(const Map& map, std::string& out);

} // namespace quib
