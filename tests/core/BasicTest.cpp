// [Basic], [SpecialFlags] and [Lighting]: reset values, the line formats in
// both directions, and the values kept as read.
#include "document/Map.h"
#include "document/Basic.h"
#include "document/ScenarioFlags.h"
#include "document/Lighting.h"
#include "document/House.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"

#include "support/RecordingShell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quib {
namespace {

// Cuts the text at each CR LF and drops the pair. An empty line in the middle gives an empty
// string, while the last CR LF adds nothing: "A\r\n\r\nB\r\n" gives "A", "", "B".
std::vector<std::string> splitCrLf(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        // EXPECT only records the failure, since ASSERT cannot stand in a function that returns a
        // value. The break below is therefore needed: npos + 2 wraps to 1, and the scan would
        // start again near the front without end.
        EXPECT_NE(end, std::string::npos) << "line without CR LF at the end of: " << text.substr(start);
        if (end == std::string::npos)
            break;
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// The body of section `name` in a saved text; nullopt when it has none.
std::optional<std::vector<std::string>> sectionBody(const std::string& text, const std::string& name)
{
    const std::string head = "[" + name + "]\r\n";
    // The header counts only at the very start or right after a line end. rfind with position 0
    // can match nowhere but at the start, so it serves as a "begins with" test.
    const auto at = text.rfind(head, 0) == 0 ? 0 : text.find("\r\n" + head);
    if (at == std::string::npos)
        return std::nullopt;
    // `at` may point at the CR LF before the header. Searching for the header again from there
    // gives the place of its "[", and adding its length gives the first character of the body.
    const auto start = text.find(head, at) + head.size();
    // The search starts at the header's own CR LF, so that an empty section is seen as ending at
    // once: then end + 2 equals start. In "[B]\r\nA\r\n\r\n" start is 5 and end is 6.
    const auto end = text.find("\r\n\r\n", start - 2);
    if (end + 2 <= start)
        return std::vector<std::string>{};
    // The end + 2 keeps the CR LF of the last line, which splitCrLf insists on. In the example
    // above this cuts 3 characters, "A\r\n".
    return splitCrLf(text.substr(start, end + 2 - start));
}

// Compares whole lines, so "Percent=1" is not found in a list that holds "Percent=10".
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A document and a small type database: movies INTRO1, BRIEF1; theme
// GRINDER; colours Gold, DarkRed.
class SettingsTest : public ::testing::Test {
protected:
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        // The order of insertion gives the indices the tests expect: INTRO1 is movie 0 and BRIEF1
        // is movie 1. Another movie here would also shift the index that stands for an unknown
        // one.
        objectInfo_createMovies(types, 2);
        objectInfo_insertMovie(types, "Intro", "INTRO1", 1);
        objectInfo_insertMovie(types, "Briefing", "BRIEF1", 2);
        objectInfo_createThemes(types, 1);
        objectInfo_insertTheme(types, "Grinder", "GRINDER", 1);
        objectInfo_createColors(types, 2);
        objectInfo_insertColor(types, "Gold");
        objectInfo_insertColor(types, "DarkRed");
        // Made last, from the filled database: basic_write is given only the map, yet it has to
        // write names such as BRIEF1 for an index.
        map = map_create(types);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the map goes before the database it was made from is cleared.
        map_destroy(map);
        types.clear();
    }

    using Reader = void (*)(Map&, std::string_view);
    using Writer = void (*)(const Map&, std::string&);

    // Hands bare lines, without CR LF or section header, straight to one section's reader.
    // MPR_readMapText is not involved, so the map does not count as read from a file and the
    // writers still give every key.
    void read(Reader reader, std::initializer_list<std::string_view> lines)
    {
        for (auto line : lines)
            reader(*map, line);
    }
    // Goes through splitCrLf, so each use also checks that the writer ends its last line with CR
    // LF.
    std::vector<std::string> write(Writer writer) const
    {
        std::string out;
        writer(*map, out);
        return splitCrLf(out);
    }

    test::RecordingShell shell;
    std::unique_ptr<Map> map;
};

// --- [Basic] ---------------------------------------------------------------

using BasicSettings = SettingsTest;

TEST_F(BasicSettings, DefaultDocumentWritesEveryKeyInOrder)
{
    const std::vector<std::string> expected = {
        "Name=", "NewINIFormat=4", "CarryOverCap=0", "EndOfGame=no", "SkipScore=no", "OneTimeOnly=no",
        "SkipMapSelect=no", "Official=no", "IgnoreGlobalAITriggers=no", "TruckCrate=no", "TrainCrate=no",
        "Percent=0", "Player=Neutral", "Intro=<none>", "Brief=<none>", "Win=<none>", "Lose=<none>",
        "Action=<none>", "PostScore=<none>", "PreMapSelect=<none>", "Theme=No theme",
        "CarryOverMoney=0.000000", "TimerInherit=no", "FillSilos=no", "StartingDropships=0", "HomeCell=0",
        "AltHomeCell=0", "MultiplayerOnly=0", "TiberiumGrowthEnabled=no", "VeinGrowthEnabled=no",
        "IceGrowthEnabled=no", "TiberiumDeathToVisceroid=no", "FreeRadar=no", "InitTime=10000",
    };
    EXPECT_EQ(write(basic_write), expected);
}

TEST_F(BasicSettings, ResetForgetsEverySettingOfThePreviousDocument)
{
    // Covers the different kinds of state a reset has to drop: field values, the kept text of a
    // movie the database lacks (ORCASTRK), and a line with an unknown key (GameMode).
    read(basic_readLine, {"Theme=GRINDER", "HomeCell=98", "AltHomeCell=99", "Intro=INTRO1", "Win=ORCASTRK",
                          "StartingDropships=2", "FillSilos=yes", "TimerInherit=yes", "CarryOverMoney=0.5",
                          "Name=Old", "InitTime=5", "GameMode=standard"});
    const std::vector<std::string> before = write(basic_write);
    map_reset(*map);
    const Basic& b = map_getBasic(*map);
    // A reset leaves -1 in theme and movie fields. That differs from reading a name the database
    // lacks, which gives an index past the end of the list.
    EXPECT_EQ(basic_getTheme(b), -1);
    EXPECT_EQ(basic_getIntro(b), -1);
    EXPECT_EQ(basic_getHomeCell(b), 0);
    EXPECT_EQ(basic_getAltHomeCell(b), 0);
    EXPECT_EQ(basic_getStartingDropships(b), 0);
    EXPECT_EQ(basic_getFillSilos(b), 0);
    EXPECT_EQ(basic_getTimerInherit(b), 0);
    EXPECT_EQ(basic_getCarryOverMoney(b), 0.0);
    EXPECT_EQ(basic_getPlayer(b), kNoHouse);
    EXPECT_EQ(basic_getInitTime(b), 10000);
    EXPECT_EQ(basic_getNewINIFormat(b), 4);
    EXPECT_EQ(basic_getName(b), "");
    const auto after = write(basic_write);
    // Shows that the lines above did change the output; without this the checks after the reset
    // could pass on a reader that ignores everything.
    EXPECT_NE(after, before);
    EXPECT_TRUE(contains(after, "Win=<none>"));
    EXPECT_TRUE(contains(after, "Theme=No theme"));
    EXPECT_FALSE(contains(after, "GameMode=standard"));
}

struct BasicLineCase {
    std::string line;                        // read
    // Returns double so that the 16-bit getters and the floating-point one fit in the same table.
    // A double holds each 16-bit value exactly, so nothing is lost in the comparison.
    std::function<double(const Basic&)> get; // the field it sets
    double expected;
    std::string written; // the line written back
};

TEST_F(BasicSettings, LinesReadIntoTheirFieldAndWriteBackAsRead)
{
    // HomeCell=99999 expects -31073 because a signed 16-bit field holds 99999 - 2 * 65536. A name
    // the database lacks gives the number of entries plus 1: 3 with two movies, 2 with one theme.
    // Names are compared with case, so intro1 is not INTRO1.
    const std::vector<BasicLineCase> cases = {
        {"InitTime=10000", basic_getInitTime, 10000, "InitTime=10000"},
        {"Percent=100", basic_getPercent, 100, "Percent=100"},
        // The value pattern takes no sign: no number, the text survives.
        {"HomeCell=-3", basic_getHomeCell, 0, "HomeCell=-3"},
        // Beyond 16 bits: the field wraps, the text survives.
        {"HomeCell=99999", basic_getHomeCell, -31073, "HomeCell=99999"},
        // No number: the field keeps its value, the text survives.
        {"Percent=abc", basic_getPercent, 0, "Percent=abc"},
        {"CarryOverCap=", basic_getCarryOverCap, 0, "CarryOverCap="},
        {"Official=yes", basic_getOfficial, 1, "Official=yes"},
        {"Official=no", basic_getOfficial, 0, "Official=no"},
        // Only "yes" gives 1; other words are kept as written.
        {"Official=Yes", basic_getOfficial, 0, "Official=Yes"},
        {"FreeRadar=true", basic_getFreeRadar, 0, "FreeRadar=true"},
        {"FillSilos=yes", basic_getFillSilos, 1, "FillSilos=yes"},
        {"Intro=INTRO1", basic_getIntro, 0, "Intro=INTRO1"},
        {"Brief=BRIEF1", basic_getBreif, 1, "Brief=BRIEF1"},
        // Movies and themes the database lacks: no movie, written as read.
        {"Win=ORCASTRK", basic_getWin, 3, "Win=ORCASTRK"},
        {"Lose=", basic_getLose, 3, "Lose="},
        {"Action=<none>", basic_getAction, 3, "Action=<none>"},
        {"Intro=intro1", basic_getIntro, 3, "Intro=intro1"},
        {"Theme=GRINDER", basic_getTheme, 0, "Theme=GRINDER"},
        {"Theme=TOMBS", basic_getTheme, 2, "Theme=TOMBS"},
        {"Theme=No theme", basic_getTheme, 2, "Theme=No theme"},
        {"CarryOverMoney=0.500000", basic_getCarryOverMoney, 0.5, "CarryOverMoney=0.500000"},
        {"CarryOverMoney=0.5", basic_getCarryOverMoney, 0.5, "CarryOverMoney=0.5"},
        {"CarryOverMoney=-2.250000", basic_getCarryOverMoney, 0, "CarryOverMoney=-2.250000"},
        {"StartingDropships=3", basic_getStartingDropships, 3, "StartingDropships=3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case needs the default values: "Percent=abc" leaves the field alone, so without the
        // reset it would still find the 100 of an earlier case instead of 0.
        map_reset(*map);
        read(basic_readLine, {c.line});
        // An exact comparison is enough here, since 0.5 and the whole numbers in the table have
        // exact binary forms.
        EXPECT_EQ(c.get(map_getBasic(*map)), c.expected);
        const auto out = write(basic_write);
        EXPECT_TRUE(contains(out, c.written));
        EXPECT_EQ(out.size(), 34u); // no line added or lost
    }
}

TEST_F(BasicSettings, NameIsTheWholeValue)
{
    // Holds characters that could end a value elsewhere, such as colon, quotes, comma and
    // brackets, then a name of 300 characters to rule out a short fixed length, and an empty one.
    const std::vector<std::string> names = {
        "Pain Redefined (2)",
        "GDI 5C: Rescue Tratos (B)",
        "My_Map - Nod's \"last\" stand, part 2!",
        std::string(300, 'n'),
        "",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        map_reset(*map);
        basic_readLine(*map, "Name=" + name);
        EXPECT_EQ(basic_getName(map_getBasic(*map)), name);
        // Name is the first key the writer gives, so front() is its line whatever the name
        // contains.
        EXPECT_EQ(write(basic_write).front(), "Name=" + name);
    }
}

TEST_F(BasicSettings, UnknownKeysAreKeptInOrderAtTheEnd)
{
    // Name is the one known key among the seven lines and goes to its own place. "official" counts
    // as unknown because keys are compared with case, and the line without "=" is kept as well.
    read(basic_readLine, {"GameMode=standard", "Name=Duel", "MaxPlayer=2", "NextScenario=", "official=yes",
                          "SpeechSide=GDI", "no equals sign"});
    const auto out = write(basic_write);
    // 34 known keys and 6 kept lines. It must be an ASSERT, because the tail below is taken by
    // stepping back 6 places from the end.
    ASSERT_EQ(out.size(), 34u + 6u);
    const std::vector<std::string> tail(out.end() - 6, out.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"GameMode=standard", "MaxPlayer=2", "NextScenario=", "official=yes",
                                              "SpeechSide=GDI", "no equals sign"}));
    EXPECT_EQ(out.front(), "Name=Duel");
}

