/*
 * Checks the reader and writer of scenario files, first on text in memory and then on real files
 * and documents. MPR_readMapText fills a map, MPR_writeMapText turns it back into text, and most
 * tests compare that text with the input or with a second save. Sections the editor does not know
 * are held as text in the map's unknown data and come out ahead of [SpecialFlags], while known
 * ones are written from the map in a fixed order. A read replaces what the map held, so one map
 * serves all the cases of a test. The file functions return their error in the result, and
 * test::told hands it to the recording shell, where the tests look for it.
 */
#include "support/RecordingShell.h"
#include "support/TempDir.h"

#include "document/Document.h"
#include "document/Map.h"
#include "document/MapPack.h"
#include "document/Basic.h"
#include "document/House.h"
#include "document/Unknown.h"
#include "document/edit/Edits.h"
#include "core/Text.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace quib;
using quib::test::readFile;
using quib::test::TempDir;
using quib::test::writeFile;
namespace fs = std::filesystem;

namespace {

// No type database is loaded, so object names such as QUTANK have to survive a save without an
// entry in the type tables.
struct MPRTest : ::testing::Test {
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        map = map_create(types);
    }
    // The map goes before the tables are cleared because it was created from them.
    void TearDown() override
    {
        map_destroy(map);
        types.clear();
    }
    // Works on the fixture's map, so after the call that map still holds what was read from the
    // text. Warnings from the read are dropped.
    std::string roundTrip(std::string_view text)
    {
        MPR_readMapText(*map, text);
        return MPR_writeMapText(*map);
    }
    test::RecordingShell shell;
    std::unique_ptr<Map> map;
};

} // namespace

TEST_F(MPRTest, NextLineAcceptsEveryLineEnd)
{
    // from is the offset to search from and expected is the offset where the next line starts.
    // Text without a line end gives its length, so "ab" gives 2. In "ab\n\rcd" the LF already ends
    // the line at 3, and the CR after it ends a further, empty line.
    struct Case {
        std::string_view text;
        std::size_t from, expected;
    } cases[] = {
        {"ab\r\ncd", 0, 4}, {"ab\ncd", 0, 3}, {"ab\rcd", 0, 3}, {"ab", 0, 2}, {"\r\n\r\n", 0, 2}, {"ab\n\rcd", 0, 3},
        // A run of CRs before the LF is one line end (a file converted to
        // CR LF twice).
        {"ab\r\r\ncd", 0, 5}, {"ab\r\r\r\ncd", 0, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MPR_nextLine(c.text, c.from), c.expected) << c.text;
}

TEST_F(MPRTest, JoinValuesTakesTheTextAfterTheFirstEquals)
{
    // An empty line does not end the body; the next header does.
    EXPECT_EQ(MPR_joinValues("1=ab\r\n2=c=d\r\nnoequals\r\n3=e\r\n\r\n9=f\r\n[Next]\r\n1=ignored\r\n", 0), "abc=def");
    // Leading empty lines are skipped, and a last line needs no line end to be counted.
    EXPECT_EQ(MPR_joinValues("\r\n1=x\r\n", 0), "x");
    EXPECT_EQ(MPR_joinValues("1=last", 0), "last");
}

// Kept sections come back first, in file order, with CR LF line ends
// whatever the file used (an LF section comes back as CR LF).
TEST_F(MPRTest, UnrecognisedSectionsComeBackFirstInOrder)
{
    const std::string text = "[Basic]\r\nName=x\r\n\r\n[Foo]\r\n; kept comment\r\na=1\r\n\r\n[Bar]\nb=2\n\n";
    const std::string out = roundTrip(text);
    // A search with rfind from position 0 can match only at the start of the text, so a result of
    // 0 means the save begins with this string. Many tests below check a prefix in this way.
    EXPECT_EQ(out.rfind("[Foo]\r\n; kept comment\r\na=1\r\n\r\n[Bar]\r\nb=2\r\n\r\n[SpecialFlags]\r\n", 0), 0u)
        << out;
}

namespace {

// Where the text has a line end that is not CR LF, or "" when it has none.
std::string strayLineEnd(const std::string& text)
{
    // Both characters are tested from their own side, so CR CR LF is caught at its first CR and LF
    // CR at its LF. A CR as the last character counts as stray too, since no LF can follow it.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return "lone CR at " + std::to_string(i);
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return "lone LF at " + std::to_string(i);
    }
    return {};
}

} // namespace

