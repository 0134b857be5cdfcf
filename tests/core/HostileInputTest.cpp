// Hostile scenario files and type databases: huge lines, huge counts of
// sections, lying pack headers, garbage. Each must load what it can without
// crashing, and the work done must stay linear in the size of the input.
// Cost is checked on what the reader does and keeps (titles set, kept text,
// table counts) and on the allocations it makes (their number and bytes,
// counted by the test program's operator new): against the size of the
// input, and at n against 2n, never on time.
#include "support/AllocationCount.h"
#include "support/RecordingShell.h"
#include "support/SampleMap.h"
#include "support/TempDir.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/OverlayPack.h"
#include "document/Basic.h"
#include "document/House.h"
#include "document/Unknown.h"
#include "core/Base64.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

QUIB_DEFINE_COUNTING_NEW

using namespace quib;

namespace {

std::string repeat(std::string_view piece, std::size_t n)
{
    std::string s;
    s.reserve(piece.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        s += piece;
    return s;
}

// Deterministic bytes for the garbage inputs.
std::string garbage(std::size_t n, std::uint32_t seed)
{
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 23);
    }
    return s;
}

std::string without(std::string s, std::string_view chars)
{
    s.erase(std::remove_if(s.begin(), s.end(), [&](char c) { return chars.find(c) != std::string_view::npos; }),
            s.end());
    return s;
}

// The progress title changes only with the whole percentage: 0 to 100.
constexpr std::size_t kMostProgressTitles = 101;

struct HostileScenarioTest : ::testing::Test {
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        map = map_create(types);
    }
    void TearDown() override
    {
        map_destroy(map);
        types.clear();
    }
    // Reads `text`; answers the number of progress reports the read made.
    std::size_t read(std::string_view text)
    {
        std::size_t reports = 0;
        MPR_readMapText(*map, text, [&reports](int) { ++reports; });
        return reports;
    }
    // The allocations of reading `text`.
    test::AllocationCost readCost(std::string_view text)
    {
        return test::allocationsOf([&] { read(text); });
    }
    // The allocations of saving the document.
    test::AllocationCost saveCost()
    {
        return test::allocationsOf([&] { (void)MPR_writeMapText(*map); });
    }
    // Saves, reads the save, saves again: the two saves must be equal.
    void expectStableRoundTrip(std::string_view context)
    {
        const std::string first = MPR_writeMapText(*map);
        MPR_readMapText(*map, first);
        const std::string second = MPR_writeMapText(*map);
        EXPECT_TRUE(first == second) << context << ": the second save differs (sizes " << first.size() << " and "
                                     << second.size() << ")";
    }
    std::size_t keptSize() const { return unknown_getDataSize(map_getUnknown(*map)); }
    std::size_t cellsWith(std::uint8_t value) const
    {
        const auto& cells = map_getOverlayPack(*map).cells;
        return static_cast<std::size_t>(std::count(cells.begin(), cells.end(), value));
    }

    test::RecordingShell shell{types};
    std::unique_ptr<Map> map;
};

// A pack text of the given chunks (each a header and its command stream).
std::string packText(const std::vector<std::vector<std::uint8_t>>& chunks)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& c : chunks)
        bytes.insert(bytes.end(), c.begin(), c.end());
    return base64_encode(bytes);
}

// A chunk that paints its 8192 bytes with `value`.
std::vector<std::uint8_t> paintChunk(std::uint8_t value) { return {5, 0, 0, 0x20, 0xFE, 0x00, 0x20, value, 0x80}; }

std::string overlaySection(std::string_view text)
{
    std::string s = "[OverlayPack]\r\n";
    overlayPack_writeLines(s, text);
    return s + "\r\n";
}

// The work at twice the input is at most about twice the work (a step
// that grows with the square of the input makes it four times). The slack
// covers what a read or save costs whatever its input.
void expectLinear(std::string_view what, const test::AllocationCost& atN, const test::AllocationCost& at2N)
{
    constexpr std::size_t slack = 1000;
    EXPECT_LE(at2N.calls, 3 * atN.calls + slack) << what << ": allocations at n " << atN.calls << ", at 2n " << at2N.calls;
    EXPECT_LE(at2N.bytes, 3 * atN.bytes + (slack << 10)) << what << ": bytes allocated at n " << atN.bytes << ", at 2n " << at2N.bytes;
}

constexpr std::size_t kTenMegabytes = 10u << 20;

} // namespace

