// Map comparison and merge on real maps: each edit is made through the edit
// layer (or, for what the editor does not edit, in the saved text), saved,
// read back and compared; merges of two such edits are checked against the
// map with both edits made in turn.
#include "support/TempDir.h"

#include "document/Basic.h"
#include "document/Document.h"
#include "document/Fields.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/Map.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Structure.h"
#include "document/Triggers.h"
#include "document/Unit.h"
#include "document/check/MapCheck.h"
#include "document/diff/MapDiff.h"
#include "document/diff/MapMerge.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

using namespace quib;
namespace fs = std::filesystem;

namespace {

// Each test but the walk over the whole corpus starts from this one map; SetUp skips the fixture's
// tests when it is absent.
const std::string kMap = std::string(QUIB_CORPUS_DIR) + "/mis_gdi5c.map";

// The "u,v" form the comparison prints for a cell, so {30, 31} gives "30,31".
std::string cell(Coordinate c) { return std::to_string(c.u) + "," + std::to_string(c.v); }

// Eight upper-case digits, padded with zeros as the comparison prints trigger IDs: 0x1A gives
// 0000001A.
std::string hexID(std::uint32_t id)
{
    char b[16];
    std::snprintf(b, sizeof b, "%08X", id);
    return b;
}

// The first occupied slot after `after`, or -1 when there is none. Slots may have gaps, so each is
// asked for. Passing the last answer back in walks all records of a kind; the default of -1 begins
// at slot 0.
int firstSlot(const Map& map, RecordKind kind, int after = -1)
{
    for (int i = after + 1; i < 16384; ++i)
        if (fields_exists(map, kind, i))
            return i;
    return -1;
}

// Three empty overlay cells in a row inside the map.
Coordinate emptyOverlayRow(const Map& map)
{
    // The scan goes along u before v and starts at a fixed cell, so two copies of the same map
    // give the same row. The conflict test needs this: both strokes must hit the same three cells.
    for (int v = 20; v < 200; ++v)
        for (int u = 20; u < 200; ++u)
            if (overlayPack_getPos(map_getOverlayPack(map), {u, v}) == kNoOverlay &&
                overlayPack_getPos(map_getOverlayPack(map), {u + 1, v}) == kNoOverlay &&
                overlayPack_getPos(map_getOverlayPack(map), {u + 2, v}) == kNoOverlay)
                return {u, v};
    return {};
}

// The last line ends in a newline too, as the formatted comparison does. An empty list gives an
// empty string, not "no changes", so the caller has to handle that case itself.
std::string join(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

// Replaces the first `from` of the text; the test fails when there is none.
void replaceOnce(std::string& text, const std::string& from, const std::string& to)
{
    // A failed ASSERT returns from this helper only: the text stays as it was and the caller goes
    // on, but the test is marked as failed.
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// One edit: what it does to the document (through the edit layer) and to
// the saved text, and the lines the comparison must print for it.
struct Edit {
    // Shown in the trace of a failing check, to tell which edit of a loop it was.
    const char* name;
    // Must be set, as make() calls it without asking. It works out the expected lines from the
    // document it edits, so they follow the map's real slots, names and old values.
    std::function<std::vector<std::string>(Document&)> onDocument;
    // Null for an edit the edit layer can make. Otherwise it runs on the saved file, after the
    // document edits of every entry in the list.
    std::function<void(std::string&)> onText;
};

// Moves the first unit one cell along u. The record stays the same unit, so one "~" line is
// expected rather than a removal and an addition.
Edit moveUnit()
{
    return {"move a unit", [](Document& doc) {
                const int slot = firstSlot(doc.map(), RecordKind::Unit);
                const Units& units = map_getUnits(doc.map());
                // The old position must be read before the move, because `units` refers to the
                // live map and would give the new one afterwards.
                const Coordinate from = unit_getPos(units, slot), to{from.u + 1, from.v};
                const std::string type = unit_getTypeShortName(map_getTypes(doc.map()), units, slot);
                EXPECT_TRUE(edit::moveObject(doc, edit::ObjectKind::Unit, slot, to));
                return std::vector<std::string>{"~ unit " + type + " at " + cell(from) + " -> " + cell(to)};
            }, nullptr};
}

// Type 0 of house 0 at a fixed cell. The names in the expected line are looked up by the same two
// zeros, and two files made with this edit hold the same addition.
Edit addStructure()
{
    return {"add a structure", [](Document& doc) {
                const Coordinate at{30, 31};
                EXPECT_TRUE(edit::placeObject(doc, edit::ObjectKind::Structure, at, 0, 0));
                return std::vector<std::string>{"+ structure " + objectInfo_getBuildingShortName(map_getTypes(doc.map()), 0) +
                                                " (house " + house_getName(map_getHouses(doc.map()), 0) + ") at " +
                                                cell(at)};
            }, nullptr};
}

// Follows firstSlot until it answers -1: with slots 2, 5 and 9 in use, `last` becomes 2, 5, then
// 9. Deleting and changing health both take this slot, which is what makes them collide in the
// conflict test.
int lastInfantry(const Map& map)
{
    int last = -1;
    for (int i = firstSlot(map, RecordKind::Infantry); i >= 0; i = firstSlot(map, RecordKind::Infantry, i))
        last = i;
    return last;
}

std::string infantryLabel(const Map& map, int slot)
{
    const Infantry& inf = map_getInfantry(map);
    return "infantry " + infantry_getTypeShortName(map_getTypes(map), inf, slot) + " at " +
           cell(infantry_getPos(inf, slot));
}

Edit deleteInfantry()
{
    return {"delete an infantry", [](Document& doc) {
                const int slot = lastInfantry(doc.map());
                // The label is built while the record still exists; type and position are read
                // from the slot, which the next step empties.
                const std::string label = infantryLabel(doc.map(), slot);
                EXPECT_TRUE(edit::deleteObject(doc, edit::ObjectKind::Infantry, slot));
                return std::vector<std::string>{"- " + label};
            }, nullptr};
}

// The expected line claims a change, so `health` has to differ from what the map already holds
// wherever that line is checked.
Edit infantryHealth(int health)
{
    // The number is captured by value, since the edit runs long after this function has returned.
    return {"an infantry's health", [health](Document& doc) {
                const int slot = lastInfantry(doc.map());
                const int before = infantry_getHealth(map_getInfantry(doc.map()), slot);
                EXPECT_TRUE(edit::setField(doc, RecordKind::Infantry, slot, static_cast<int>(InfantryField::Health),
                                           std::int64_t{health}));
                return std::vector<std::string>{"~ " + infantryLabel(doc.map(), slot) + ": health " +
                                                std::to_string(before) + " -> " + std::to_string(health)};
            }, nullptr};
}

// Takes the same slot as moveUnit, so the two together change different fields of one record. It
// expects no lines, which suits only callers that ignore what make() returns; the exact comparison
// would wait for "no changes".
Edit unitHealth(int health)
{
    return {"the moved unit's health", [health](Document& doc) {
                const int slot = firstSlot(doc.map(), RecordKind::Unit);
                EXPECT_TRUE(edit::setField(doc, RecordKind::Unit, slot, static_cast<int>(UnitField::Health),
                                           std::int64_t{health}));
                return std::vector<std::string>{};
            }, nullptr};
}

// Paints three cells in one transaction and expects one summary line for them, not three. From
// {40, 50} the range reads "40,50 .. 42,50". The "walls +3" part is compared only for type 0; the
// tests that paint other types do not look at the lines.
Edit overlayStroke(std::uint8_t type)
{
    return {"an overlay stroke", [type](Document& doc) {
                // Found once, before the first cell is painted: a later search would no longer see
                // this row as empty.
                const Coordinate at = emptyOverlayRow(doc.map());
                edit::Transaction stroke(doc, "Paint overlay");
                for (int k = 0; k < 3; ++k)
                    EXPECT_TRUE(edit::setOverlay(doc, {at.u + k, at.v}, type, 0));
                stroke.commit();
                return std::vector<std::string>{"overlay: 3 cells changed (walls +3) in " + cell(at) + " .. " +
                                                cell({at.u + 2, at.v})};
            }, nullptr};
}

Edit triggerAction()
{
    return {"a trigger action's parameter", [](Document& doc) {
                const Triggers& t = map_getTriggers(doc.map());
                // Stops at the first trigger that has an action. The loop has no other end, so the
                // map must contain one.
                int slot = 0;
                while (trigger_getActionCount(t, slot) == 0)
                    ++slot;
                // The edit layer counts actions from 0 and the printed line from 1: index 0 here
                // is "action 1" there. Adding one to the old value makes it a change whatever the
                // map holds.
                const int before = trigger_getActionParam(t, slot, 0, 1);
                EXPECT_TRUE(edit::setField(doc, RecordKind::TriggerAction, slot,
                                           static_cast<int>(TriggerActionField::Param1), std::int64_t{before + 1}, 0));
                return std::vector<std::string>{"~ trigger " + hexID(trigger_getID(t, slot)) + " action 1: param1 " +
                                                std::to_string(before) + " -> " + std::to_string(before + 1)};
            }, nullptr};
}

Edit mapName(std::string name)
{
    return {"the map's name", [name](Document& doc) {
                // Copied into its own string before the edit, so the old name is still there for
                // the expected line.
                const std::string before = basic_getName(map_getBasic(doc.map()));
                EXPECT_TRUE(edit::setField(doc, RecordKind::Basic, 0, static_cast<int>(BasicField::name), FieldValue(name)));
                return std::vector<std::string>{"[Basic] Name: \"" + before + "\" -> \"" + name + "\""};
            }, nullptr};
}

// The editor keeps unknown sections as read: they change in the text.
Edit unknownLine(std::string value)
{
    // The document is left alone and only the expected lines are given: a hunk of two lines, the
    // section header as context and the one changed entry. The map has 1 there, so `value` must be
    // something else.
    return {"a line of an unknown section", [value](Document&) {
                return std::vector<std::string>{"--- [ORCATRAN]", "+++ [ORCATRAN]", "@@ -1,2 +1,2 @@", " [ORCATRAN]",
                                                "-Passengers=1", "+Passengers=" + value};
            },
            [value](std::string& text) { replaceOnce(text, "[ORCATRAN]\r\nPassengers=1", "[ORCATRAN]\r\nPassengers=" + value); }};
}

// The [Units] lines in the opposite order under other numbers: the same map.
Edit renumberedUnits()
{
    return {"a renumbered list", [](Document&) { return std::vector<std::string>{}; },
            [](std::string& text) {
                // Nine is the length of "[Units]" and its line break, so `start` is the first
                // character of the first entry.
                const std::size_t start = text.find("[Units]\r\n") + 9;
                // The section ends at a blank line. Two more characters take in the line break of
                // the last entry but leave the blank line itself in place.
                const std::size_t end = text.find("\r\n\r\n", start) + 2;
                std::vector<std::string> lines;
                for (std::size_t p = start; p < end;) {
                    const std::size_t e = text.find("\r\n", p);
                    // Only what follows the first '=' is kept; the old number is dropped.
                    lines.push_back(text.substr(text.find('=', p) + 1, e - text.find('=', p) - 1));
                    p = e + 2;
                }
                std::string body;
                // Three entries come out as 506= with the third, 503= with the second and 500=
                // with the first. The test comes before the decrement because the counter is
                // unsigned and could never be below zero.
                for (std::size_t k = lines.size(); k-- > 0;)
                    body += std::to_string(500 + 3 * k) + "=" + lines[k] + "\r\n";
                text.replace(start, end - start, body);
            }};
}

// Gives each test its own type database and temporary directory. The helpers pass maps around as
// file names in that directory, so whatever is compared or merged has been through the saver and
// the loader.
class MapDiffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The types are loaded before the corpus is looked for, so a type file that cannot be read
        // fails the test even where there are no maps.
        ASSERT_TRUE(INF_loadInformationFrom(types, QUIB_SOURCE_DIR "/data/Quib.inf"));
        if (!fs::exists(kMap))
            GTEST_SKIP() << "no corpus";
    }

    // Reads a new document at each call, so nothing done to one copy shows in another.
    std::unique_ptr<Document> open(const fs::path& path)
    {
        auto doc = std::make_unique<Document>(types);
        const FileResult r = MPR_loadMapFrom(*doc, path.string());
        // EXPECT and not ASSERT, as ASSERT can only be used in a function that returns nothing.
        EXPECT_TRUE(r.ok()) << r.error;
        return doc;
    }

    // The corpus map with the edits made (in turn), saved as `name`; the
    // lines the edits expect.
    std::vector<std::string> make(const std::vector<Edit>& edits, const std::string& name)
    {
        // All edits run on one document, so a later one sees what the earlier ones did. That makes
        // a list of two the reference for a merge of the same two.
        auto doc = open(kMap);
        std::vector<std::string> expected;
        for (const Edit& e : edits)
            for (std::string& line : e.onDocument(*doc))
                expected.push_back(std::move(line));
        // With no edits this is the corpus map as the saver writes it. The tests use that as their
        // base, so differences that come from saving alone stay out of the comparisons.
        EXPECT_TRUE(MPR_saveDocument(*doc, dir.file(name).string()).ok());
        std::string text = test::readFile(dir.file(name));
        for (const Edit& e : edits)
            if (e.onText)
                e.onText(text);
        test::writeFile(dir.file(name), text);
        return expected;
    }

    // The opened documents are temporaries that live to the end of the full expression, so both
    // maps are still there while the comparison is formatted.
    std::string diffText(const std::string& a, const std::string& b)
    {
        return diff::diff_format(diff::diff_maps(open(dir.file(a))->map(), open(dir.file(b))->map()));
    }

    // Merges the files into `out` (saved and read back); the conflicts.
    std::vector<MergeConflict> merge(const std::string& base, const std::string& ours, const std::string& theirs,
                                     const std::string& out, MergePrefer prefer = MergePrefer::Ours)
    {
        // The base is opened twice: `b` stays as the common ancestor while `m`, equal to it at
        // first, receives the result. The names may repeat, as each one gets a document of its
        // own.
        auto b = open(dir.file(base)), o = open(dir.file(ours)), t = open(dir.file(theirs)), m = open(dir.file(base));
        const auto conflicts = merge_maps(b->map(), o->map(), t->map(), m->map(), prefer);
        EXPECT_TRUE(MPR_saveMapTo(m->map(), dir.file(out).string()).ok());
        return conflicts;
    }

    TypeDatabase types;
    test::TempDir dir;
};

TEST_F(MapDiffTest, EachEditShowsAsExactlyItsChange)
{
    const Edit edits[] = {moveUnit(),       addStructure(),   deleteInfantry(), infantryHealth(128),
                          overlayStroke(0), triggerAction(),  mapName("Renamed"), unknownLine("2"),
                          renumberedUnits()};
    make({}, "base.map");
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        const std::vector<std::string> expected = make({e}, "edited.map");
        // The whole text is compared, so one line too many fails as surely as a missing one. The
        // renumbered list expects nothing and must print "no changes".
        EXPECT_EQ(diffText("base.map", "edited.map"), expected.empty() ? "no changes\n" : join(expected));
        // The other way round the change is undone.
        if (!expected.empty()) {
            // Only that there is a difference is checked here, not its wording.
            EXPECT_NE(diffText("edited.map", "base.map"), "no changes\n");
        }
    }
}