TEST_F(MPRTest, EverySavedLineEndsWithCrLf)
{
    // Kept sections and the raw tile and preview bodies, in every line end.
    auto scenario = [](std::string_view end) {
        std::string t;
        for (std::string_view line : {"[Foo]", "a=1", "b=2", "", "[IsoMapPack5]", "1=AAAA", "2=BBBB", "",
                                      "[PreviewPack]", "1=CCCC", "2=DDDD", "", "[Bar]", "c=3"}) {
            t += line;
            t += end;
        }
        return t;
    };
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF", scenario("\n")},
        {"CR", scenario("\r")},
        {"CR LF", scenario("\r\n")},
        {"mixed", "[Foo]\na=1\rb=2\r\n\n[IsoMapPack5]\r1=AAAA\n2=BBBB\r\n\r\n[PreviewPack]\n1=CCCC\r\n2=DDDD\r\r"
                  "[Bar]\r\nc=3"},
        {"a lone CR inside a value", "[Foo]\r\na=1\rb=2\r\n\r\n[IsoMapPack5]\r\n1=AA\rAA\r\n\r\n"},
        {"no line end at the end", "[IsoMapPack5]\n1=AAAA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = roundTrip(c.text);
        EXPECT_EQ(strayLineEnd(out), "");
        // "1=AA" also begins "1=AAAA", so one search serves the case whose value is cut by a lone
        // CR. That CR counts as a line end, which leaves 1=AA on a line of its own.
        EXPECT_NE(out.find("1=AA"), std::string::npos);
        // Text that has been saved once is already in its final form, so reading and writing it
        // again must not add or drop empty lines.
        EXPECT_EQ(roundTrip(out), out) << "a second save is the same";
    }
    const std::string out = roundTrip(cases[0].text);
    // [Foo] and [Bar] end up side by side although the packs stood between them in the file.
    EXPECT_EQ(out.rfind("[Foo]\r\na=1\r\nb=2\r\n\r\n[Bar]\r\nc=3\r\n\r\n[SpecialFlags]\r\n", 0), 0u) << out;
    // The leading line end in the search shows that the header begins a line. The lines of the
    // pack keep their text and numbering; only their line ends change.
    EXPECT_NE(out.find("\r\n[IsoMapPack5]\r\n1=AAAA\r\n2=BBBB\r\n\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\r\n[PreviewPack]\r\n1=CCCC\r\n2=DDDD\r\n\r\n"), std::string::npos) << out;
}

TEST_F(MPRTest, ByteOrderMarkAndBlanksBeforeAHeaderKeepTheSection)
{
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[Basic]\r\nName=Kept\r\n\r\n"},
        {"spaces before the header", "   [Basic]\r\nName=Kept\r\n\r\n"},
        {"a tab before the header", "\t[Basic]\r\nName=Kept\r\n\r\n"},
        {"mark, empty line and blanks", "\xEF\xBB\xBF\r\n \t[Basic]\nName=Kept\n"},
        {"blanks before a later header", "[Foo]\r\na=1\r\n\r\n  [Basic]\r\nName=Kept\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MPR_readMapText(*map, c.text);
        EXPECT_EQ(basic_getName(map_getBasic(*map)), "Kept");
        // A header with the mark or the blanks taken as part of its name would match no known
        // section and land here as kept text.
        EXPECT_EQ(unknown_getData(map_getUnknown(*map)).find("Basic"), std::string::npos);
        // The mark is dropped on reading, so a save starts directly with its first section.
        EXPECT_EQ(MPR_writeMapText(*map).find("\xEF\xBB\xBF"), std::string::npos);
    }
}