// Every table grows as it fills: reading (and saving) a small scenario with
// a line for each table costs a few kilobytes, not the tables' full
// capacities, so that a new map and a fuzzing run stay cheap.
TEST_F(HostileScenarioTest, SmallScenarioCostsNoFullSizeTable)
{
    const std::string text = "[Basic]\r\nName=Small\r\n\r\n[Waypoints]\r\n0=50050\r\n\r\n"
                             "[Terrain]\r\n50051=TREE01\r\n\r\n[Tubes]\r\n0=50,50,2,51,50,2,-1\r\n\r\n"
                             "[CellTags]\r\n50052=01000000\r\n\r\n[Units]\r\n0=Neutral,MTNK,256,50,50,64,"
                             "Guard,None,-1,0,0,-1,0,0\r\n\r\n";
    // (The text of an empty overlay layer is made once, on the first save.)
    (void)MPR_writeMapText(*map);
    for (int round = 0; round < 2; ++round) {
        const auto read = readCost(text);
        const auto save = saveCost();
        EXPECT_LE(read.bytes, 64u * 1024) << "round " << round;
        EXPECT_LE(save.bytes, 64u * 1024) << "round " << round;
    }
    const std::string saved = MPR_writeMapText(*map);
    for (const char* line : {"\r\n0=50050\r\n", "\r\n50051=TREE01\r\n", "\r\n0=50,50,2,51,50,2,-1,"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
}

TEST_F(HostileScenarioTest, TenMegabyteLineIsReadOnceWhereverItStands)
{
    struct Case {
        std::string name;
        std::function<std::string(const std::string& line)> text;
        std::size_t keptBeyondLine; // size of the kept unrecognised text beyond the line, or npos: none kept
    } cases[] = {
        {"stray line", [](const std::string& l) { return l + "\r\n"; }, std::string::npos},
        {"line of an unrecognised section", [](const std::string& l) { return "[Foo]\r\n" + l + "\r\n\r\n"; }, 11},
        {"header without its bracket", [](const std::string& l) { return "[" + l + "\r\n\r\n"; }, 5},
        {"value of [Basic]", [](const std::string& l) { return "[Basic]\r\nName=" + l + "\r\n\r\n"; }, std::string::npos},
        {"key of [Houses]", [](const std::string& l) { return "[Houses]\r\n" + l + "=GDI\r\n\r\n"; }, std::string::npos},
        {"overlay pack line",
         [](const std::string& l) { return "[OverlayPack]\r\n1=" + std::string(l.size(), 'A') + "\r\n\r\n"; },
         std::string::npos},
    };
    const std::string half(kTenMegabytes / 2, 'x'), line(kTenMegabytes, 'x');
    for (const auto& c : cases) {
        const std::string small = c.text(half), text = c.text(line);
        const auto readHalf = readCost(small);
        const auto saveHalf = saveCost();
        std::size_t titles = 0;
        const auto readWhole = test::allocationsOf([&] { titles = read(text); });
        const auto saveWhole = saveCost();
        EXPECT_LE(titles, kMostProgressTitles) << c.name;
        EXPECT_EQ(keptSize(), c.keptBeyondLine == std::string::npos ? 0 : line.size() + c.keptBeyondLine) << c.name;
        EXPECT_EQ(cellsWith(kNoOverlay), kOverlayCells) << c.name << ": a pack of zero bytes sets no cell";
        // Read once: the line is copied a few times at most, not once per
        // step over it.
        EXPECT_LE(readWhole.bytes, 8 * text.size() + (1u << 20)) << c.name;
        EXPECT_LE(saveWhole.bytes, 8 * text.size() + (1u << 20)) << c.name;
        expectLinear(c.name + ", read", readHalf, readWhole);
        expectLinear(c.name + ", save", saveHalf, saveWhole);
        expectStableRoundTrip(c.name);
    }
}

TEST_F(HostileScenarioTest, HundredThousandEmptySectionsCostOneStepEach)
{
    constexpr std::size_t n = 50000;
    auto distinct = [](std::size_t count) {
        std::string s;
        for (std::size_t i = 0; i < count; ++i)
            s += "[S" + std::to_string(i) + "]\r\n\r\n";
        return s;
    };
    struct Case {
        std::string name;
        std::function<std::string(std::size_t)> text;
        std::function<std::size_t(const std::string&, std::size_t)> kept;
    } cases[] = {
        {"distinct unrecognised names", distinct, [](const std::string& t, std::size_t) { return t.size(); }},
        {"one unrecognised name", [](std::size_t k) { return repeat("[Foo]\r\n\r\n", k); },
         [](const std::string&, std::size_t k) { return 9 * k; }},
        {"ID sections of no record", [](std::size_t k) { return repeat("[0000000A]\r\n\r\n", k); },
         [](const std::string&, std::size_t k) { return 14 * k; }},
        {"recognised sections", [](std::size_t k) { return repeat("[Basic]\r\n\r\n", k); },
         [](const std::string&, std::size_t) { return std::size_t{0}; }},
        {"headers alone: each its own section, given its empty line", [](std::size_t k) { return repeat("[Foo]\r\n", k); },
         [](const std::string&, std::size_t k) { return 9 * k; }},
    };
    for (const auto& c : cases) {
        test::AllocationCost cost[2], save[2];
        for (std::size_t k : {std::size_t{1}, std::size_t{2}}) {
            const std::string text = c.text(k * n);
            std::size_t titles = 0;
            cost[k - 1] = test::allocationsOf([&] { titles = read(text); });
            save[k - 1] = saveCost();
            EXPECT_LE(titles, kMostProgressTitles) << c.name;
            EXPECT_EQ(keptSize(), c.kept(text, k * n)) << c.name;
            // One step each: a handful of allocations per section at most.
            EXPECT_LE(cost[k - 1].calls, 8 * k * n + 1000) << c.name;
            EXPECT_TRUE(shell.errors.empty()) << c.name << ": reading reports nothing";
        }
        expectLinear(c.name + ", read", cost[0], cost[1]);
        expectLinear(c.name + ", save", save[0], save[1]);
        expectStableRoundTrip(c.name);
    }
}

// A pack section repeated thousands of times: every body is kept, one
// after the other, and the read at 2n costs about twice the read at n (a
// copy of all read so far per repeat would make it four times).
TEST_F(HostileScenarioTest, RepeatedPackSectionsCostTheSumOfTheirBodies)
{
    constexpr std::size_t n = 4000;
    const std::string line = "1=" + std::string(70, 'A') + "\r\n";
    for (const std::string section : {"IsoMapPack5", "PreviewPack", "OverlayPack", "OverlayDataPack"}) {
        test::AllocationCost cost[2];
        for (std::size_t k : {std::size_t{1}, std::size_t{2}}) {
            const std::string text = repeat("[" + section + "]\r\n" + line + "\r\n", k * n);
            cost[k - 1] = readCost(text);
            const std::string saved = MPR_writeMapText(*map);
            const auto at = saved.find("\r\n[" + section + "]\r\n");
            ASSERT_NE(at, std::string::npos) << section;
            const auto body = at + section.size() + 6;
            const auto end = saved.find("\r\n\r\n", body);
            EXPECT_EQ(end + 2 - body, k * n * line.size()) << section << ": every body is kept";
        }
        expectLinear(section + ", read", cost[0], cost[1]);
        expectStableRoundTrip(section);
    }
}

TEST_F(HostileScenarioTest, PackChunkHeadersClaimingHugeLengthsEndTheReading)
{
    const std::vector<std::uint8_t> liar = {0xFF, 0xFF, 0xFF, 0x20, 0x81, 0x01, 0x80};
    const std::vector<std::uint8_t> claims64k = {0xFF, 0xFF, 0x00, 0x20, 0xFE, 0x00, 0x20, 0x09, 0x80};
    std::vector<std::vector<std::uint8_t>> forty;
    for (int k = 0; k < 40; ++k)
        forty.push_back(paintChunk(static_cast<std::uint8_t>(k)));
    struct Case {
        std::string name;
        std::vector<std::vector<std::uint8_t>> chunks;
        std::uint8_t value;      // a value the pack paints
        std::size_t cellsPainted; // cells that hold it afterwards
    } cases[] = {
        {"first header lies", {liar}, 0x01, 0},
        {"a good chunk, then a liar", {paintChunk(7), liar, paintChunk(8)}, 7, 8192},
        {"the liar stops what follows", {paintChunk(7), liar, paintChunk(8)}, 8, 0},
        {"a 64 KB claim over 5 bytes", {claims64k}, 9, 0},
        {"forty chunks: only 32 are taken", forty, 31, 8192},
        {"forty chunks: the 33rd is ignored", forty, 32, 0},
    };
    for (const auto& c : cases) {
        read(overlaySection(packText(c.chunks)));
        EXPECT_EQ(cellsWith(c.value), c.cellsPainted) << c.name;
        expectStableRoundTrip(c.name);
    }
}

// Every [Houses] line and every section header looks a house up by name:
// with thousands of extra houses those lookups must not walk them one by one
// (nor copy the house table per lookup: the allocations at 2n are about
// twice those at n).
TEST_F(HostileScenarioTest, TenThousandHouseNamesAreAllKeptAndWrittenBack)
{
    auto houses = [](int count) {
        std::string list = "[Houses]\r\n";
        std::string sections;
        for (int i = 0; i < count; ++i) {
            const std::string name = "House" + std::to_string(i);
            list += std::to_string(i) + "=" + name + "\r\n";
            sections += "[" + name + "]\r\nCredits=" + std::to_string(i) + "\r\n\r\n";
        }
        return list + "\r\n" + sections;
    };
    constexpr int n = 10000;
    const auto halfRead = readCost(houses(n / 2));
    const auto halfSave = saveCost();
    std::size_t titles = 0;
    const std::string text = houses(n);
    const auto wholeRead = test::allocationsOf([&] { titles = read(text); });
    const auto wholeSave = saveCost();
    EXPECT_LE(titles, kMostProgressTitles);
    expectLinear("houses, read", halfRead, wholeRead);
    expectLinear("houses, save", halfSave, wholeSave);
    EXPECT_EQ(house_numExtra(map_getHouses(*map)), n - kHouseSlots) << "houses beyond the last slot are carried";
    EXPECT_EQ(keptSize(), 0u) << "every house section belongs to a house";
    const std::string saved = MPR_writeMapText(*map);
    for (int i : {0, 15, 16, n / 2, n - 1}) {
        const auto at = saved.find("\r\n[House" + std::to_string(i) + "]\r\n");
        ASSERT_NE(at, std::string::npos) << "house " << i;
        const auto section = saved.substr(at + 2, saved.find("\r\n\r\n", at + 2) - at);
        EXPECT_NE(section.find("\r\nCredits=" + std::to_string(i) + "\r\n"), std::string::npos) << section;
    }
    expectStableRoundTrip("10,000 houses");
}

TEST_F(HostileScenarioTest, DeeplyRepeatedSectionNames)
{
    constexpr std::size_t n = 50000;
    // The last [Basic] wins; nothing is kept; each repetition costs the same.
    auto basics = [](std::size_t count) {
        std::string s;
        for (std::size_t i = 0; i < count; ++i)
            s += "[Basic]\r\nName=N" + std::to_string(i) + "\r\n\r\n";
        return s;
    };
    const auto half = readCost(basics(n / 2));
    const std::string all = basics(n);
    std::size_t titles = 0;
    const auto whole = test::allocationsOf([&] { titles = read(all); });
    EXPECT_LE(titles, kMostProgressTitles);
    expectLinear("repeated [Basic]", half, whole);
    EXPECT_EQ(basic_getName(map_getBasic(*map)), "N" + std::to_string(n - 1));
    EXPECT_EQ(keptSize(), 0u);
    expectStableRoundTrip("repeated [Basic]");

    // One header over and over, no empty lines: every header begins a
    // section of its own, each kept with the empty line it lacked.
    auto run = [](std::size_t count) { return "[Foo]\r\n" + repeat("[Foo]\r\n", count); };
    const auto runHalf = readCost(run(n / 2));
    const auto runWhole = readCost(run(n));
    expectLinear("headers without empty lines", runHalf, runWhole);
    EXPECT_EQ(keptSize(), run(n).size() + 2 * (n + 1));
    expectStableRoundTrip("headers without empty lines");

    // [Units] again and again, one line each: the table fills, the rest is
    // kept as read, nothing is lost.
    auto units = [](std::size_t count) {
        return repeat("[Units]\r\n0=Neutral,NOSUCH,256,10,10,0,Guard,None,0,-1,0,-1,0,0\r\n\r\n", count);
    };
    // (Below the table's capacity a line takes a record, beyond it a kept
    // line, so the cost is bounded per line rather than at n against 2n; the
    // bytes are mostly the table's own, whatever the lines.)
    const auto unitsCost = readCost(units(20000));
    EXPECT_LE(unitsCost.calls, 4u * 20000 + 1000) << "allocations of 20,000 unit lines";
    const std::string saved = MPR_writeMapText(*map);
    const auto header = saved.find("[Units]\r\n");
    ASSERT_NE(header, std::string::npos);
    const auto body = saved.substr(header, saved.find("\r\n\r\n", header) - header);
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 20000) << "every unit line is written back";
    expectStableRoundTrip("repeated [Units]");
}

namespace {

struct HostileDatabaseTest : ::testing::Test {
    TypeDatabase types;
    void load(std::string_view text)
    {
        const auto path = dir.file("Quib.inf");
        test::writeFile(path, text);
        types.clear();
        shell.errors.clear();
        shell.crashes.clear();
        INF_loadInformationFrom(types, path.string());
    }
    void TearDown() override { types.clear(); }

    // A message a load may give: a section it does not know, or a database
    // without entries; both name the file.
    bool isLoadReport(const std::string& e) const
    {
        const std::string named = "\"" + dir.file("Quib.inf").string() + "\"";
        return e.rfind(named + " contains a section ( [", 0) == 0 || e.rfind("The type database " + named, 0) == 0;
    }

    // Every text a table keeps is at most 255 characters.
    void expectShortTexts(std::string_view context)
    {
        for (ObjectTable t : {ObjectTable::Buildings, ObjectTable::Powerups, ObjectTable::Aircraft, ObjectTable::Units,
                              ObjectTable::Infantry, ObjectTable::Terrain, ObjectTable::Overlay})
            for (const ObjectType& e : objectInfo_types(types, t)) {
                EXPECT_LE(e.name.size(), 255u) << context;
                EXPECT_LE(e.shortName.size(), 255u) << context;
            }
        for (int i = 0; i < objectInfo_numColors(types); ++i)
            EXPECT_LE(objectInfo_getColorName(types, static_cast<std::int16_t>(i)).size(), 255u) << context;
    }

    test::RecordingShell shell{types};
    test::TempDir dir;
};

struct Counts {
    int buildings, powerups, aircraft, units, infantry, terrain, overlay, colors, movies, themes, actions,
        triggerActions, triggerEvents, scriptActions, attackTargets, aiTriggers;
    static Counts now(const TypeDatabase& types)
    {
        return {objectInfo_numBuildings(types),      objectInfo_numPowerups(types),      objectInfo_numAircraft(types),
                objectInfo_numUnits(types),          objectInfo_numInfantry(types),      objectInfo_numTerrain(types),
                objectInfo_numOverlay(types),        objectInfo_numColors(types),        objectInfo_numMovies(types),
                objectInfo_numThemes(types),         objectInfo_numActions(types),       objectInfo_numTriggerActions(types),
                objectInfo_numTriggerEvents(types),  objectInfo_numScriptActions(types), objectInfo_numAttackTargets(types),
                objectInfo_numAiTriggers(types)};
    }
    std::vector<int> all() const
    {
        return {buildings, powerups,       aircraft,      units,         infantry,      terrain,
                overlay,   colors,         movies,        themes,        actions,       triggerActions,
                triggerEvents, scriptActions, attackTargets, aiTriggers};
    }
};

const std::string kUnrecognised = "\"Quib.inf\" contains a section ( [";

} // namespace

TEST_F(HostileDatabaseTest, TruncatedFileLoadsWhatComesBeforeTheCut)
{
    const std::string full = test::readFile(QUIB_SOURCE_DIR "/data/Quib.inf");
    ASSERT_GT(full.size(), 1000u);
    load(full);
    const auto whole = Counts::now(types).all();
    // Cuts everywhere: inside headers, inside lines, after a CR alone.
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < full.size(); at += full.size() / 97)
        cuts.push_back(at);
    for (std::size_t at = full.find('['); at != std::string::npos; at = full.find('[', at + 1))
        cuts.push_back(at + 4);
    for (std::size_t at = full.find('\r'); at != std::string::npos; at = full.find('\r', at + 4000))
        cuts.push_back(at + 1);
    for (std::size_t cut : cuts) {
        load(full.substr(0, cut));
        EXPECT_TRUE(shell.crashes.empty()) << "cut at " << cut;
        for (const auto& e : shell.errors)
            EXPECT_TRUE(isLoadReport(e)) << "cut at " << cut << ": only a cut header is reported: " << e;
        const auto part = Counts::now(types).all();
        for (std::size_t t = 0; t < part.size(); ++t)
            EXPECT_LE(part[t], whole[t]) << "table " << t << ", cut at " << cut;
        expectShortTexts("cut at " + std::to_string(cut));
    }
}