TEST_F(BasicSettings, ChangingAFieldDropsItsKeptText)
{
    // None of these texts is what the writer would make from the field: FOO is no movie, 99999 is
    // held as -31073, "true" is held as 0, and 0.25 would come out as 0.250000. Getting them back
    // therefore proves that the text itself was kept.
    read(basic_readLine, {"Intro=FOO", "HomeCell=99999", "Official=true", "CarryOverMoney=0.25"});
    Basic& b = map_getBasic(*map);
    // Storing back what the field holds (a window closing) keeps the text.
    basic_setIntro(b, basic_getIntro(b));
    basic_setHomeCell(b, basic_getHomeCell(b));
    basic_setOfficial(b, basic_getOfficial(b));
    basic_setCarryOverMoney(b, basic_getCarryOverMoney(b));
    auto out = write(basic_write);
    EXPECT_TRUE(contains(out, "Intro=FOO"));
    EXPECT_TRUE(contains(out, "HomeCell=99999"));
    EXPECT_TRUE(contains(out, "Official=true"));
    EXPECT_TRUE(contains(out, "CarryOverMoney=0.25"));
    // Each new value differs from the one held, which is what makes the setter drop the text.
    // Setting Official to 0 would not do, as "true" was already read as 0.
    basic_setIntro(b, 1);
    basic_setHomeCell(b, 98);
    basic_setOfficial(b, 1);
    basic_setCarryOverMoney(b, 1.5);
    out = write(basic_write);
    EXPECT_TRUE(contains(out, "Intro=BRIEF1"));
    EXPECT_TRUE(contains(out, "HomeCell=98"));
    EXPECT_TRUE(contains(out, "Official=yes"));
    EXPECT_TRUE(contains(out, "CarryOverMoney=1.500000"));
    // The kept text itself is gone, not just passed over by the writer, so it cannot come back at
    // a later save.
    EXPECT_FALSE(basic_getKeptValue(b, BasicField::intro));
}