// A section the editor does not read comes back with its header line as it
// stands, blanks before the "[" included, also when the header has no
// closing bracket or follows the header before it directly.
TEST_F(MPRTest, UnrecognisedHeadersKeepTheBlanksBeforeThem)
{
    struct Case {
        const char* name;
        std::string text;
        std::string kept; // the start of the save
    } cases[] = {
        {"unclosed after unclosed", "[\n [\n", "[\r\n\r\n [\r\n\r\n"},
        {"closed after closed", "[Foo]\n [Bar]\nx=1\n", "[Foo]\r\n\r\n [Bar]\r\nx=1\r\n\r\n"},
        {"a tab, after an empty line", "[Foo]\n\n\t[Bar\nx=1\n", "[Foo]\r\n\r\n\t[Bar\r\nx=1\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = roundTrip(c.text);
        // With [SpecialFlags] joined on, the prefix also proves that nothing else was kept. A
        // section without lines is still written as its header and an empty line.
        EXPECT_EQ(out.rfind(c.kept + "[SpecialFlags]\r\n", 0), 0u) << out;
        EXPECT_EQ(roundTrip(out), out) << "a second save is the same";
    }
}

// Map makers edit the files by hand: an empty line inside a section does
// not end it, and the lines after it up to the next header are read as the
// section's own lines (kept as read where Quib does not know the section).
TEST_F(MPRTest, EmptyLinesInsideASectionLoseNothing)
{
    // Known sections are rebuilt from their fields, so the empty lines inside [Basic] vanish.
    // Unknown sections and the tile pack are kept as text, so an empty line between two of their
    // lines stays, while a run of empty lines at the end shrinks to one.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> saved; // pieces the save holds
    } cases[] = {
        {"[Basic]", "[Basic]\r\nName=A\r\n\r\nPlayer=Alpha\r\nPercent=0\r\n",
         {"\r\n[Basic]\r\nName=A\r\nPlayer=Alpha\r\nPercent=0\r\n\r\n"}},
        {"several empty lines, LF", "[Basic]\nName=A\n\n\n\nPercent=3\n\n[Map]\nSize=0,0,9,9\n",
         {"\r\nName=A\r\nPercent=3\r\n", "\r\n[Map]\r\nSize=0,0,9,9\r\n"}},
        {"an unknown section keeps its empty line", "[Foo]\r\na=1\r\n\r\nb=2\r\n\r\n\r\n[Basic]\r\nName=A\r\n",
         {"[Foo]\r\na=1\r\n\r\nb=2\r\n\r\n[SpecialFlags]"}},
        {"an object section", "[Units]\r\n0=Neutral,QUTANK,256,5,5,64,Guard,None,-1,0,0,-1,0,0\r\n\r\n"
                              "1=Neutral,QUTANK,256,6,6,64,Guard,None,-1,0,0,-1,0,0\r\n",
         {"\r\n0=Neutral,QUTANK,256,5,5,", "\r\n1=Neutral,QUTANK,256,6,6,"}},
        {"a tile pack", "[IsoMapPack5]\r\n1=AAAA\r\n\r\n2=BBBB\r\n[Basic]\r\n",
         {"\r\n[IsoMapPack5]\r\n1=AAAA\r\n\r\n2=BBBB\r\n\r\n[Terrain]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = roundTrip(c.text);
        for (const std::string& piece : c.saved)
            EXPECT_NE(out.find(piece), std::string::npos) << piece << "\n" << out;
        EXPECT_EQ(roundTrip(out), out) << "a second save is the same";
    }
}

// A file converted to CR LF twice ends its lines with CR CR LF: it reads as
// the CR LF file does.
TEST_F(MPRTest, CrCrLfReadsAsCrLf)
{
    const std::string crLf = "[Foo]\r\na=1\r\n\r\n[Basic]\r\nName=A\r\nPercent=3\r\n\r\n[Map]\r\nSize=0,0,9,9\r\n\r\n"
                             "[IsoMapPack5]\r\n1=AAAA\r\n2=BBBB\r\n\r\n[Units]\r\n"
                             "0=Neutral,QUTANK,256,5,5,64,Guard,None,-1,0,0,-1,0,0\r\n\r\n";
    std::string twice;
    // Each LF becomes CR LF while the CR before it stays, so every CR LF turns into CR CR LF.
    for (const char ch : crLf)
        twice += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    ASSERT_NE(twice.find("\r\r\n"), std::string::npos);
    const std::string expected = roundTrip(crLf);
    EXPECT_EQ(roundTrip(twice), expected);
    // Equal results alone would also hold if both reads had lost the same lines, so the content is
    // checked as well.
    EXPECT_NE(expected.find("Percent=3"), std::string::npos);
    EXPECT_NE(expected.find("0=Neutral,QUTANK"), std::string::npos);
}

// A size beyond what the tile pack is read for opens with one warning.
TEST_F(MPRTest, ASizeBeyondTheTilePackIsTold)
{
    struct Case {
        const char* size;
        // The two sizes of width 1000 differ by one in height and lie on either side of the limit:
        // 24 is told, 23 is not.
        bool told;
    } cases[] = {{"0,0,32767,32767", true}, {"0,0,1000,24", true}, {"0,0,1000,23", false}, {"0,0,160,125", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // A warning does not stop the read. It is returned with the result and quotes the size as
        // the file gave it.
        const auto warnings = MPR_readMapText(*map, std::string("[Map]\r\nSize=") + c.size + "\r\n").warnings;
        ASSERT_EQ(warnings.size(), c.told ? 1u : 0u);
        if (c.told)
            EXPECT_EQ(warnings[0].rfind(std::string("[Map] Size is ") + c.size + ": ", 0), 0u) << warnings[0];
    }
}

TEST_F(MPRTest, UnrecognisedSectionAtTheEndGetsItsEmptyLine)
{
    // The last line has no line end, so the save adds both its CR LF and the empty line after the
    // section.
    const std::string out = roundTrip("[Foo]\r\na=1");
    EXPECT_EQ(out.rfind("[Foo]\r\na=1\r\n\r\n[SpecialFlags]\r\n", 0), 0u) << out;
}

TEST_F(MPRTest, DigestDisappears)
{
    const std::string out = roundTrip("[Digest]\r\n1=abcdef\r\n\r\n");
    // Header and value are both searched for, because a section treated as merely unknown would
    // have come back among the kept text.
    EXPECT_EQ(out.find("Digest"), std::string::npos);
    EXPECT_EQ(out.find("abcdef"), std::string::npos);
}

// A header directly after a body begins its own section, in the walk and in
// the pre-pass of the lists alike, and a kept section ends there too.
TEST_F(MPRTest, AHeaderRightAfterABodyBeginsItsOwnSection)
{
    // No empty line separates these sections, so each one ends only because the next header
    // begins. [GoodGuys] and [0ABCDEF0] get their meaning from entries in [Houses] and
    // [TeamTypes].
    const std::string text = "[Basic]\r\nName=B\r\n[Map]\r\nTheater=DESERT\r\nSize=0,0,64,32\r\n"
                             "[Foo]\r\na=1\r\n[Houses]\r\n0=GoodGuys\r\n[Bar]\nb=2\n[GoodGuys]\r\nCredits=7\r\n"
                             "[IsoMapPack5]\r\n1=AAAA\r\n[TeamTypes]\r\n0=0ABCDEF0\r\n[0ABCDEF0]\r\nName=Alpha\r\n";
    MPR_readMapText(*map, text);
    EXPECT_EQ(basic_getName(map_getBasic(*map)), "B");
    EXPECT_EQ(mapPack_getSizeWidth(map_getMapPack(*map)), 64);
    EXPECT_EQ(house_getNamed(map_getHouses(*map), "GoodGuys"), 0);
    // Only the two sections that no list names are kept. Their text is stored with CR LF and a
    // closing empty line, though [Bar] came with LF and neither had the empty line.
    EXPECT_EQ(unknown_getData(map_getUnknown(*map)), "[Foo]\r\na=1\r\n\r\n[Bar]\r\nb=2\r\n\r\n");
    const std::string out = MPR_writeMapText(*map);
    // The first and the last position agree when a name occurs once. A house or team section
    // missed by the lists would be written twice, once as kept text and once by its owner; the
    // checks below show that the contents are there.
    for (const char* once : {"[Map]", "[Houses]", "[GoodGuys]", "[0ABCDEF0]", "[Foo]", "[Bar]"})
        EXPECT_EQ(out.find(once), out.rfind(once)) << once << " written once";
    EXPECT_NE(out.find("[IsoMapPack5]\r\n1=AAAA\r\n\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Credits=7"), std::string::npos);
    EXPECT_NE(out.find("Name=Alpha"), std::string::npos);
    EXPECT_EQ(out.find("Name=Alpha"), out.rfind("Name=Alpha"));
}

TEST_F(MPRTest, SavedFileHasEverySectionInOrderAndEndsWithAnEmptyLine)
{
    // A new map (one read from a file gets no preview it lacked).
    const std::string out = MPR_writeMapText(*map);
    const char* order[] = {"[SpecialFlags]", "[Basic]", "[VariableNames]", "[Lighting]", "[Houses]", "[Preview]",
                           "[PreviewPack]", "[Map]", "[Waypoints]", "[CellTags]", "[Terrain]", "[Units]",
                           "[Infantry]", "[Aircraft]", "[Structures]", "[OverlayPack]", "[OverlayDataPack]",
                           "[Tubes]", "[ScriptTypes]", "[TaskForces]", "[TeamTypes]", "[Triggers]", "[Events]",
                           "[Actions]", "[Tags]", "[AITriggerTypes]", "[AITriggerTypesEnable]"};
    std::size_t at = 0;
    for (const char* name : order) {
        // Searching from the place of the previous header makes the loop check the order as well
        // as the presence. The closing bracket in the name keeps [Preview] from matching
        // [PreviewPack].
        const auto found = out.find(name, at);
        ASSERT_NE(found, std::string::npos) << name;
        // The first header stands at offset 0 and has nothing before it; found - 4 would wrap
        // around there and substr would throw.
        if (found > 0) {
            EXPECT_EQ(out.substr(found - 4, 4), "\r\n\r\n") << "no empty line before " << name;
        }
        at = found;
    }
    EXPECT_EQ(out.rfind("[SpecialFlags]", 0), 0u);
    EXPECT_EQ(out.find("[IsoMapPack5]"), std::string::npos) << "a new map has no tile pack";
    EXPECT_EQ(out.substr(out.size() - 4), "\r\n\r\n");
}

// The text without packs is the save with the four pack sections left out,
// except an overlay pack that did not decode cleanly: that stays as read.
TEST_F(MPRTest, TextWithoutPacksIsTheSaveLessItsPacks)
{
    // Cuts from the header through the empty line that ends the section, where 4 is the length of
    // CR LF CR LF. Text without that section is returned as it came.
    const auto without = [](std::string text, std::string_view name) {
        const std::size_t at = text.find("[" + std::string(name) + "]\r\n");
        if (at != std::string::npos)
            text.erase(at, text.find("\r\n\r\n", at) + 4 - at);
        return text;
    };
    struct Case {
        std::string_view name;
        std::string text;
        bool overlayKept;
    } cases[] = {
        {"packs that decode", "", false},
        {"an overlay pack that does not decode", "[OverlayPack]\r\n1=AAAA\r\n\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MPR_readMapText(*map, "[Basic]\r\nName=x\r\n\r\n[Foo]\r\na=1\r\n\r\n[IsoMapPack5]\r\n1=AAAA\r\n\r\n"
                              "[PreviewPack]\r\n1=AAAA\r\n\r\n" + c.text);
        // The expected text is derived from a full save of the same map, so the two writers can
        // differ only in the packs taken out here.
        std::string expected = MPR_writeMapText(*map);
        for (std::string_view pack : {"IsoMapPack5", "PreviewPack", "OverlayDataPack"})
            expected = without(expected, pack);
        // An overlay pack that did not decode is kept as read and stays in the short text. The
        // overlay data pack is left out in both cases.
        if (!c.overlayKept)
            expected = without(expected, "OverlayPack");
        ASSERT_NE(expected.find("[Foo]\r\na=1"), std::string::npos);
        EXPECT_EQ(expected.find("[OverlayPack]\r\n1=AAAA") != std::string::npos, c.overlayKept);
        EXPECT_EQ(MPR_writeMapTextWithoutPacks(*map), expected);
    }
}

TEST_F(MPRTest, ReadReportsEachWholePercentOnce)
{
    std::vector<int> seen;
    MPR_readMapText(*map, "[Foo]\r\na=1\r\n\r\n[Bar]\r\nb=2\r\n\r\n", [&](int p) { seen.push_back(p); });
    // Each section is 14 bytes long, so the second one starts at 14 of 28 bytes, which is 50
    // percent. The end of the read is not reported as 100.
    EXPECT_EQ(seen, (std::vector<int>{0, 50}));
}

TEST_F(MPRTest, LoadAdoptsTheFileAndSecondSaveIsStable)
{
    TempDir dir;
    const fs::path in = dir.file("in.map");
    writeFile(in, "[Foo]\na=1\n\n[Map]\nTheater=SNOW\nSize=0,0,50,60\n");
    Document doc(types);
    std::vector<int> seen;
    // Loading into a document sets its name, path and clean state as well as its map.
    // MPR_readMapFile further down fills only a map.
    ASSERT_TRUE(test::told(MPR_loadMapFrom(doc, in.string(), [&](int p) { seen.push_back(p); })));
    EXPECT_EQ(doc.fileName(), "in.map");
    EXPECT_EQ(doc.pathName(), in.string());
    EXPECT_FALSE(doc.isUntitled());
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(mapPack_getTheater(map_getMapPack(doc.map())), "SNOW");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    ASSERT_TRUE(test::told(MPR_readMapFile(*map, in.string())));
    // The first save turns the LF input into CR LF and the fixed section order, so it differs from
    // the input. The comparison is therefore between the first save and a save of that save.
    const fs::path a = dir.file("a.map"), b = dir.file("b.map");
    ASSERT_TRUE(test::told(MPR_saveMapTo(*map, a.string())));
    ASSERT_TRUE(test::told(MPR_readMapFile(*map, a.string())));
    ASSERT_TRUE(test::told(MPR_saveMapTo(*map, b.string())));
    EXPECT_EQ(readFile(a), readFile(b));
    EXPECT_NE(readFile(a).find("Theater=SNOW\r\nSize=0,0,50,60\r\n"), std::string::npos);
}

TEST_F(MPRTest, MissingFileReportsAndChangesNothing)
{
    TempDir dir;
    const fs::path good = dir.file("good.map");
    writeFile(good, "[Foo]\r\na=1\r\n\r\n");
    Document doc(types);
    ASSERT_TRUE(test::told(MPR_loadMapFrom(doc, good.string())));
    // The address is kept to show that a failed load does not even exchange the map object for one
    // with equal content.
    const Map* before = &doc.map();
    const fs::path missing = dir.file("missing.map");
    EXPECT_FALSE(test::told(MPR_loadMapFrom(doc, missing.string())));
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_EQ(shell.errors[0],
              "Unable to load file \"missing.map\" (\"" + missing.string() + "\"). No such file or directory.");
    EXPECT_EQ(doc.fileName(), "good.map");
    EXPECT_EQ(&doc.map(), before);
    EXPECT_NE(unknown_getDataSize(map_getUnknown(doc.map())), 0u) << "the document stays as it was";
    EXPECT_FALSE(fs::exists(missing)) << "opening never creates a file";
}

TEST_F(MPRTest, SaveReplacesALongerFileAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const fs::path target = dir.file("t.map");
    // Far longer than the save of a new map, so writing over the start without shortening the file
    // would leave a tail of x behind.
    writeFile(target, std::string(100000, 'x'));
    ASSERT_TRUE(test::told(MPR_saveMapTo(*map, target.string())));
    EXPECT_EQ(readFile(target), MPR_writeMapText(*map));
    // Counts what lies in the folder after the save; a temporary file left beside the target would
    // make it 2.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(MPRTest, SaveFaultsKeepTheOldFileAndReportTheReason)
{
    TempDir dir;
    // A folder as target.
    const fs::path folder = dir.file("folder.map");
    fs::create_directory(folder);
    EXPECT_FALSE(test::told(MPR_saveMapTo(*map, folder.string())));
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_NE(shell.errors[0].find(folder.string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(folder));
    // A folder that does not exist.
    const fs::path nowhere = dir.path() / "no" / "such.map";
    EXPECT_FALSE(test::told(MPR_saveMapTo(*map, nowhere.string())));
    EXPECT_EQ(shell.errors.size(), 2u);
    EXPECT_NE(shell.errors[1].find("That file is write-protected or something - I was unable to save :("),
              std::string::npos);
}

// Writing reports the packing of the two overlay layers; the text is the
// same with and without a callback.
TEST_F(MPRTest, WriteReportsThePackingOfBothLayers)
{
    std::vector<int> seen;
    const std::string text = MPR_writeMapText(*map, [&](int p) { seen.push_back(p); });
    EXPECT_EQ(text, MPR_writeMapText(*map));
    ASSERT_FALSE(seen.empty());
    // The percentage starts again for the second layer instead of running over both, and it stops
    // short of 100. A caller cannot take 100 as the sign that packing is done.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 2) << "each layer starts at 0%";
    for (const int p : seen) {
        EXPECT_GE(p, 0);
        EXPECT_LT(p, 100);
    }
}

// A load that fails leaves the document as it was: its map, its file and
// its history.
TEST_F(MPRTest, FailedLoadKeepsTheDocumentWhole)
{
    TempDir dir;
    const fs::path good = dir.file("good.map"), bad = dir.file("notes.txt");
    writeFile(good, "[Basic]\r\nName=Good\r\n\r\n");
    writeFile(bad, "no section here\r\n");
    Document doc(types);
    int allNotices = 0;
    // Counts only the notices that the whole document changed. The good load sends one, and the
    // count must still be 1 after the failed load.
    doc.addObserver([&](const Change& c) { allNotices += c.part == DocPart::All ? 1 : 0; });
    ASSERT_TRUE(MPR_loadMapFrom(doc, good.string()).ok());
    EXPECT_EQ(allNotices, 1);
    // An edit after the load gives the document an undo step and the modified mark, so that losing
    // either in the failed load would show.
    ASSERT_TRUE(edit::placeObject(doc, edit::ObjectKind::Waypoint, {5, 6}).has_value());
    const std::string before = MPR_writeMapText(doc.map());
    // Called without test::told so that the error text can be read from the result itself.
    const FileResult r = MPR_loadMapFrom(doc, bad.string());
    EXPECT_EQ(r.error, "notes.txt is not a scenario file.");
    EXPECT_EQ(allNotices, 1);
    EXPECT_EQ(doc.fileName(), "good.map");
    EXPECT_TRUE(doc.isModified());
    EXPECT_TRUE(doc.undoStack().canUndo());
    EXPECT_EQ(MPR_writeMapText(doc.map()), before);
}

// A save adopts its path and the clean point only when it succeeds.
TEST_F(MPRTest, SaveDocumentAdoptsThePathOnlyOnSuccess)
{
    TempDir dir;
    Document doc(types);
    ASSERT_TRUE(edit::placeObject(doc, edit::ObjectKind::Waypoint, {5, 6}).has_value());
    ASSERT_TRUE(doc.isModified());
    // A folder cannot be replaced by a file, which makes this save fail whatever the map holds.
    const fs::path folder = dir.file("folder.mpr");
    fs::create_directory(folder);
    const FileResult failed = MPR_saveDocument(doc, folder.string());
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.error.find("That file is write-protected or something - I was unable to save :("),
              std::string::npos);
    // The document still has no path, so its name stays "Untitled", and the edit still counts as
    // unsaved.
    EXPECT_TRUE(doc.isUntitled());
    EXPECT_EQ(doc.fileName(), "Untitled");
    EXPECT_TRUE(doc.isModified());

    const fs::path target = dir.file("chosen.mpr");
    EXPECT_TRUE(MPR_saveDocument(doc, target.string()).ok());
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(doc.fileName(), "chosen.mpr");
    EXPECT_FALSE(doc.isUntitled());
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(shell.errors.empty()) << "the core reports nothing itself";
}

TEST_F(MPRTest, IdNamedSectionsNeedAListEntryAndAWholeId)
{
    // A section named by an id belongs to a team only when [TeamTypes] lists exactly that id;
    // otherwise it is kept as text. The list may come later in the file, so the lists are gathered
    // before the sections are walked. 0ABCDEF0-G starts with a listed id, but the rest of the name
    // rules it out.
    struct Case {
        const char* name;
        std::string text;
        bool kept; // retained as an unrecognised section
    } cases[] = {
        {"after its list", "[TeamTypes]\r\n0=0ABCDEF0\r\n\r\n[0ABCDEF0]\r\nName=Alpha\r\n\r\n", false},
        {"before its list", "[0ABCDEF0]\r\nName=Alpha\r\n\r\n[TeamTypes]\r\n0=0ABCDEF0\r\n\r\n", false},
        {"in no list", "[0ABCDEF0]\r\nName=Alpha\r\n\r\n[TeamTypes]\r\n0=01111111\r\n\r\n", true},
        {"not all digits", "[TeamTypes]\r\n0=0ABCDEF0\r\n\r\n[0ABCDEF0-G]\r\nName=Alpha\r\n\r\n", true},
        // The list's header wherever a header may stand, and where it is none.
        {"list after blanks", "[0ABCDEF0]\r\nName=Alpha\r\n\r\n \t[TeamTypes]\r\n0=0ABCDEF0\r\n", false},
        {"lines ended by CR", "[0ABCDEF0]\rName=Alpha\r\r[TeamTypes]\r0=0ABCDEF0\r", false},
        {"lines ended by LF", "[0ABCDEF0]\nName=Alpha\n\n[TeamTypes]\n0=0ABCDEF0", false},
        {"list ending a body", "[0ABCDEF0]\r\nName=Alpha\r\n[TeamTypes]\r\n0=0ABCDEF0\r\n", false},
        {"list name inside a line", "[0ABCDEF0]\r\nName=Alpha\r\n\r\nx [TeamTypes]\r\n0=0ABCDEF0\r\n", true},
        {"list name in a value", "[0ABCDEF0]\r\nName=Alpha\r\n\r\n[Foo]\r\na=[TeamTypes]\r\n0=0ABCDEF0\r\n", true},
        {"list header unclosed", "[0ABCDEF0]\r\nName=Alpha\r\n\r\n[TeamTypes\r\n0=0ABCDEF0\r\n", true},
        {"list body after a bracket", "[0ABCDEF0]\r\nName=Alpha\r\n\r\n[[TeamTypes]\r\n0=0ABCDEF0\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MPR_readMapText(*map, c.text);
        // The name appears in the unknown data only if the section was not taken as a team. The
        // save must contain it either way.
        const bool kept = unknown_getData(map_getUnknown(*map)).find("Name=Alpha") != std::string::npos;
        EXPECT_EQ(kept, c.kept);
        const std::string out = MPR_writeMapText(*map);
        EXPECT_NE(out.find("Name=Alpha"), std::string::npos) << "the section survives";
        EXPECT_EQ(out.find("[0ABCDEF0]"), out.rfind("[0ABCDEF0]")) << "written once";
    }
}

TEST_F(MPRTest, HouseSectionsBeforeTheHouseListAreStillTheHouses)
{
    // The list decides the slots, not the order of the sections: GoodGuys has its section first
    // but is listed second, so it takes slot 1.
    MPR_readMapText(*map, "[GoodGuys]\r\nCredits=50\r\n\r\n[Houses]\r\n0=BadGuys\r\n1=GoodGuys\r\n\r\n");
    EXPECT_EQ(unknown_getDataSize(map_getUnknown(*map)), 0u) << "not kept as an unknown section";
    const Houses& houses = map_getHouses(*map);
    EXPECT_EQ(house_getNamed(houses, "BadGuys"), 0) << "houses take their slots in list order";
    EXPECT_EQ(house_getNamed(houses, "GoodGuys"), 1);
    const std::string out = MPR_writeMapText(*map);
    EXPECT_NE(out.find("[Houses]\r\n0=BadGuys\r\n1=GoodGuys\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("[GoodGuys]"), out.rfind("[GoodGuys]")) << "one section per house";
    EXPECT_NE(out.find("Credits=50"), std::string::npos);
}

namespace {

// A document loaded from a good file, to see that a failed load keeps it.
struct LoadFailureTest : MPRTest {
    // The base SetUp has to run first because it creates the map that the good file is read into.
    void SetUp() override
    {
        MPRTest::SetUp();
        writeFile(dir.file("good.map"), "[Basic]\r\nName=Good\r\n\r\n[Foo]\r\na=1\r\n\r\n");
        ASSERT_TRUE(test::told(MPR_readMapFile(*map, dir.file("good.map").string())));
        shell.errors.clear();
    }
    // Looks at one parsed value and at the kept [Foo] text, so a read that had begun to fill or
    // empty the map before failing would be noticed.
    void expectUnchanged()
    {
        EXPECT_EQ(basic_getName(map_getBasic(*map)), "Good");
        EXPECT_NE(unknown_getDataSize(map_getUnknown(*map)), 0u);
    }
    TempDir dir;
};

// Builds the expected message from the bare file name, the full path as it was passed, and the
// system's reason, followed by a full stop.
std::string loadFailed(const std::string& name, const std::string& path, const char* reason)
{
    return "Unable to load file \"" + name + "\" (\"" + path + "\"). " + reason + ".";
}

} // namespace

TEST_F(LoadFailureTest, UnreadableInputsReportTheReasonAndKeepTheDocument)
{
    const fs::path folder = dir.file("folder.map");
    fs::create_directory(folder);
    // Over the size limit without using the disk: a sparse file.
    const fs::path huge = dir.file("huge.map");
    writeFile(huge, "[Basic]\r\n");
    // One byte over the limit, the smallest size that is refused.
    fs::resize_file(huge, kMaxScenarioFileSize + 1);
    // The reasons are the system's own error texts, and the /proc path ties this test to Linux.
    // Reading that file from offset 0 fails because no memory is mapped there.
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder.string(), "Is a directory"},
        {"/proc/self/mem", "Input/output error"}, // opens, but its first read fails
        {huge.string(), "File too large"},
        {dir.file("missing.map").string(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        shell.errors.clear();
        EXPECT_FALSE(test::told(MPR_readMapFile(*map, c.path)));
        ASSERT_EQ(shell.errors.size(), 1u);
        EXPECT_EQ(shell.errors[0], loadFailed(fs::path(c.path).filename().string(), c.path, c.reason));
        expectUnchanged();
    }
}

TEST_F(LoadFailureTest, TextWithoutASectionHeaderIsNoScenario)
{
    std::string random;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The top byte of
    // the state is taken because the low bits of such a generator repeat after short periods.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 300000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char c = static_cast<char>(seed >> 24);
        random += c == '[' ? ']' : c; // no line can begin a section
    }
    // A scenario needs a complete header line and mostly printable content. The last case has one
    // control byte in 52 and is refused, while the long text in the next test opens with more of
    // them in 423 bytes: the share decides, not the count.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"random bytes", random},
        {"a 50 MB line", std::string(50u << 20, 'x')},
        {"an opening bracket without its closing one", "[Basic\r\nName=x\r\n"},
        {"only a byte-order mark", "\xEF\xBB\xBF"},
        // Binary data in which a "[...]" line occurs by chance.
        {"random bytes with a header", "[Basic]\r\n" + random},
        {"one control byte in fifty", "[Basic]\r\n" + std::string(40, 'x') + "\x01\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.errors.clear();
        const fs::path file = dir.file("other.txt");
        writeFile(file, c.text);
        EXPECT_FALSE(test::told(MPR_readMapFile(*map, file.string())));
        ASSERT_EQ(shell.errors.size(), 1u);
        EXPECT_EQ(shell.errors[0], "other.txt is not a scenario file.");
        expectUnchanged();
        EXPECT_EQ(readFile(file), c.text) << "the file is left alone";
    }
}

// Bytes of 128 and above are text (names in 8-bit code pages), and a few
// control bytes do not make a file binary.
TEST_F(LoadFailureTest, EightBitTextAndAFewControlBytesOpen)
{
    std::string names;
    // The last character of the name runs from 0x80 to 0xFF and starts again at i = 128, so 300
    // lines contain every byte value of the upper half.
    for (int i = 0; i < 300; ++i)
        names += text_format("%d=Name \xE9\xE8\xFC%c\r\n", i, static_cast<char>(0x80 + i % 128));
    struct Case {
        const char* name;
        std::string text;
        // The value comes back byte for byte: no conversion of the 8-bit letter, and the tab and
        // the form feed stay in the name.
        std::string basicName;
    } cases[] = {
        {"8-bit names", "[Basic]\r\nName=\xC4rger\r\n\r\n[VariableNames]\r\n" + names, "\xC4rger"},
        {"a tab, a form feed and a Ctrl-Z in a long text",
         "[Basic]\r\nName=A\tB\x0C\r\n" + std::string(400, 'x') + "\r\n\x1A", "A\tB\x0C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.errors.clear();
        const fs::path file = dir.file("eight.map");
        writeFile(file, c.text);
        EXPECT_TRUE(test::told(MPR_readMapFile(*map, file.string())));
        EXPECT_TRUE(shell.errors.empty());
        EXPECT_EQ(basic_getName(map_getBasic(*map)), c.basicName);
    }
}

TEST_F(MPRTest, AReadThatEndsEarlyIsIncomplete)
{
    // A pipe whose writer closes after 10 of the 100 bytes the file had.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Ten bytes fit in the pipe's buffer, so the write returns before anyone reads. The write end
    // is closed afterwards because the reader would otherwise wait for more instead of meeting the
    // end.
    ASSERT_EQ(::write(ends[1], "[Basic]\r\nN", 10), 10);
    ::close(ends[1]);
    std::string text;
    // The second argument is the size the caller expects. Reaching the end with 10 of these 100
    // bytes is Incomplete, a different status from a read that fails.
    const FileReadResult r = MPR_readDescriptor(ends[0], 100, text);
    ::close(ends[0]);
    EXPECT_EQ(r.status, FileReadResult::Incomplete);
    EXPECT_EQ(r.reason, "10 of 100 bytes read");
    // A read error on an open descriptor (a folder) is Unreadable.
    const int folder = ::open("/", O_RDONLY);
    ASSERT_GE(folder, 0);
    // The expected size of 0 does not count as a finished read here, so the folder's error still
    // comes out.
    const FileReadResult e = MPR_readDescriptor(folder, 0, text);
    ::close(folder);
    EXPECT_EQ(e.status, FileReadResult::Unreadable);
    EXPECT_EQ(e.reason, "Is a directory");
}