TEST_F(HostileDatabaseTest, LineOfHundredThousandCharacters)
{
    constexpr std::size_t n = 100000;
    // Texts are cut at 255 characters; the entry is still one entry.
    load("[Colors]\r\n" + std::string(n, 'c') + "\r\nBlue\r\n\r\n");
    ASSERT_EQ(objectInfo_numColors(types), 2);
    EXPECT_EQ(objectInfo_getColorName(types, 0), std::string(255, 'c'));
    EXPECT_EQ(objectInfo_getColorName(types, 1), "Blue");

    load("[Buildings]\r\n" + std::string(n, 'b') + ", 1 2 2 0 0 0 " + std::string(n, 'B') + " 0 48 24\r\n\r\n");
    ASSERT_EQ(objectInfo_numBuildings(types), 1);
    EXPECT_EQ(objectInfo_types(types, ObjectTable::Buildings)[0].name.size(), 255u);
    EXPECT_EQ(objectInfo_types(types, ObjectTable::Buildings)[0].shortName.size(), 255u);

    // A comment line of any length is passed over.
    load("[Colors]\r\nRed\r\n;" + std::string(n, ';') + "\r\nBlue\r\n\r\n");
    EXPECT_EQ(objectInfo_numColors(types), 2);
}

TEST_F(HostileDatabaseTest, LineOfOpeningBracketsIsOneReport)
{
    constexpr std::size_t n = 100000;
    // An unrecognised header line is reported once, its name cut at 255
    // characters, and the walk goes on at the next line.
    load(std::string(n, '[') + "\r\n[Colors]\r\nRed\r\n\r\n");
    EXPECT_EQ(shell.errors.size(), 1u);
    std::size_t longest = 0;
    for (const auto& e : shell.errors)
        longest = std::max(longest, e.size());
    EXPECT_LE(longest, kUnrecognised.size() + dir.file("Quib.inf").string().size() + 255 + 200);
    EXPECT_EQ(objectInfo_numColors(types), 1);
}