TEST_F(BasicSettings, BriefNoneAfterANamedIntroIsNoMovie)
{
    read(basic_readLine, {"Intro=INTRO1", "Brief=<none>"});
    EXPECT_EQ(basic_getIntro(map_getBasic(*map)), 0);
    // Asks only for an index past the last movie, here 2 or more, and so also catches Brief taking
    // over movie 0 from the Intro line before it.
    EXPECT_GE(basic_getBreif(map_getBasic(*map)), objectInfo_numMovies(types));
}

// --- Player names a house ------------------------------------------------------

using BasicPlayer = SettingsTest;

TEST_F(BasicPlayer, NamesADeclaredHouse)
{
    house_readHousesLine(*map, "0=GDI");
    house_readHousesLine(*map, "1=Nod");
    basic_readLine(*map, "Player=Nod");
    // The Player name becomes a house slot in this step, after the lines are read. These tests
    // feed the readers directly and so have to call it themselves.
    basic_afterReading(*map);
    EXPECT_EQ(basic_getPlayer(map_getBasic(*map)), 1);
    EXPECT_TRUE(contains(write(basic_write), "Player=Nod"));
}

TEST_F(BasicPlayer, BeforeTheHouseListKeepsTheListOrder)
{
    // [Basic] usually stands before [Houses]: the player's house must not
    // take the first slot ahead of the list.
    basic_readLine(*map, "Player=Nod");
    house_readHousesLine(*map, "0=GDI");
    house_readHousesLine(*map, "1=Nod");
    // Only now is Nod looked up, and it is found in slot 1. Had the Player line taken a slot at
    // once, Nod would stand in slot 0 and push GDI out of its place.
    basic_afterReading(*map);
    const Houses& h = map_getHouses(*map);
    EXPECT_EQ(house_getName(h, 0), "GDI");
    EXPECT_EQ(house_getName(h, 1), "Nod");
    EXPECT_EQ(basic_getPlayer(map_getBasic(*map)), 1);
    EXPECT_TRUE(contains(write(basic_write), "Player=Nod"));
}

