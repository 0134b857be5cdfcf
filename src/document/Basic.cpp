/*
 * Holds the scenario's basic settings and moves them between typed fields and key=value lines,
 * driven by one table that gives each field its key, kind and member. A line that is read sets its
 * field, and when the field would not write back as the same text, that text is kept too and takes
 * precedence on writing. Setting a different value drops the kept text. A player name may be read
 * before its house has a slot, so it waits as kept text until basic_afterReading, which must run
 * after the lines are read.
 */
#include "document/Basic.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/Lighting.h"
#include "document/House.h"
#include "document/ModuleAlloc.h"
#include "typedb/ObjectInfo.h"

namespace quib {

namespace {

// Selects how a value is parsed, how it is checked against its text and how it is written; a new
// kind needs a case in both valueText and basic_readLine.
enum class Kind { flag, number, player, theme, movie, money, name };

struct FieldInfo {
    std::string_view key;
    Kind kind;
    // Generic access through this pointer is valid only for the 16-bit kinds; money and name have
    // functions of their own.
    std::int16_t Basic::*member; // null for money and name
};

// Indexed by BasicField.
constexpr std::array<FieldInfo, kBasicFieldCount> kFields = {{
    {"EndOfGame", Kind::flag, &Basic::endOfGame},
    {"SkipScore", Kind::flag, &Basic::skipScore},
    {"OneTimeOnly", Kind::flag, &Basic::oneTimeOnly},
    {"SkipMapSelect", Kind::flag, &Basic::skipMapSelect},
    {"Official", Kind::flag, &Basic::official},
    {"IgnoreGlobalAITriggers", Kind::flag, &Basic::ignoreGlobalAITriggers},
    {"TruckCrate", Kind::flag, &Basic::truckCrate},
    {"TrainCrate", Kind::flag, &Basic::trainCrate},
    {"TiberiumGrowthEnabled", Kind::flag, &Basic::tiberiumGrowthEnabled},
    {"VeinGrowthEnabled", Kind::flag, &Basic::veinGrowthEnabled},
    {"IceGrowthEnabled", Kind::flag, &Basic::iceGrowthEnabled},
    {"TiberiumDeathToVisceroid", Kind::flag, &Basic::tiberiumDeathToVisceroid},
    {"FreeRadar", Kind::flag, &Basic::freeRadar},
    {"NewINIFormat", Kind::number, &Basic::newINIFormat},
    {"CarryOverCap", Kind::number, &Basic::carryOverCap},
    {"Percent", Kind::number, &Basic::percent},
    {"MultiplayerOnly", Kind::number, &Basic::multiplayerOnly},
    {"InitTime", Kind::number, &Basic::initTime},
    {"HomeCell", Kind::number, &Basic::homeCell},
    {"AltHomeCell", Kind::number, &Basic::altHomeCell},
    {"Player", Kind::player, &Basic::player},
    {"Theme", Kind::theme, &Basic::theme},
    {"Intro", Kind::movie, &Basic::intro},
    {"Brief", Kind::movie, &Basic::brief},
    {"Win", Kind::movie, &Basic::win},
    {"Lose", Kind::movie, &Basic::lose},
    {"Action", Kind::movie, &Basic::action},
    {"PostScore", Kind::movie, &Basic::postScore},
    {"PreMapSelect", Kind::movie, &Basic::preMapSelect},
    {"StartingDropships", Kind::number, &Basic::startingDropships},
    {"FillSilos", Kind::flag, &Basic::fillSilos},
    {"TimerInherit", Kind::flag, &Basic::timerInherit},
    {"CarryOverMoney", Kind::money, nullptr},
    {"Name", Kind::name, nullptr},
}};

// The order of the written lines.
constexpr BasicField kWriteOrder[] = {
    BasicField::name,
    BasicField::newINIFormat,
    BasicField::carryOverCap,
    BasicField::endOfGame,
    BasicField::skipScore,
    BasicField::oneTimeOnly,
    BasicField::skipMapSelect,
    BasicField::official,
    BasicField::ignoreGlobalAITriggers,
    BasicField::truckCrate,
    BasicField::trainCrate,
    BasicField::percent,
    BasicField::player,
    BasicField::intro,
    BasicField::brief,
    BasicField::win,
    BasicField::lose,
    BasicField::action,
    BasicField::postScore,
    BasicField::preMapSelect,
    BasicField::theme,
    BasicField::carryOverMoney,
    BasicField::timerInherit,
    BasicField::fillSilos,
    BasicField::startingDropships,
    BasicField::homeCell,
    BasicField::altHomeCell,
    BasicField::multiplayerOnly,
    BasicField::tiberiumGrowthEnabled,
    BasicField::veinGrowthEnabled,
    BasicField::iceGrowthEnabled,
    BasicField::tiberiumDeathToVisceroid,
    BasicField::freeRadar,
    BasicField::initTime,
};
// Compares counts only: a field listed twice in place of another would still compile, and the
// other would be missing from the order.
static_assert(std::size(kWriteOrder) == kBasicFieldCount);

std::size_t at(BasicField f) { return static_cast<std::size_t>(f); }

std::int16_t get16(const Basic& r, BasicField f) { return r.*kFields[at(f)].member; }

// Called after a setter has stored a different value. Without the reset, lineText would go on
// writing the text read from the file instead of the new value.
void changed(Basic& r, BasicField f)
{
    r.keptValues[at(f)].reset();
    readOrder_markSet(r.order, static_cast<int>(f));
}

void set16(Basic& r, BasicField f, std::int16_t v)
{
    std::int16_t& field = r.*kFields[at(f)].member;
    // An equal value is no change, so kept text survives: "Percent=007" reads as 7 and keeps
    // "007", and setting 7 again still writes "007".
    if (field == v)
        return;
    field = v;
    changed(r, f);
}

// The characters of the section's value pattern "%[A-Za-z0-9._ ]".
bool valueChar(char c) { return text_isLetter(c) || text_isDigit(c) || c == '.' || c == '_' || c == ' '; }

// The text a field is written with, ignoring kept text.
std::string valueText(const Map& map, const Basic& r, BasicField f)
{
    const TypeDatabase& db = map_getTypes(map);
    const FieldInfo& info = kFields[at(f)];
    switch (info.kind) {
    case Kind::flag:
        // Any value other than 0 is written as "yes".
        return r.*info.member ? "yes" : "no";
    case Kind::number:
        return std::to_string(r.*info.member);
    case Kind::player:
        return house_getName(map_getHouses(map), r.player);
    case Kind::theme:
        return objectInfo_getThemeShortName(db, r.*info.member);
    case Kind::movie:
        return objectInfo_getMovieShortName(db, r.*info.member);
    case Kind::money:
        return lighting_formatNumber(r.carryOverMoney);
    case Kind::name:
        return r.name;
    }
    return {};
}

// The whole line a field is written with.
std::string lineText(const Map& map, const Basic& r, BasicField f)
{
    // Kept text wins over the field: "Percent=70000" is stored wrapped as 4464 but written back as
    // 70000.
    const auto& kept = r.keptValues[at(f)];
    return std::string(kFields[at(f)].key) + "=" + (kept ? *kept : valueText(map, r, f));
}

} // namespace

std::unique_ptr<Basic> basic_create() { return module_allocate<Basic>("basic settings"); }

// Clears the kept values, the kept lines and the read order along with the fields.
void basic_reset(Basic& r) { r = Basic{}; }

void basic_destroy(std::unique_ptr<Basic>& r) { r.reset(); }

std::string_view basic_key(BasicField f) { return kFields[at(f)].key; }

std::optional<std::string> basic_getKeptValue(const Basic& r, BasicField f) { return r.keptValues[at(f)]; }

// The first argument forms the function names and the second picks the table entry, so the two may
// differ: (Breif, brief) defines basic_getBreif and basic_setBreif over the "Brief" key.
#define QUIB_BASIC_FIELD(Name, field)                                                        \
    std::int16_t basic_get##Name(const Basic& r) { return get16(r, BasicField::field); }     \
    void basic_set##Name(Basic& r, std::int16_t v) { set16(r, BasicField::field, v); }

QUIB_BASIC_FIELD(EndOfGame, endOfGame)
QUIB_BASIC_FIELD(SkipScore, skipScore)
QUIB_BASIC_FIELD(OneTimeOnly, oneTimeOnly)
QUIB_BASIC_FIELD(SkipMapSelect, skipMapSelect)
QUIB_BASIC_FIELD(Official, official)
QUIB_BASIC_FIELD(IgnoreGlobalAITriggers, ignoreGlobalAITriggers)
QUIB_BASIC_FIELD(TruckCrate, truckCrate)
QUIB_BASIC_FIELD(TrainCrate, trainCrate)
QUIB_BASIC_FIELD(TiberiumGrowthEnabled, tiberiumGrowthEnabled)
QUIB_BASIC_FIELD(VeinGrowthEnabled, veinGrowthEnabled)
QUIB_BASIC_FIELD(IceGrowthEnabled, iceGrowthEnabled)
QUIB_BASIC_FIELD(TiberiumDeathToVisceroid, tiberiumDeathToVisceroid)
QUIB_BASIC_FIELD(FreeRadar, freeRadar)
QUIB_BASIC_FIELD(NewINIFormat, newINIFormat)
QUIB_BASIC_FIELD(CarryOverCap, carryOverCap)
QUIB_BASIC_FIELD(Percent, percent)
QUIB_BASIC_FIELD(MultiplayerOnly, multiplayerOnly)
QUIB_BASIC_FIELD(InitTime, initTime)
QUIB_BASIC_FIELD(HomeCell, homeCell)
QUIB_BASIC_FIELD(AltHomeCell, altHomeCell)
QUIB_BASIC_FIELD(Player, player)
QUIB_BASIC_FIELD(Theme, theme)
QUIB_BASIC_FIELD(Intro, intro)
QUIB_BASIC_FIELD(Breif, brief)
QUIB_BASIC_FIELD(Win, win)
QUIB_BASIC_FIELD(Lose, lose)
QUIB_BASIC_FIELD(Action, action)
QUIB_BASIC_FIELD(PostScore, postScore)
QUIB_BASIC_FIELD(PreMapSelect, preMapSelect)
QUIB_BASIC_FIELD(StartingDropships, startingDropships)
QUIB_BASIC_FIELD(FillSilos, fillSilos)
QUIB_BASIC_FIELD(TimerInherit, timerInherit)

#undef QUIB_BASIC_FIELD

double basic_getCarryOverMoney(const Basic& r) { return r.carryOverMoney; }

void basic_setCarryOverMoney(Basic& r, double v)
{
    // As in set16, the amount already held leaves a differently spelled number as it was read.
    if (r.carryOverMoney == v)
        return;
    r.carryOverMoney = v;
    changed(r, BasicField::carryOverMoney);
}

std::string basic_getName(const Basic& r) { return r.name; }

void basic_setName(Basic& r, std::string_view name)
{
    if (r.name == name)
        return;
    r.name = std::string(name);
    // The reader never keeps separate text for the name, so what counts here is the mark in the
    // read order.
    changed(r, BasicField::name);
}

void basic_readLine(Map& map, std::string_view line)
{
    const TypeDatabase& db = map_getTypes(map);
    Basic& r = map_getBasic(map);
    std::string_view key, value;
    const FieldInfo* info = nullptr;
    if (text_splitKeyValue(line, key, value)) {
        // Keys must match exactly, including case. The loop variable has to be a reference,
        // because info points into kFields and its offset there is the field number.
        for (const auto& f : kFields)
            if (f.key == key)
                info = &f;
    }
    if (!info) {
        readOrder_keepLine(r.order, r.kept, line);
        return;
    }
    const int field = static_cast<int>(info - kFields.data());
    // Has to come before the new value is stored: the callback renders the field as it stands,
    // which for a repeated key is still the earlier line's value.
    readOrder_readField(r.order, r.kept, field,
                        [&] { return lineText(map, r, static_cast<BasicField>(field)); });
    auto& kept = r.keptValues[static_cast<std::size_t>(field)];
    // What the value pattern reads of the value.
    const std::string_view run = text_leadingRun(value, valueChar);
    // Whether the field as read writes back as `value`.
    bool exact = true;
    switch (info->kind) {
    case Kind::flag:
        // The run decides and the whole value is compared: "yes;x" enables and is kept as text,
        // while "yes " has a blank in its run, so it reads as 0 and is kept.
        r.*info->member = run == "yes" ? 1 : 0;
        exact = value == "yes" || value == "no";
        break;
    case Kind::number: {
        // Without leading digits, as in "abc", the field stays as it was and only the text is
        // kept.
        const auto n = text_toLong(run);
        if (n)
            r.*info->member = text_to16(*n);
        // The spelling test sees the unwrapped number, so without the range test 70000 would count
        // as exact and come back as 4464.
        exact = n && *n >= INT16_MIN && *n <= INT16_MAX && text_spellsInt(value, *n);
        break;
    }
    case Kind::player: {
        const std::int16_t i = house_getNamed(map_getHouses(map), value);
        r.player = i;
        // A name without a slot yet waits as text (see basic_resolvePlayerName).
        exact = i >= 0 && i < kHouseSlots;
        break;
    }
    // Themes and movies are checked by a round trip: the index found is turned back into its short
    // name, and a name that comes back different is kept as text.
    case Kind::theme:
        r.*info->member = objectInfo_getShortNamedTheme(db, value);
        exact = objectInfo_getThemeShortName(db, r.*info->member) == value;
        break;
    case Kind::movie:
        r.*info->member = objectInfo_getShortNamedMovie(db, value);
        exact = objectInfo_getMovieShortName(db, r.*info->member) == value;
        break;
    case Kind::money: {
        // Parses the run but compares with the whole value, so text after the number makes it
        // inexact. A failed parse leaves the amount unchanged.
        const auto n = lighting_parseNumber(run);
        if (n)
            r.carryOverMoney = n->value;
        exact = n && lighting_formatNumber(n->value) == value;
        break;
    }
    case Kind::name:
        // Takes the whole value rather than the run, so characters outside the pattern survive and
        // no kept text is needed.
        r.name = std::string(value);
        break;
    }
    // The reset also removes text that an earlier line of the same key left behind.
    if (exact)
        kept.reset();
    else
        kept = std::string(value);
}

// Gives the waiting player name its house index. It acts only when the index is a real slot, the
// player has none yet and the kept text is this very name, so a player chosen meanwhile is not
// overridden. It bypasses changed(), so the field is not marked as set.
void basic_resolvePlayerName(Basic& r, std::string_view name, std::int16_t index)
{
    auto& kept = r.keptValues[at(BasicField::player)];
    if (index < 0 || index >= kHouseSlots || (r.player >= 0 && r.player < kHouseSlots))
        return;
    if (!kept || *kept != name)
        return;
    r.player = index;
    kept.reset();
}

void basic_afterReading(Map& map)
{
    Basic& r = map_getBasic(map);
    // Set before the early return below, so that it holds for every map read, whether or not a
    // player name is waiting.
    r.order.fromFile = true;
    const auto& kept = r.keptValues[at(BasicField::player)];
    if (!kept || (r.player >= 0 && r.player < kHouseSlots))
        return;
    // A copy, because the kept text lives in the map that the next call may modify.
    const std::string name = *kept;
    const std::int16_t i = house_getNamedOrDeclare(map, name);
    basic_resolvePlayerName(r, name, i);
}

void basic_write(const Map& map, std::string& out)
{
    const Basic& r = map_getBasic(map);
    readOrder_write(r.order, r.kept, kWriteOrder, out, [&](int field, std::string& o) {
        text_appendLine(o, lineText(map, r, static_cast<BasicField>(field)));
    });
}

} // namespace quib