TEST_F(HostileDatabaseTest, SectionOfFortyThousandEntries)
{
    constexpr int n = 40000;
    constexpr int most = 32767; // counts are 16-bit
    std::string buildings = "[Buildings]\r\n";
    std::string colors = "[Colors]\r\n";
    for (int i = 0; i < n; ++i) {
        buildings += "B, 1 1 1 0 0 0 B" + std::to_string(i) + " 0 48 24\r\n";
        colors += "C" + std::to_string(i) + "\r\n";
    }
    load(buildings + "\r\n" + colors + "\r\n");
    EXPECT_TRUE(shell.errors.empty()) << shell.errors.front();
    EXPECT_EQ(objectInfo_numBuildings(types), most);
    EXPECT_EQ(objectInfo_numColors(types), most);
    EXPECT_EQ(objectInfo_getColorName(types, most - 1), "C" + std::to_string(most - 1));
    EXPECT_EQ(objectInfo_getShortNamedBuilding(types, "B" + std::to_string(most - 1)), most - 1);
    // The entries past the cut are gone: their search answers an index
    // outside the table (capacity + 1 in 16 bits).
    const int cut = objectInfo_getShortNamedBuilding(types, "B" + std::to_string(most));
    EXPECT_TRUE(cut < 0 || cut >= most) << cut;
}