TEST_F(BasicPlayer, AnUndeclaredHouseTakesASlotButStaysOffTheList)
{
    // No house list is read, so Spawn1 is new and gets the first free slot, 0.
    basic_readLine(*map, "Player=Spawn1");
    basic_afterReading(*map);
    const Houses& h = map_getHouses(*map);
    EXPECT_EQ(basic_getPlayer(map_getBasic(*map)), 0);
    EXPECT_EQ(house_getName(h, 0), "Spawn1");
    // The mark that separates a house merely named by Player from one listed in the file.
    // house_writeHouses leaves such a house out, as the empty list below shows; otherwise saving
    // would add a house to the list.
    EXPECT_EQ(house_isDeclared(h, 0), 0);
    EXPECT_TRUE(contains(write(basic_write), "Player=Spawn1"));
    std::string list;
    house_writeHouses(*map, list);
    EXPECT_EQ(list, "");
}

TEST_F(BasicPlayer, ANameWithoutASlotIsWrittenAsRead)
{
    // Fills the whole house table, naming slot i "H" and its number, so that Latecomer finds no
    // free slot.
    for (int i = 0; i < kHouseSlots; ++i)
        house_readHousesLine(*map, std::to_string(i) + "=H" + std::to_string(i));
    basic_readLine(*map, "Player=Latecomer");
    basic_afterReading(*map);
    // The field cannot hold the name, so it says "no house", while the kept text alone carries
    // Latecomer to the output. Choosing a real house, slot 3, replaces that text with H3.
    EXPECT_EQ(basic_getPlayer(map_getBasic(*map)), kNoHouse);
    EXPECT_TRUE(contains(write(basic_write), "Player=Latecomer"));
    basic_setPlayer(map_getBasic(*map), 3);
    EXPECT_TRUE(contains(write(basic_write), "Player=H3"));
}