// What no record shows (a key Quib does not know in a section it knows) is
// still a change: "no changes" is only said of maps that save alike.
TEST_F(MapDiffTest, AKeyKeptAsReadIsAChangeToo)
{
    make({}, "base.map");
    // The key goes directly below the section header. The lines returned by make() are not needed,
    // so the edit expects none.
    make({{"an unknown key", [](Document&) { return std::vector<std::string>{}; },
           [](std::string& text) { replaceOnce(text, "[Basic]\r\n", "[Basic]\r\nMadeUpKey=1\r\n"); }}},
         "edited.map");
    const std::string diff = diffText("base.map", "edited.map");
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the header.
    EXPECT_EQ(diff.rfind("--- [Basic]\n+++ [Basic]\n@@ ", 0), 0u) << diff;
    EXPECT_NE(diff.find("\n+MadeUpKey=1\n"), std::string::npos) << diff;
    // One line added, none removed.
    int added = 0, removed = 0;
    // Steps from line start to line start. It relies on the text ending in a newline: the last
    // step then lands on size() and ends the loop.
    for (std::size_t p = 0; p < diff.size(); p = diff.find('\n', p) + 1) {
        // The "+++" header also begins with a plus and must not be counted as an added line.
        added += diff.compare(p, 1, "+") == 0 && diff.compare(p, 3, "+++") != 0;
        removed += diff.compare(p, 1, "-") == 0 && diff.compare(p, 3, "---") != 0;
    }
    EXPECT_EQ(added, 1) << diff;
    EXPECT_EQ(removed, 0) << diff;
}