// Every upgrade looks its building up as it is read: the lookups must not
// walk the building table one by one.
TEST_F(HostileDatabaseTest, FortyThousandPowerupsOfFortyThousandBuildings)
{
    constexpr int n = 40000;
    constexpr int most = 32767;
    std::string buildings = "[Buildings]\r\n";
    std::string powerups = "[Powerups]\r\n";
    for (int i = 0; i < n; ++i) {
        buildings += "B, 1 1 1 0 0 0 B" + std::to_string(i) + " 0 48 24\r\n";
        powerups += "P, 0 0 0 P" + std::to_string(i) + " B" + std::to_string(i) + "\r\n";
    }
    load(buildings + "\r\n" + powerups + "\r\n");
    EXPECT_EQ(objectInfo_numPowerups(types), most);
    EXPECT_EQ(objectInfo_types(types, ObjectTable::Powerups)[most - 1].powerups, most - 1);
}

TEST_F(HostileDatabaseTest, BinaryGarbageLoadsWhatItCanAndNeverCrashes)
{
    const std::string noise = garbage(1u << 20, 7);
    struct Case {
        std::string name;
        std::string text;
    } cases[] = {
        {"raw bytes", noise},
        {"raw bytes without NUL", without(noise, std::string_view("\0", 1))},
        {"one line under a header", "[Buildings]\r\n" + without(noise, std::string_view("\0\r\n", 3)) + "\r\n"},
        {"lines under every header",
         "[Buildings]\r\n" + without(noise, std::string_view("\0", 1)) + "\r\n\r\n[Overlay]\r\n" +
             without(garbage(1u << 16, 8), std::string_view("\0", 1))},
        {"garbage with brackets", repeat("[\xff\x01]\r\n\x80,\x90\r\n", 10000)},
    };
    for (const auto& c : cases) {
        load(c.text);
        EXPECT_TRUE(shell.crashes.empty()) << c.name;
        for (const auto& e : shell.errors)
            EXPECT_TRUE(isLoadReport(e)) << c.name << ": " << e;
        expectShortTexts(c.name);
    }
}