// --- [SpecialFlags] ---------------------------------------------------------

using BasicSpecialFlags = SettingsTest;

TEST_F(BasicSpecialFlags, DefaultsAreAllNoInRecordOrder)
{
    // The positions in this list are used as indices in the next test, for example 4 for
    // MCVDeploy, 8 for FogOfWar and 12 for Visceroids.
    const std::vector<std::string> expected = {
        "TiberiumGrows=no", "TiberiumSpreads=no", "TiberiumExplosive=no", "DestroyableBridges=no",
        "MCVDeploy=no", "InitialVeteran=no", "FixedAlliance=no", "HarvesterImmune=no", "FogOfWar=no",
        "Inert=no", "IonStorms=no", "Meteorites=no", "Visceroids=no",
    };
    EXPECT_EQ(write(specialFlags_write), expected);
}

TEST_F(BasicSpecialFlags, OnlyYesSetsAFlagAndOtherWordsSurvive)
{
    // The lines come in another order than the record's, so the indices below also show that each
    // flag is written at its fixed place.
    read(specialFlags_readLine, {"Visceroids=yes", "FogOfWar=Yes", "Inert=no", "IonStorms=1", "MCVDeploy=yes",
                                 "Meteorites=", "CustomFlag=yes"});
    const SpecialFlags& f = map_getSpecialFlags(*map);
    EXPECT_EQ(specialFlags_getVisceroids(f), 1);
    EXPECT_EQ(specialFlags_getMCVDeploy(f), 1);
    EXPECT_EQ(specialFlags_getFogOfWar(f), 0);
    EXPECT_EQ(specialFlags_getIonStorms(f), 0);
    EXPECT_EQ(specialFlags_getMeteorites(f), 0);
    const auto out = write(specialFlags_write);
    // 13 flags and the unknown CustomFlag, which goes last. An ASSERT, since a shorter list would
    // make out[13] read past the end.
    ASSERT_EQ(out.size(), 14u);
    EXPECT_EQ(out[4], "MCVDeploy=yes");
    EXPECT_EQ(out[8], "FogOfWar=Yes");
    EXPECT_EQ(out[10], "IonStorms=1");
    EXPECT_EQ(out[11], "Meteorites=");
    EXPECT_EQ(out[12], "Visceroids=yes");
    EXPECT_EQ(out[13], "CustomFlag=yes");

    SpecialFlags& m = map_getSpecialFlags(*map);
    specialFlags_setFogOfWar(m, 0); // unchanged: the text stays
    // IonStorms was read from "1", which is not "yes" and so gave 0. Setting 1 is thus a real
    // change, and the text "1" gives way to "yes".
    specialFlags_setIonStorms(m, 1);
    const auto edited = write(specialFlags_write);
    EXPECT_EQ(edited[8], "FogOfWar=Yes");
    EXPECT_EQ(edited[10], "IonStorms=yes");
}

// --- [Lighting] -------------------------------------------------------------

using BasicLighting = SettingsTest;

TEST_F(BasicLighting, DefaultsWithSixDecimals)
{
    // The defaults differ from key to key, and the next test relies on them: a line without a
    // usable number must leave IonGround at 0.1 and Blue at 1.0.
    const std::vector<std::string> expected = {
        "Ambient=1.000000", "Red=1.000000", "Green=1.000000", "Blue=1.000000",
        "Ground=0.100000", "Level=0.001000", "IonAmbient=0.620000", "IonRed=1.620000",
        "IonGreen=1.250000", "IonBlue=0.340000", "IonGround=0.100000", "IonLevel=0.001000",
    };
    EXPECT_EQ(write(lighting_write), expected);
}