TEST_F(MapDiffTest, EveryCorpusMapIsItsOwnSave)
{
    for (const auto& e : fs::directory_iterator(QUIB_CORPUS_DIR)) {
        if (e.path().extension() != ".map" && e.path().extension() != ".mpr")
            continue;
        SCOPED_TRACE(e.path().filename().string());
        auto doc = open(e.path());
        // ASSERT, because without the file there is nothing to compare. The name is used again for
        // each map, so every pass overwrites the last one.
        ASSERT_TRUE(MPR_saveDocument(*doc, dir.file("saved.map").string()).ok());
        const auto changes = diff::diff_maps(open(e.path())->map(), open(dir.file("saved.map"))->map());
        EXPECT_EQ(diff::diff_format(changes), "no changes\n");
        // The canonical text is the same for both, and says what is there.
        const std::string text = diff::diff_canonicalText(open(e.path())->map());
        EXPECT_EQ(text, diff::diff_canonicalText(open(dir.file("saved.map"))->map()));
        // Two empty texts would also be equal; this shows that the text has content.
        EXPECT_NE(text.find("[Basic] Name: "), std::string::npos);
    }
}

TEST_F(MapDiffTest, CanonicalTextChangesOnlyInTheEditedRecords)
{
    make({}, "base.map");
    make({moveUnit(), overlayStroke(2), triggerAction()}, "edited.map");
    // Splits the text and sorts the lines, as set_difference needs sorted ranges. The order of the
    // records therefore plays no part in the result.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t p = 0; p < text.size();) {
            const std::size_t e = text.find('\n', p);
            out.push_back(text.substr(p, e - p));
            p = e + 1;
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = lines(diff::diff_canonicalText(open(dir.file("base.map"))->map()));
    const auto after = lines(diff::diff_canonicalText(open(dir.file("edited.map"))->map()));
    std::vector<std::string> gone, added;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    // The unit's line and the trigger's action line change; three overlay
    // cells appear.
    EXPECT_EQ(gone.size(), 2u);
    // One new line for the unit, one for the action and three for the cells. Empty cells have no
    // line of their own, so painting them removes nothing.
    EXPECT_EQ(added.size(), 5u);
    EXPECT_EQ(std::count_if(added.begin(), added.end(), [](const std::string& l) { return l.rfind("overlay ", 0) == 0; }),
              3);
}