TEST_F(HostileDatabaseTest, FileThatCannotBeReadEndsWithTheFatalMessage)
{
    for (const std::filesystem::path& p : {dir.file("missing.inf"), dir.path()}) {
        types.clear();
        EXPECT_EQ(test::fatalMessage([&] { INF_loadInformationFrom(types, p.string()); }),
                  "Unable to find required file \"" + p.string() + "\".\nExiting.");
        EXPECT_EQ(objectInfo_numColors(types), 0);
    }
}

// ---- Inputs the fuzzers found ----------------------------------------------
//
// Each file under tests/data/fuzz/regressions is a small scenario on which a
// load, save, load, save once gave two different saves: something was lost
// or changed on the way. They are read with the sample type database, as the
// fuzz target reads them.

namespace {

struct FuzzRegressionTest : ::testing::Test, protected test::SampleMap {
    std::string save(std::string_view text)
    {
        MPR_readMapText(*map, text);
        return MPR_writeMapText(*map);
    }
};

} // namespace

TEST_F(FuzzRegressionTest, FoundInputsSurviveTwoRoundTrips)
{
    const struct {
        const char* file;
        const char* fault; // what the second save once did
    } cases[] = {
        {"aitrigger_enable_before_types.map",
         "an enable line read before its type line came back with a second, contradicting one"},
        {"aitrigger_repeated_id.map", "two type lines with one ID both ended with enable value no"},
        {"aitrigger_lines_without_id.map", "two type lines without a readable ID gained an enable line"},
        {"ids_not_starting_with_0.map",
         "a list ID not beginning with 0 was written as a section the reader could not take back"},
        {"house_section_of_undeclared_owner.map",
         "the section of a house named only by a later object moved to the top, with NodeCount=0 frozen in"},
        {"house_section_of_undeclared_trigger_house.map", "the same for a house named only by a trigger"},
        {"trigger_events_before_triggers.map",
         "kept [Events] lines changed order when [Triggers] came first on the next load"},
        {"trigger_repeated_action_line_before_tag.map",
         "a repeated [Actions] line of a trigger known from [Tags] changed place among the kept lines"},
        {"teamtype_repeated_empty_key.map", "a team type key given twice with an empty value lost it"},
        {"infantry_nul_type.map", "a type name holding a NUL byte was cut at the NUL"},
        {"aircraft_nul_owner.map", "an owner name holding a NUL byte was cut at the NUL"},
        {"id_shared_by_script_and_task_force_repeated_key.map",
         "a repeated Name in the section of an ID that a script type and a task force share moved between them"},
        {"id_shared_by_task_force_and_team_type.map",
         "two sections of an ID that a task force and a team type share swapped owners on every save"},
        {"aitrigger_map_type_with_a_global_id.map",
         "a map type with a global type's ID lost its enable value and gained one more line per save"},
        {"id_shared_by_lists_empty_section_and_repeated_name.map",
         "an empty section of an ID that a script type and a task force share, then one with two Names: "
         "the pieces went to other owners on the next load"},
        {"id_shared_by_lists_section_like_another_owners.map",
         "a task force's section that looked like a script type's went to the script type, and back on the next "
         "save"},
        {"house_slots_run_out.map",
         "as many houses named by triggers as there are slots, before an object's house: its section was kept as read, and on the next "
         "load, objects coming first, the house took a slot and its section became a house section"},
        {"player_house_beyond_the_slots.map",
         "as many houses named by triggers as there are slots, and a [Neutral] section: the save's Player=Neutral took a slot on the next "
         "load before the sections were read, and the kept section became a house section"},
        {"aitrigger_global_entry_with_a_map_type_id.map",
         "a global enable entry read before a map type of the same ID made the map type global on the next load: "
         "its line was lost"},
        {"aitrigger_map_types_with_a_global_entry_id.map",
         "two map type lines of an ID that a global entry read before them has became two records; on the next load "
         "one of them was lost"},
    };
    for (const auto& c : cases) {
        const std::string text = test::readFile(std::string(QUIB_TEST_DATA "/fuzz/regressions/") + c.file);
        ASSERT_FALSE(text.empty()) << c.file;
        const std::string first = save(text);
        EXPECT_EQ(first, save(first)) << c.file << ": " << c.fault;
    }
}

