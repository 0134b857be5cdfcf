// Selections, copy and paste through the clipboard text, clear and cut:
// every object kind comes back with its line unchanged apart from its cell,
// what does not fit is left out and counted, and each paste or cut is one
// undo step.
#include "support/RecordingShell.h"
#include "support/TempDir.h"

#include "document/Document.h"
#include "document/Map.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Waypoint.h"
#include "document/edit/Clipboard.h"
#include "document/edit/Edits.h"
#include "mapfile/ClipText.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace quib;

namespace {

using quib::test::readFile;

// The body lines of one section of a saved text, the unused tunnel steps
// (",-1" at the end) left out.
std::vector<std::string> sectionLines(const std::string& text, const std::string& name)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + name + "]";
            continue;
        }
        while (line.size() > 3 && line.ends_with(",-1"))
            line.resize(line.size() - 3);
        if (inside && !line.empty())
            out.push_back(line);
    }
    return out;
}

struct ClipboardTest : ::testing::Test {
    void SetUp() override
    {
        INF_loadInformationFrom(types, QUIB_SOURCE_DIR "/data/Quib.inf");
        doc = std::make_unique<Document>(types);
        load(*doc, readFile(QUIB_TEST_DATA "/check/clean.map"));
    }
    static void load(Document& d, const std::string& text)
    {
        auto map = map_create(map_getTypes(d.map()));
        MPR_readMapText(*map, text);
        d.replaceMap(std::move(map));
    }
    std::string saved() const { return MPR_writeMapText(doc->map()); }
    // Copy, through the clipboard text, as Copy and Paste do.
    Clip viaText(const Clip& clip)
    {
        const auto read = clipText_read(types, clipText_write(clip));
        EXPECT_TRUE(read.has_value());
        return read ? *read : Clip{};
    }

    TypeDatabase types;
    test::RecordingShell shell{types};
    std::unique_ptr<Document> doc;
    ShownKinds shown;
};

struct KindCase {
    const char* name;
    ObjectKind kind;
    int slot;
    Coordinate cell; // where the object stands in clean.map
    const char* section;
    const char* expected; // the pasted object's line, 5 cells right and 3 down
};

// clean.map's objects, each with owners, tags, missions and numbers of its
// own; unit 1's owner and type are names the map and database lack.
const KindCase kKinds[] = {
    {"unit", ObjectKind::Unit, 0, {30, 33}, "Units", "2=Alpha,QUTANK,256,35,36,64,Guard,01000011,0,-1,0,-1,1,1"},
    {"unit with kept names", ObjectKind::Unit, 1, {31, 34}, "Units",
     "2=Gamma,HTNK,256,36,37,64,Guard,01000013,0,-1,0,-1,1,1"},
    {"infantry", ObjectKind::Infantry, 0, {31, 33}, "Infantry", "1=Alpha,QIRIFL,256,36,36,0,Guard,0,None,0,-1,0,1,1"},
    {"aircraft", ObjectKind::Aircraft, 0, {32, 33}, "Aircraft", "1=Beta,QATRAN,256,37,36,0,Guard,None,0,-1,1,1"},
    {"building", ObjectKind::Structure, 0, {34, 34}, "Structures",
     "1000002=Alpha,QGREACT,256,39,37,0,None,0,0,1,0,0,None,None,None,0,0"},
    {"terrain object", ObjectKind::Terrain, 0, {32, 30}, "Terrain", "33037=QTOAK1"},
    {"terrain object of an unknown type", ObjectKind::Terrain, 1, {32, 31}, "Terrain", "34037=TREE99"},
    {"cell tag", ObjectKind::Celltag, 0, {31, 30}, "CellTags", "33036=01000012"},
    {"waypoint", ObjectKind::Waypoint, 1, {30, 31}, "Waypoints", "3=34035"},
    // A tunnel's line goes on with the unused steps, each -1.
    {"tunnel", ObjectKind::Tube, 0, {30, 35}, "Tubes", "1=35,38,2,38,38,2,2,2"},
};