TEST_F(MapDiffTest, DisjointEditsCombineAsIfMadeInTurn)
{
    const std::pair<Edit, Edit> pairs[] = {
        {moveUnit(), overlayStroke(0)},
        {triggerAction(), infantryHealth(64)},
        {addStructure(), deleteInfantry()},
        {mapName("Both"), unknownLine("5")},
        // One record: moved on one side, changed on the other.
        {moveUnit(), unitHealth(100)},
    };
    make({}, "base.map");
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(std::string(a.name) + " + " + b.name);
        // Both sides start from the same map and know nothing of each other; "both.map" has the
        // second edit made on top of the first.
        make({a}, "ours.map");
        make({b}, "theirs.map");
        make({a, b}, "both.map");
        EXPECT_TRUE(merge("base.map", "ours.map", "theirs.map", "merged.map").empty());
        EXPECT_EQ(diffText("both.map", "merged.map"), "no changes\n");
    }
}

TEST_F(MapDiffTest, AnEditBothSidesMadeIsTakenOnce)
{
    make({}, "base.map");
    // Made twice from the same base, the edit finds the same target both times, so the two files
    // agree. Taking it twice would show as a difference from "ours.map".
    for (const Edit& e : {addStructure(), overlayStroke(26), unknownLine("7")}) {
        SCOPED_TRACE(e.name);
        make({e}, "ours.map");
        make({e}, "theirs.map");
        EXPECT_TRUE(merge("base.map", "ours.map", "theirs.map", "merged.map").empty());
        EXPECT_EQ(diffText("ours.map", "merged.map"), "no changes\n");
    }
}