TEST_F(FuzzRegressionTest, SeedsSurviveTwoRoundTrips)
{
    for (const auto& e : std::filesystem::directory_iterator(QUIB_TEST_DATA "/fuzz/mapreader")) {
        const std::string first = save(test::readFile(e.path()));
        EXPECT_EQ(first, save(first)) << e.path();
    }
}

// An empty type field ("0=GDI,,256,51,101,...") once ended the scan of the
// line: the object came back with the first type of the database and every
// later field at its default (cell 51,101 became 0,0). Two saves agreed, so
// the round trip did not show it; the first save had already lost it.
TEST_F(FuzzRegressionTest, EmptyTypeFieldKeepsTheRestOfTheLine)
{
    const struct {
        std::string_view section, line;
    } cases[] = {
        {"Units", "0=GDI,,256,51,101,0,Guard,None,0,-1,0,-1,1,1"},
        {"Infantry", "0=GDI,,256,51,101,0,Guard,0,None,0,-1,0,1,1"},
    };
    for (const auto& c : cases) {
        const std::string saved = save("[" + std::string(c.section) + "]\r\n" + std::string(c.line) + "\r\n");
        EXPECT_NE(saved.find("\r\n" + std::string(c.line) + "\r\n"), std::string::npos) << c.section;
    }
}