TEST_F(ClipboardTest, EveryKindComesBackWithItsLineApartFromTheCell)
{
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        SetUp();
        const Selection one{std::nullopt, Pick{k.kind, k.slot}};
        const Selection area{cellRect_between(k.cell, k.cell), std::nullopt};
        for (const Selection& s : {one, area}) {
            load(*doc, readFile(QUIB_TEST_DATA "/check/clean.map"));
            const std::vector<std::string> before = sectionLines(saved(), k.section);
            const Clip clip = viaText(clip_copy(doc->map(), s, shown));
            const edit::PasteResult r = edit::paste(*doc, clip, Coordinate{k.cell.u + 5, k.cell.v + 3});
            EXPECT_EQ(r.leftOut, 0);
            std::vector<std::string> after = sectionLines(saved(), k.section);
            // Every line that was there is still there, and one more.
            for (const std::string& line : before)
                EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
            EXPECT_EQ(after.size(), before.size() + 1);
            EXPECT_NE(std::find(after.begin(), after.end(), std::string(k.expected)), after.end())
                << "section now:\n" << [&] {
                       std::string all;
                       for (const std::string& l : after)
                           all += l + "\n";
                       return all;
                   }();
        }
    }
}

TEST_F(ClipboardTest, PasteAndCutAreOneUndoStepEach)
{
    const std::string original = saved();
    const Selection all{CellRect{{28, 28}, {36, 36}}, std::nullopt};
    const Clip clip = viaText(clip_copy(doc->map(), all, shown));
    const ClipCounts counts = clip_counts(clip);
    EXPECT_EQ(counts.objectCount(), 12);

    const int steps = doc->undoStack().count();
    const edit::PasteResult r = edit::paste(*doc, clip, Coordinate{10, 32});
    EXPECT_EQ(r.placed + r.leftOut, 12);
    EXPECT_GT(r.placed, 0);
    EXPECT_EQ(doc->undoStack().count(), steps + 1);
    EXPECT_EQ(doc->undoStack().undoText(), "Paste");
    const std::string pasted = saved();
    EXPECT_NE(pasted, original);
    doc->undo();
    EXPECT_EQ(saved(), original);
    doc->redo();
    EXPECT_EQ(saved(), pasted);
    doc->undo();

    ASSERT_TRUE(edit::clearSelection(*doc, all, shown, "Cut"));
    EXPECT_EQ(doc->undoStack().undoText(), "Cut");
    const std::string cut = saved();
    for (const char* section : {"Units", "Infantry", "Aircraft", "Structures", "Terrain", "CellTags", "Waypoints",
                                "Tubes"})
        EXPECT_TRUE(sectionLines(cut, section).empty()) << section;
    EXPECT_EQ(selection_counts(doc->map(), all, shown).objectCount(), 0);
    doc->undo();
    EXPECT_EQ(saved(), original);
    doc->redo();
    EXPECT_EQ(saved(), cut);
    // Nothing left to clear: no step.
    EXPECT_FALSE(edit::clearSelection(*doc, all, shown));
}

TEST_F(ClipboardTest, WhatFallsOutsideTheMapOrInAFullTableIsLeftOut)
{
    // Size=0,0,40,30: cell (u, v) lies on the map while u + v >= 40 and
    // u - v lies within -40 .. 40, among others. A rectangle reaching over
    // the map's edge selects what lies in it.
    const Selection edge{CellRect{{25, 25}, {36, 40}}, std::nullopt};
    const Clip clip = viaText(clip_copy(doc->map(), edge, shown));
    ASSERT_EQ(clip_counts(clip).objectCount(), 12);
    EXPECT_EQ(clip.width, 12);
    EXPECT_EQ(clip.height, 16);

    // Relative to (25, 25) the objects stand at cells whose u + v is 10
    // (waypoint 0), 11 (waypoint 1, the cell tag), 12 (waypoint 2, the first
    // tree), 13 (the second tree, unit 0) and more (the rest). At (12, 15)
    // a cell lies on the map from u + v = 40 on: five are left out.
    const edit::PasteResult r = edit::paste(*doc, clip, Coordinate{12, 15});
    EXPECT_EQ(r.placed, 7);
    EXPECT_EQ(r.leftOut, 5);
    EXPECT_EQ(doc->undoStack().count(), 1);
    doc->undo();
    // At (0, 0) nothing lands on the map.
    const edit::PasteResult none = edit::paste(*doc, clip, Coordinate{0, 0});
    EXPECT_EQ(none.placed, 0);
    EXPECT_EQ(none.leftOut, 12);
    EXPECT_TRUE(doc->undoStack().canRedo()); // nothing placed, no step pushed

    // A full waypoint table: the waypoints are left out, the rest placed.
    auto full = map_create(types);
    MPR_readMapText(*full, readFile(QUIB_TEST_DATA "/check/clean.map"));
    for (int n = 0; n < kWaypointCapacity; ++n)
        waypoint_setPos(map_getWaypoints(*full), n, Coordinate{20, 30});
    doc->replaceMap(std::move(full));
    const edit::PasteResult f = edit::paste(*doc, clip, Coordinate{25, 25});
    EXPECT_EQ(f.leftOut, 3);
    EXPECT_EQ(f.placed, 9);
}