TEST_F(MapDiffTest, AConflictKeepsOneSideAndListsBoth)
{
    // `kind` and `field` are what the first reported conflict must name. For a record deleted on
    // one side and changed on the other, the field is "record".
    struct Case {
        Edit ours, theirs;
        std::string kind, field;
    };
    const Case cases[] = {
        {infantryHealth(128), infantryHealth(64), "infantry", "health"},
        {infantryHealth(128), deleteInfantry(), "infantry", "record"},
        {overlayStroke(0), overlayStroke(2), "overlay", "cell"},
        {mapName("Ours"), mapName("Theirs"), "settings", "Name"},
        {unknownLine("2"), unknownLine("3"), "unknown section", "Passengers"},
    };
    make({}, "base.map");
    for (const Case& c : cases) {
        for (const MergePrefer prefer : {MergePrefer::Ours, MergePrefer::Theirs}) {
            SCOPED_TRACE(std::string(c.ours.name) + " / " + c.theirs.name +
                         (prefer == MergePrefer::Ours ? " (ours)" : " (theirs)"));
            make({c.ours}, "ours.map");
            make({c.theirs}, "theirs.map");
            const auto conflicts = merge("base.map", "ours.map", "theirs.map", "merged.map", prefer);
            // Each cell of a stroke is a conflict of its own, hence three. ASSERT, since the next
            // lines read the first element.
            ASSERT_EQ(conflicts.size(), c.kind == "overlay" ? 3u : 1u);
            EXPECT_EQ(conflicts[0].kind, c.kind);
            EXPECT_EQ(conflicts[0].field, c.field);
            // The merged map is the preferred side plus the listing, which
            // reads back and which the check names.
            const std::string winner = prefer == MergePrefer::Ours ? "ours.map" : "theirs.map";
            // Compared with the winning side, so the first line printed must be the section that
            // lists the conflicts.
            const std::string diff = diffText(winner, "merged.map");
            EXPECT_EQ(diff.substr(0, diff.find('\n')), "+[QuibMergeConflicts]");
            const auto merged = open(dir.file("merged.map"));
            const auto lines = merge_conflictLines(merged->map());
            ASSERT_EQ(lines.size(), conflicts.size());
            // The entries of the listing are numbered from 1, in the order in which the conflicts
            // were returned.
            EXPECT_EQ(lines[0].first, "1");
            EXPECT_EQ(lines[0].second, merge_formatConflict(conflicts[0]));
            // at() throws when there are no findings, so an empty list fails the test instead of
            // being read past its end.
            EXPECT_EQ(mapCheck_formatFinding(mapCheck_findings(merged->map()).at(0)),
                      "[QuibMergeConflicts] 1: merge conflict: " + merge_formatConflict(conflicts[0]));
        }
    }
}