TEST_F(BasicLighting, ValuesReadAndWriteBackAsRead)
{
    struct Case {
        std::string line;
        // A plain function pointer is enough, as the lighting getters used here all return double;
        // the [Basic] table needs std::function because its getters have different return types.
        double (*get)(const Lighting&);
        double expected;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"Ambient=0.930000", lighting_getAmbient, 0.93, "Ambient=0.930000"},
        {"Red=1.180000", lighting_getRed, 1.18, "Red=1.180000"},
        {"Level=0.001000", lighting_getLevel, 0.001, "Level=0.001000"},
        // Shorter forms keep their text. The value pattern takes no sign:
        // a negative value holds no number and survives as text.
        {"Ambient=0.93", lighting_getAmbient, 0.93, "Ambient=0.93"},
        {"IonGround=-0.500000", lighting_getIonGround, 0.1, "IonGround=-0.500000"},
        {"IonGround=-.5", lighting_getIonGround, 0.1, "IonGround=-.5"},
        // No number: the default stays, the text survives.
        {"Blue=bright", lighting_getBlue, 1.0, "Blue=bright"},
        {"Green=", lighting_getGreen, 1.0, "Green="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        map_reset(*map);
        lighting_readLine(*map, c.line);
        // Allows for the last bits of rounding, as values such as 0.93 and 1.18 have no exact
        // binary form.
        EXPECT_DOUBLE_EQ(c.get(map_getLighting(*map)), c.expected);
        const auto out = write(lighting_write);
        EXPECT_TRUE(contains(out, c.written));
        EXPECT_EQ(out.size(), 12u);
    }
}

TEST_F(BasicLighting, UnknownKeysKeptAndChangedValuesRewritten)
{
    read(lighting_readLine, {"Ambient=0.93", "DominatorAmbient=0.5", "Red=x", "DominatorRed=1"});
    Lighting& l = map_getLighting(*map);
    lighting_setAmbient(l, 0.93); // the value it holds: the text stays
    // "Red=x" gave no number, so the field still held the default 1.0 and the text was kept. The
    // value 0.75 differs, so the text is dropped and the number is written with six decimals.
    lighting_setRed(l, 0.75);
    const auto out = write(lighting_write);
    // 12 known keys and the two Dominator lines, which stand after them in the order read.
    ASSERT_EQ(out.size(), 14u);
    EXPECT_EQ(out[0], "Ambient=0.93");
    EXPECT_EQ(out[1], "Red=0.750000");
    EXPECT_EQ(out[12], "DominatorAmbient=0.5");
    EXPECT_EQ(out[13], "DominatorRed=1");
}

// --- Real sections ----------------------------------------------------------

std::vector<std::string> bodyOf(const std::string& path, const std::string& section)
{
    // Binary mode hands the line ends over unchanged on every platform. getline takes off the LF,
    // and the CR is removed by hand below.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::vector<std::string> body;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // An empty line ends the section, but only once inside it; empty lines before the header
        // are skipped.
        if (inside && line.empty())
            break;
        if (inside)
            body.push_back(line);
        // Tested last, so that the header line turns collecting on for the next line and is not
        // itself added to the body.
        if (line == "[" + section + "]")
            inside = true;
    }
    return body;
}

using BasicRoundTrip = SettingsTest;

TEST_F(BasicRoundTrip, RealSectionsLoseNoLine)
{
    struct Case {
        const char* file;
        const char* section;
        Reader reader;
        Writer writer;
    };
    // Each row needs the reader and writer of the same section, because bodyOf strips the header
    // and nothing later would tell a mismatch apart from lost lines.
    const std::vector<Case> cases = {
        {"pain_settings.ini", "Basic", basic_readLine, basic_write},
        {"pain_settings.ini", "Lighting", lighting_readLine, lighting_write},
        {"pain_settings.ini", "SpecialFlags", specialFlags_readLine, specialFlags_write},
        {"gdi5c_houses.ini", "Basic", basic_readLine, basic_write},
        {"gdi5c_houses.ini", "Lighting", lighting_readLine, lighting_write},
        {"ti_n5_houses.ini", "Basic", basic_readLine, basic_write},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " [" + c.section + "]");
        const auto body = bodyOf(std::string(QUIB_TEST_DATA) + "/settings/" + c.file, c.section);
        // A missing file or section gives an empty body, and the loops below would then pass
        // without checking a single line.
        ASSERT_FALSE(body.empty());
        map_reset(*map);
        for (const auto& line : body)
            c.reader(*map, line);
        // Only containment is checked against the source: the lines went directly to the reader,
        // so the writer also adds keys the section lacked and uses its own order.
        const auto first = write(c.writer);
        for (const auto& line : body)
            EXPECT_TRUE(contains(first, line)) << line;
        // Reading what was written gives the same text again.
        map_reset(*map);
        for (const auto& line : first)
            c.reader(*map, line);
        // The second pass must match as a whole, order included, which shows that the written form
        // is stable after one save.
        EXPECT_EQ(write(c.writer), first);
    }
}

// --- Sections of a file: written with the keys they had ----------------------

using SettingsFromFile = SettingsTest;