TEST_F(ClipboardTest, OverlayCellsAreCopiedClearedAndPasted)
{
    // Three overlay cells, painted as a user would.
    edit::setOverlay(*doc, {20, 22}, 0x1B, 3);
    edit::setOverlay(*doc, {21, 22}, 0x1B, 4);
    edit::setOverlay(*doc, {22, 24}, 0x05, 0);
    // Corners given the other way round.
    const Selection s{cellRect_between({22, 24}, {20, 22}), std::nullopt};
    const ClipCounts counts = selection_counts(doc->map(), s, shown);
    EXPECT_EQ(counts.overlay, 3);
    EXPECT_EQ(counts.cells, 9);
    EXPECT_EQ(clipCounts_describe(counts, true), "9 cells: 3 overlay cells");

    const Clip clip = viaText(clip_copy(doc->map(), s, shown));
    ASSERT_TRUE(edit::clearSelection(*doc, s, shown));
    EXPECT_EQ(selection_counts(doc->map(), s, shown).overlay, 0);
    const edit::PasteResult r = edit::paste(*doc, clip, Coordinate{25, 22});
    EXPECT_EQ(r.placed, 3);
    EXPECT_EQ(r.overlayCells, 3);
    const Map& m = doc->map();
    EXPECT_EQ(overlayPack_getPos(map_getOverlayPack(m), {25, 22}), 0x1B);
    EXPECT_EQ(overlayDataPack_getPos(map_getOverlayDataPack(m), {26, 22}), 4);
    EXPECT_EQ(overlayPack_getPos(map_getOverlayPack(m), {27, 24}), 0x05);
    EXPECT_EQ(overlayPack_getPos(map_getOverlayPack(m), {26, 23}), kNoOverlay);

    // Hidden overlay is not selected.
    ShownKinds noOverlay;
    noOverlay.overlay = false;
    EXPECT_EQ(selection_counts(doc->map(), Selection{cellRect_between({25, 22}, {27, 24}), std::nullopt}, noOverlay)
                  .overlay,
              0);
}

TEST_F(ClipboardTest, AClipGoesIntoAnotherMapByHouseNameAndTagID)
{
    const Selection unit{std::nullopt, Pick{ObjectKind::Unit, 0}};
    const std::string text = clipText_write(clip_copy(doc->map(), unit, shown));
    // A second document, as another window holds it: no houses, no tags.
    Document other(types);
    const auto clip = clipText_read(types, text);
    ASSERT_TRUE(clip);
    EXPECT_EQ(edit::paste(other, *clip, Coordinate{50, 50}).placed, 1);
    const std::vector<std::string> lines = sectionLines(MPR_writeMapText(other.map()), "Units");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "0=Alpha,QUTANK,256,50,50,64,Guard,01000011,0,-1,0,-1,1,1");
    other.undo();
    EXPECT_TRUE(sectionLines(MPR_writeMapText(other.map()), "Units").empty());
}

TEST_F(ClipboardTest, TextsThatAreNoClipAreRefused)
{
    const char* const kTexts[] = {
        "",
        "[Units]\r\n0=Alpha,QUTANK,256,30,33,64,Guard,None,0,-1,0,-1,1,1\r\n",
        "[QuibClip]\r\n",
        "[QuibClip]\r\nSize=0,3\r\n",
        "[QuibClip]\r\nSize=4\r\n",
        "[QuibClip]\r\nSize=a,b\r\n",
        "[QuibClip]\r\nSize=513,1\r\n",
        "[Other]\r\nSize=3,3\r\n",
    };
    for (const char* t : kTexts)
        EXPECT_FALSE(clipText_read(types, t).has_value()) << t;
    EXPECT_TRUE(clipText_read(types, "[QuibClip]\r\nSize=3,2\r\n").has_value());
}

TEST(ClipCountsTest, TheStatusTextNamesWhatIsHeld)
{
    ClipCounts c;
    c.cells = 12;
    c.objects[static_cast<std::size_t>(ObjectKind::Unit)] = 3;
    c.objects[static_cast<std::size_t>(ObjectKind::Structure)] = 1;
    c.overlay = 40;
    EXPECT_EQ(clipCounts_describe(c, true), "12 cells: 3 units, 1 building, 40 overlay cells");
    EXPECT_EQ(clipCounts_describe(ClipCounts{1, {}, 0}, true), "1 cell: nothing");
    ClipCounts one;
    one.objects[static_cast<std::size_t>(ObjectKind::Infantry)] = 1;
    EXPECT_EQ(clipCounts_describe(one, false), "1 infantry");
}

} // namespace