// A change the records do not hold cannot be merged, but it is not lost
// unseen: it is listed with its lines.
TEST_F(MapDiffTest, AChangeNoRecordHoldsIsListed)
{
    make({}, "base.map");
    make({{"an unknown key", [](Document&) { return std::vector<std::string>{}; },
           [](std::string& text) { replaceOnce(text, "[Basic]\r\n", "[Basic]\r\nMadeUpKey=1\r\n"); }}},
         "ours.map");
    // The move touches no line of [Basic], so the one conflict can come only from the added key.
    make({moveUnit()}, "theirs.map");
    const auto conflicts = merge("base.map", "ours.map", "theirs.map", "merged.map");
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(merge_formatConflict(conflicts[0]), "kept text; [Basic]; lines not merged; ours +MadeUpKey=1; theirs none");
    // Their move came over.
    EXPECT_EQ(diffText("theirs.map", "merged.map").substr(0, 22), "+[QuibMergeConflicts]\n");
}

TEST_F(MapDiffTest, AMapMergedWithItselfIsTheMap)
{
    make({}, "base.map");
    make({moveUnit(), unknownLine("4")}, "edited.map");
    // The unedited map and one with changes both in a record and in an unknown section.
    for (const std::string name : {"base.map", "edited.map"}) {
        EXPECT_TRUE(merge(name, name, name, "merged.map").empty());
        // Stricter than the other tests: the files must be equal byte for byte, not just compare
        // as "no changes".
        EXPECT_EQ(test::readFile(dir.file("merged.map")), test::readFile(dir.file(name)));
    }
}

} // namespace