// A file's settings sections come back with the keys they had, in their
// order, and nothing the file lacked; a section the file did not have at
// all stays empty.
TEST_F(SettingsFromFile, SectionsAreWrittenWithTheKeysRead)
{
    using Lines = std::vector<std::string>;
    // The three lists are the expected section bodies; {} stands for a section that is present but
    // has no lines.
    struct Case {
        const char* what;
        std::string text;
        Lines basic, flags, lighting;
    };
    const std::vector<Case> cases = {
        {"no settings sections", "[Map]\r\nTheater=DESERT\r\n\r\n", {}, {}, {}},
        {"a few keys out of the writer's order",
         "[Basic]\r\nPercent=5\r\nGameMode=x\r\nName=Small\r\n\r\n"
         "[SpecialFlags]\r\nInert=no\r\nFogOfWar=yes\r\n\r\n[Lighting]\r\nLevel=0.5\r\nRed=1.000000\r\n\r\n",
         {"Percent=5", "GameMode=x", "Name=Small"},
         {"Inert=no", "FogOfWar=yes"},
         {"Level=0.5", "Red=1.000000"}},
        {"empty sections", "[Basic]\r\n\r\n[SpecialFlags]\r\n\r\n[Lighting]\r\n\r\n", {}, {}, {}},
        // A repeated key: both lines stay where they stood.
        {"a repeated key", "[Basic]\r\nPercent=5\r\nName=A\r\nPercent=7\r\n\r\n",
         {"Percent=5", "Name=A", "Percent=7"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same map is used for all cases without a reset, so reading must itself clear what
        // the case before left. The "empty sections" case would otherwise still show the keys of
        // the one before it.
        MPR_readMapText(*map, c.text);
        const std::string out = MPR_writeMapText(*map);
        // sectionBody gives an optional, and one without a value does not equal an empty list. The
        // {} cases therefore require the header to be written even for a section the file lacked.
        EXPECT_EQ(sectionBody(out, "Basic"), c.basic);
        EXPECT_EQ(sectionBody(out, "SpecialFlags"), c.flags);
        EXPECT_EQ(sectionBody(out, "Lighting"), c.lighting);
        // The saved file reads back to itself.
        MPR_readMapText(*map, out);
        EXPECT_EQ(MPR_writeMapText(*map), out);
    }
    // Relies on the repeated-key case being the last in the table: a case added after it would
    // change what this check reads.
    MPR_readMapText(*map, cases.back().text);
    EXPECT_EQ(basic_getPercent(map_getBasic(*map)), 7) << "the last line's value stands";
}

// A key the file lacked is added once its field is changed, after the keys
// read; storing back the value a field holds (as a window does when it
// closes) adds nothing. Without a Player key no house "Neutral" appears.
TEST_F(SettingsFromFile, AKeyIsAddedOnlyWhenItsFieldChanges)
{
    // The file has one [Basic] key and neither of the other two sections, so any further line in
    // the output must come from the setters below.
    MPR_readMapText(*map, "[Houses]\r\n0=GDI\r\n\r\n[Basic]\r\nName=Small\r\n\r\n");
    Basic& b = map_getBasic(*map);
    basic_setPercent(b, basic_getPercent(b));
    basic_setPlayer(b, basic_getPlayer(b));
    basic_setName(b, "Small");
    specialFlags_setFogOfWar(map_getSpecialFlags(*map), 0);
    lighting_setLevel(map_getLighting(*map), lighting_getLevel(map_getLighting(*map)));
    std::string out = MPR_writeMapText(*map);
    EXPECT_EQ(sectionBody(out, "Basic"), std::vector<std::string>{"Name=Small"});
    EXPECT_EQ(sectionBody(out, "SpecialFlags"), std::vector<std::string>{});
    EXPECT_EQ(sectionBody(out, "Lighting"), std::vector<std::string>{});

    basic_setPercent(b, 40);
    basic_setPlayer(b, 0);
    // [SpecialFlags] was not in the file at all, yet a changed flag must still reach the output,
    // and only that flag.
    specialFlags_setFogOfWar(map_getSpecialFlags(*map), 1);
    lighting_setLevel(map_getLighting(*map), 0.25);
    out = MPR_writeMapText(*map);
    EXPECT_EQ(sectionBody(out, "Basic"), (std::vector<std::string>{"Name=Small", "Percent=40", "Player=GDI"}));
    EXPECT_EQ(sectionBody(out, "SpecialFlags"), std::vector<std::string>{"FogOfWar=yes"});
    EXPECT_EQ(sectionBody(out, "Lighting"), std::vector<std::string>{"Level=0.250000"});

    MPR_readMapText(*map, "[Basic]\r\nName=Small\r\n\r\n");
    // The second read is the point: had the save added "Player=Neutral", reading it back would
    // have put a house of that name in a slot. The first free slot being 0 shows that no house was
    // made.
    MPR_readMapText(*map, MPR_writeMapText(*map));
    EXPECT_EQ(house_getNamed(map_getHouses(*map), "Neutral"), kNoHouse);
    EXPECT_EQ(house_getFree(map_getHouses(*map)), 0);
}

// A map never read from a file still writes every key.
TEST_F(SettingsFromFile, ANewMapWritesEveryKey)
{
    // Reads a file with a single key first, so that map_reset has a list of read keys to forget.
    // Were the list to survive, [Basic] would come out with one line instead of 34.
    MPR_readMapText(*map, "[Basic]\r\nName=Small\r\n\r\n");
    map_reset(*map);
    const std::string out = MPR_writeMapText(*map);
    EXPECT_EQ(sectionBody(out, "Basic")->size(), 34u);
    EXPECT_EQ(sectionBody(out, "SpecialFlags")->size(), 13u);
    EXPECT_EQ(sectionBody(out, "Lighting")->size(), 12u);
}

// Values are read by the sections' value patterns: the value ends at the
// first character the pattern does not allow, and its whole text is
// written back while the field is unchanged.
TEST_F(SettingsFromFile, ValuesEndWhereTheirPatternEnds)
{
    struct Case {
        const char* section;
        std::string line;
        // Takes the whole map, since the table mixes three sections; the helpers below each pick
        // the section and bind one field of it.
        std::function<double(const Map&)> get;
        double expected;
    };
    const auto flag = [](SpecialFlag f) {
        return [f](const Map& m) -> double { return specialFlags_get(map_getSpecialFlags(m), f); };
    };
    // Accepts only getters that return a 16-bit number. basic_getCarryOverMoney returns a double
    // and so has its own lambda in the table.
    const auto basic = [](std::int16_t (*get)(const Basic&)) {
        return [get](const Map& m) -> double { return get(map_getBasic(m)); };
    };
    const auto light = [](LightingValue v) {
        return [v](const Map& m) { return lighting_get(map_getLighting(m), v); };
    };
    // "yesno" is read as one word because all its letters are allowed, so it is not "yes". In
    // "0.2e3" the "e" ends the value, which gives 0.2 and not 200. "-0.5" ends before its first
    // digit, so Blue keeps its default of 1.0.
    const std::vector<Case> cases = {
        {"SpecialFlags", "FogOfWar=yes ", flag(SpecialFlag::fogOfWar), 1},
        {"SpecialFlags", "Inert=yes;comment", flag(SpecialFlag::inert), 1},
        {"SpecialFlags", "Visceroids=yes\t", flag(SpecialFlag::visceroids), 1},
        {"SpecialFlags", "Meteorites=yesno", flag(SpecialFlag::meteorites), 0},
        {"SpecialFlags", "IonStorms=Yes", flag(SpecialFlag::ionStorms), 0},
        {"Basic", "Official=yes;comment", basic(basic_getOfficial), 1},
        // The blank is a value character of [Basic]: "yes " is not "yes".
        {"Basic", "Official=yes ", basic(basic_getOfficial), 0},
        {"Basic", "Percent=12 ; twelve", basic(basic_getPercent), 12},
        {"Basic", "InitTime=500x", basic(basic_getInitTime), 500},
        {"Basic", "HomeCell=-3", basic(basic_getHomeCell), 0},
        {"Basic", "CarryOverMoney=0.5;x",
         [](const Map& m) { return basic_getCarryOverMoney(map_getBasic(m)); }, 0.5},
        {"Lighting", "Ambient=0.5;x", light(LightingValue::ambient), 0.5},
        {"Lighting", "Red=1.5.3", light(LightingValue::red), 1.5},
        {"Lighting", "Level=0.2e3", light(LightingValue::level), 0.2},
        {"Lighting", "Blue=-0.5", light(LightingValue::blue), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string("[") + c.section + "]\r\n" + c.line + "\r\n\r\n";
        MPR_readMapText(*map, text);
        EXPECT_DOUBLE_EQ(c.get(*map), c.expected);
        const std::string out = MPR_writeMapText(*map);
        // The line must come back whole, with the part after the value, and be the only one in its
        // section.
        EXPECT_EQ(sectionBody(out, c.section), std::vector<std::string>{c.line});
        // Reads the saved text again: the characters kept after the value must not change what the
        // field gets on the next load.
        MPR_readMapText(*map, out);
        EXPECT_DOUBLE_EQ(c.get(*map), c.expected) << "read back";
    }
}

} // namespace
} // namespace quib