// A map's own AI trigger type may carry the ID of a global one of the type
// database (7E57CA5E in the sample). Its enable line "7E57CA5E=yes" once
// went to the global record: the first save wrote "7E57CA5E=no", and every
// further load and save added one more "7E57CA5E=no".
TEST_F(FuzzRegressionTest, MapAiTriggerWithTheIdOfAGlobalOne)
{
    const std::int32_t id = objectInfo_getAiTriggerID(types, objectInfo_numAiTriggers(types) - 1);
    ASSERT_NE(id, -1) << "the sample type database names global AI trigger types";
    const std::string hex = text_format("%.8X", static_cast<unsigned>(id));
    const std::string first = save("[AITriggerTypes]\r\n" + hex +
                                   "=Mine,01000030,GDI,1,0,QUTANK,05,50.000000,30.000000,50.000000,1,0,1,1,<none>,0,0,0"
                                   "\r\n\r\n[AITriggerTypesEnable]\r\n" +
                                   hex + "=yes\r\n");
    EXPECT_NE(first.find("\r\n" + hex + "=yes\r\n"), std::string::npos) << "the map's enable value is kept";
    EXPECT_EQ(first, save(first));
}


// An empty section of a house that only object lines name ("[CivC]" before
// "[Units]" 0=CivC,...) was dropped by the first save. In the found input
// the header lacks its bracket ("[CivC"): kept as read in the first save, it
// was taken for CivC's section by the second load and dropped.
TEST_F(FuzzRegressionTest, EmptySectionOfAHouseNamedOnlyByObjects)
{
    const std::string simple =
        save("[CivC]\r\n\r\n[Units]\r\n0=CivC,QUTANK,256,51,101,0,Guard,None,0,-1,0,-1,1,1\r\n");
    EXPECT_NE(simple.find("[CivC]\r\n"), std::string::npos) << "the empty section is kept";
    const std::string text = test::readFile(QUIB_TEST_DATA "/fuzz/regressions/empty_section_of_undeclared_house.map");
    ASSERT_FALSE(text.empty());
    const std::string first = save(text);
    EXPECT_EQ(first, save(first));
}

// One house more named than there are slots: the slots go to the names in sorted
// order, whichever section names them first, so that a save (which writes
// [Units] before [Triggers]) reads back with the same houses slotted.
TEST_F(FuzzRegressionTest, HousesBeyondTheSlotsAreSlottedByName)
{
    std::string triggers = "[Triggers]\r\n";
    for (int i = 0; i < kHouseSlots; ++i)
        triggers += text_format("%08X=H%02d,<none>,T%d,0,1,1,1,0\r\n", 0x01000001 + i, i, i);
    const std::string units = "[Units]\r\n0=A,QUTANK,256,51,101,0,Guard,None,0,-1,0,-1,1,1\r\n";
    for (const std::string& text : {triggers + "\r\n" + units, units + "\r\n" + triggers}) {
        const std::string saved = save(text);
        const Houses& h = map_getHouses(*map);
        EXPECT_NE(house_getNamed(h, "A"), kNoHouse);
        const std::string last = text_format("H%02d", kHouseSlots - 1);
        EXPECT_NE(house_getNamed(h, text_format("H%02d", kHouseSlots - 2)), kNoHouse);
        EXPECT_EQ(house_getNamed(h, last), kNoHouse) << "the last name in order finds no slot";
        EXPECT_NE(saved.find("=" + last + text_format(",<none>,T%d,", kHouseSlots - 1)), std::string::npos)
            << "its trigger keeps the name";
    }
}
