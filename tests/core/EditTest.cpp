// The edit layer: every kind of edit done, undone and redone, compared
// through the saved bytes; transactions, merging, the clean point and the
// change notices.
#include "support/TempDir.h"
#include "support/AllocationCount.h"
#include "support/ManyTriggers.h"
#include "support/RecordingShell.h"

#include "document/Document.h"
#include "document/Map.h"
#include "document/OverlayPack.h"
#include "document/Basic.h"
#include "document/Infantry.h"
#include "document/Unit.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "document/Triggers.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "document/edit/OverlayPaint.h"
#include "mapfile/MPR.h"
#include "core/Text.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using namespace quib;

namespace {

std::string fixture()
{
    return quib::test::readFile(QUIB_TEST_DATA "/check/clean.map");
}

struct EditTest : ::testing::Test {
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        doc = std::make_unique<Document>(types);
        load(*doc);
    }
    void TearDown() override
    {
        doc.reset();
        types.clear();
    }
    static void load(Document& d)
    {
        auto map = map_create(map_getTypes(d.map()));
        MPR_readMapText(*map, fixture());
        d.replaceMap(std::move(map));
    }
    std::string saved() const { return MPR_writeMapText(doc->map()); }

    test::RecordingShell shell;
    std::unique_ptr<Document> doc;
};

struct EditCase {
    const char* name;
    std::function<bool(Document&)> edit; // false: the edit refused
};

const EditCase kEdits[] = {
    {"place a building",
     [](Document& d) { return edit::placeObject(d, edit::ObjectKind::Structure, {5, 6}, 0, 0).has_value(); }},
    {"place a unit", [](Document& d) { return edit::placeObject(d, edit::ObjectKind::Unit, {5, 6}, 0, 1).has_value(); }},
    {"place infantry",
     [](Document& d) { return edit::placeObject(d, edit::ObjectKind::Infantry, {5, 6}, 0, 0).has_value(); }},
    {"place an aircraft",
     [](Document& d) { return edit::placeObject(d, edit::ObjectKind::Aircraft, {5, 6}, 0, 0).has_value(); }},
    {"place a terrain object",
     [](Document& d) { return edit::placeObject(d, edit::ObjectKind::Terrain, {5, 6}, 0, 0).has_value(); }},
    {"place a waypoint", [](Document& d) { return edit::placeObject(d, edit::ObjectKind::Waypoint, {5, 6}).has_value(); }},
    {"place a cell tag", [](Document& d) { return edit::placeObject(d, edit::ObjectKind::Celltag, {5, 6}).has_value(); }},
    {"place a tunnel", [](Document& d) { return edit::placeObject(d, edit::ObjectKind::Tube, {5, 6}).has_value(); }},
    // Unit 1 keeps its owner and type as read (Gamma, HTNK): moving it
    // keeps them.
    {"move a unit with kept texts", [](Document& d) { return edit::moveObject(d, edit::ObjectKind::Unit, 1, {9, 9}); }},
    {"move a building", [](Document& d) { return edit::moveObject(d, edit::ObjectKind::Structure, 0, {9, 9}); }},
    {"move a tunnel", [](Document& d) { return edit::moveObject(d, edit::ObjectKind::Tube, 0, {9, 9}); }},
    {"delete a unit with kept texts",
     [](Document& d) { return edit::deleteObject(d, edit::ObjectKind::Unit, 1); }},
    {"delete a terrain object", [](Document& d) { return edit::deleteObject(d, edit::ObjectKind::Terrain, 0); }},
    {"delete a cell tag", [](Document& d) { return edit::deleteObject(d, edit::ObjectKind::Celltag, 0); }},
    {"delete a waypoint", [](Document& d) { return edit::deleteObject(d, edit::ObjectKind::Waypoint, 1); }},
    {"renumber a waypoint onto a free number", [](Document& d) { return edit::renumberWaypoint(d, 0, 40); }},
    {"renumber a waypoint onto a used number", [](Document& d) { return edit::renumberWaypoint(d, 0, 2); }},
    {"insert a tunnel step", [](Document& d) { return edit::insertTubeSegment(d, 0, 1); }},
    {"remove a tunnel step", [](Document& d) { return edit::deleteTubeSegment(d, 0, 0); }},
    {"turn a tunnel step", [](Document& d) { return edit::turnTubeSegment(d, 0, 0, true); }},
    {"paint overlay", [](Document& d) { return edit::setOverlay(d, {10, 12}, 0x1B, 3); }},
    // Deleting trigger 0 re-aims the tags of units, cell tags and links.
    {"delete a trigger that others name", [](Document& d) { return edit::deleteTrigger(d, 0); }},
    {"delete a script that a team names", [](Document& d) { return edit::deleteScripttype(d, 0); }},
    {"delete a task force that a team names", [](Document& d) { return edit::deleteTaskforce(d, 0); }},
    {"delete a team that actions name", [](Document& d) { return edit::deleteTeamtype(d, 0); }},
    {"create a trigger", [](Document& d) { return edit::createTrigger(d).has_value(); }},
    {"add an event", [](Document& d) { return edit::addTriggerEvent(d, 1) == 1; }},
    {"delete an event", [](Document& d) { return edit::deleteTriggerEvent(d, 0, 0); }},
    {"add an action", [](Document& d) { return edit::addTriggerAction(d, 0) == 3; }},
    // The middle one of three: the later action moves down.
    {"delete an action", [](Document& d) { return edit::deleteTriggerAction(d, 1, 1); }},
    {"create a team", [](Document& d) { return edit::createTeamtype(d).has_value(); }},
    {"create a script", [](Document& d) { return edit::createScripttype(d).has_value(); }},
    {"create a task force", [](Document& d) { return edit::createTaskforce(d).has_value(); }},
    {"create a variable", [](Document& d) { return edit::createVariable(d, "Alarm").has_value(); }},
    // A type set to another and back through one record edit each: the
    // kept type name must come back on undo.
    {"change a unit's kept type",
     [](Document& d) {
         edit::editRecord(d, {DocPart::Units, 1}, "Unit type",
                          [](Map& m) { unit_setType(map_getUnits(m), 1, 0); });
         return true;
     }},
    {"change the general settings",
     [](Document& d) {
         edit::editRecord(d, {DocPart::Basic, -1}, "General settings",
                          [](Map& m) { basic_setName(map_getBasic(m), "Renamed"); });
         return true;
     }},
    {"a new map", [](Document& d) {
         edit::newMap(d);
         return true;
     }},
};

} // namespace

// Each edit changes the saved file; undo gives back the bytes before it,
// redo the bytes after it, as often as one likes.
TEST_F(EditTest, EveryEditUndoesAndRedoesToTheSameBytes)
{
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        load(*doc);
        const std::string before = saved();
        ASSERT_TRUE(c.edit(*doc));
        const std::string after = saved();
        EXPECT_NE(after, before);
        EXPECT_TRUE(doc->isModified());
        doc->undo();
        EXPECT_EQ(saved(), before);
        EXPECT_FALSE(doc->isModified());
        doc->redo();
        EXPECT_EQ(saved(), after);
        doc->undo();
        doc->redo();
        EXPECT_EQ(saved(), after);
        doc->undo();
        EXPECT_EQ(saved(), before);
    }
}

TEST_F(EditTest, EditsThatChangeNothingLeaveNoStep)
{
    const std::string before = saved();
    EXPECT_FALSE(edit::moveObject(*doc, edit::ObjectKind::Unit, 0, map_getUnits(doc->map()).records[0].pos));
    EXPECT_FALSE(edit::moveObject(*doc, edit::ObjectKind::Unit, 77, {1, 1}));
    EXPECT_FALSE(edit::deleteObject(*doc, edit::ObjectKind::Infantry, 5));
    EXPECT_FALSE(edit::renumberWaypoint(*doc, 0, 0));
    EXPECT_FALSE(edit::deleteTubeSegment(*doc, 0, 50)); // a step not in use
    EXPECT_FALSE(edit::setOverlay(*doc, {600, 0}, 1, 1));
    EXPECT_FALSE(edit::deleteTrigger(*doc, 300));
    EXPECT_FALSE(edit::addTriggerEvent(*doc, 300)) << "a trigger not in use";
    EXPECT_FALSE(edit::addTriggerAction(*doc, -1));
    EXPECT_FALSE(edit::deleteTriggerEvent(*doc, 0, 1)) << "a position not in use";
    EXPECT_FALSE(edit::deleteTriggerAction(*doc, 0, -1));
    EXPECT_FALSE(edit::deleteTriggerAction(*doc, 300, 0));
    EXPECT_EQ(doc->undoStack().count(), 0);
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(saved(), before);
}

// A type changed away from a kept name and back is written with the kept
// name after undo: undo swaps records, it does not call setters.
TEST_F(EditTest, UndoBringsBackKeptTexts)
{
    const std::string before = saved();
    ASSERT_NE(before.find("Gamma,HTNK"), std::string::npos);
    edit::editRecord(*doc, {DocPart::Units, 1}, "Unit type", [](Map& m) { unit_setType(map_getUnits(m), 1, 1); });
    edit::editRecord(*doc, {DocPart::Units, 1}, "Unit type", [](Map& m) { unit_setType(map_getUnits(m), 1, 0); });
    EXPECT_EQ(saved().find("Gamma,HTNK"), std::string::npos);
    doc->undo();
    doc->undo();
    EXPECT_EQ(saved(), before);
}

TEST_F(EditTest, ATransactionIsOneStepAndRollsBackWhenNotCommitted)
{
    const std::string before = saved();
    {
        edit::Transaction drag(*doc, "Move unit");
        for (int u = 1; u <= 5; ++u)
            edit::moveObject(*doc, edit::ObjectKind::Unit, 0, {u, u});
        edit::setOverlay(*doc, {3, 3}, 0x10, 0);
        drag.commit();
    }
    const std::string after = saved();
    ASSERT_EQ(doc->undoStack().count(), 1);
    EXPECT_EQ(doc->undoStack().undoText(), "Move unit");
    doc->undo();
    EXPECT_EQ(saved(), before);
    doc->redo();
    EXPECT_EQ(saved(), after);

    {
        edit::Transaction stroke(*doc, "Paint overlay");
        edit::setOverlay(*doc, {4, 4}, 0x10, 0);
        edit::Transaction inner(*doc, "inner");
        edit::setOverlay(*doc, {5, 4}, 0x10, 0);
        inner.commit();
    } // not committed: both cells go back
    EXPECT_EQ(saved(), after);
    EXPECT_EQ(doc->undoStack().count(), 1);
}

TEST_F(EditTest, ConsecutiveEditsOfOneFieldMerge)
{
    const std::string before = saved();
    for (const char* name : {"A", "AB", "ABC"})
        edit::editRecord(*doc, {DocPart::Basic, -1}, "Name", [name](Map& m) { basic_setName(map_getBasic(m), name); },
                         1);
    EXPECT_EQ(doc->undoStack().count(), 1);
    // Another field, or another record, is a step of its own.
    edit::editRecord(*doc, {DocPart::Basic, -1}, "Percent", [](Map& m) { basic_setPercent(map_getBasic(m), 7); }, 2);
    EXPECT_EQ(doc->undoStack().count(), 2);
    doc->undo();
    doc->undo();
    EXPECT_EQ(saved(), before);
}

// "Modified" follows the undo stack: back at the clean point the document
// is unchanged again; after a save the saved state is the clean one, and a
// step undone past it is a change too.
TEST_F(EditTest, ModifiedFollowsTheCleanPoint)
{
    int fileNotices = 0;
    doc->addObserver([&](const Change& c) { fileNotices += c.part == DocPart::File; });
    EXPECT_FALSE(doc->isModified());
    edit::moveObject(*doc, edit::ObjectKind::Unit, 0, {1, 1});
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(fileNotices, 1);
    doc->markSaved();
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(fileNotices, 2);
    doc->undo();
    EXPECT_TRUE(doc->isModified());
    doc->redo();
    EXPECT_FALSE(doc->isModified());
    // A new step after undoing past the clean point makes it unreachable.
    doc->undo();
    edit::moveObject(*doc, edit::ObjectKind::Unit, 0, {2, 2});
    doc->undo();
    EXPECT_TRUE(doc->isModified());
    // Loading makes a clean document with no history.
    load(*doc);
    EXPECT_FALSE(doc->isModified());
    EXPECT_FALSE(doc->undoStack().canUndo());
}

// A drag or a paint stroke is one transaction: its first change makes the
// document modified at once (the title's "*"), the commit keeps it so, and
// a transaction taken back, or one that changed nothing, leaves it clean.
TEST_F(EditTest, TransactionsTellModifiedAtTheirFirstChange)
{
    const struct {
        const char* name;
        std::function<void(Document&)> change; // empty: the transaction changes nothing
        bool commit;
    } cases[] = {
        {"drag", [](Document& d) { edit::moveObject(d, edit::ObjectKind::Unit, 0, {2, 3}); }, true},
        {"stroke", [](Document& d) {
             edit::overlay_place(d, edit::OverlayTool{edit::OverlayBrush::GreenTiberium}, {4, 4});
         }, true},
        {"drag taken back", [](Document& d) { edit::moveObject(d, edit::ObjectKind::Unit, 0, {2, 3}); }, false},
        {"nothing moved", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(*doc);
        bool toldModified = false;
        int notices = 0;
        const int id = doc->addObserver([&](const Change& ch) {
            if (ch.part == DocPart::File) {
                ++notices;
                toldModified = doc->isModified();
            }
        });
        {
            edit::Transaction t(*doc, "Move unit");
            if (c.change) {
                c.change(*doc);
                EXPECT_EQ(notices, 1);
                EXPECT_TRUE(toldModified);
            }
            if (c.commit)
                t.commit();
        }
        const bool stays = c.change && c.commit;
        EXPECT_EQ(doc->isModified(), stays);
        EXPECT_EQ(toldModified, stays);
        EXPECT_EQ(notices, c.change ? (stays ? 1 : 2) : 0);
        doc->removeObserver(id);
    }
}

TEST_F(EditTest, ObserversHearWhatChangedOnDoUndoAndRedo)
{
    std::vector<Change> heard;
    const int id = doc->addObserver([&](const Change& c) {
        if (c.part != DocPart::File)
            heard.push_back(c);
    });
    edit::moveObject(*doc, edit::ObjectKind::Infantry, 0, {1, 1});
    doc->undo();
    doc->redo();
    const std::vector<Change> expected(3, Change{DocPart::Infantry, 0});
    EXPECT_EQ(heard, expected);
    doc->removeObserver(id);
    doc->undo();
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(EditTest, TwoDocumentsStayApart)
{
    Document other{types};
    load(other);
    const std::string otherBefore = MPR_writeMapText(other.map());
    edit::deleteTrigger(*doc, 0);
    edit::placeObject(other, edit::ObjectKind::Unit, {3, 3}, 0, 0);
    EXPECT_EQ(other.undoStack().count(), 1);
    EXPECT_EQ(doc->undoStack().count(), 1);
    other.undo();
    EXPECT_EQ(MPR_writeMapText(other.map()), otherBefore);
    EXPECT_TRUE(doc->isModified());
    EXPECT_FALSE(other.isModified());
}

// A map's overlay pack is written back as read while untouched; a painted
// cell makes it re-encoded, and undoing the paint brings the text as read
// back with the cell.
TEST_F(EditTest, UndoingAPaintBringsBackThePackAsRead)
{
    auto map = map_create(types);
    MPR_readMapText(*map, quib::test::readFile(QUIB_TEST_DATA "/fuzz/mapreader/seed_crlf.map"));
    doc->replaceMap(std::move(map));
    const std::string before = saved();
    ASSERT_NE(overlayPack_getKeptText(map_getOverlayPack(doc->map())), nullptr);
    {
        edit::Transaction stroke(*doc, "Paint overlay");
        ASSERT_TRUE(edit::setOverlay(*doc, {20, 20}, 0x1B, 1));
        ASSERT_TRUE(edit::setOverlay(*doc, {21, 20}, 0x1B, 2));
        stroke.commit();
    }
    EXPECT_EQ(overlayPack_getKeptText(map_getOverlayPack(doc->map())), nullptr);
    const std::string after = saved();
    EXPECT_NE(after, before);
    doc->undo();
    EXPECT_EQ(saved(), before);
    doc->redo();
    EXPECT_EQ(saved(), after);
}

namespace {

// Changes made to the map behind the edit layer's back, to records a step
// of a trigger create or delete must not hold: a trigger found by its ID
// (wherever the delete moved it) and an infantry record that names no
// trigger. A step holding more than its records would take them back on
// undo or redo.
void changeOutsideTheStep(Map& m, std::uint32_t triggerID)
{
    Triggers& t = map_getTriggers(m);
    const int index = trigger_getIDd(t, triggerID);
    ASSERT_NE(index, kTriggerNone);
    trigger_setName(t, index, "Renamed outside");
    infantry_setHealth(map_getInfantry(m), 0, 100);
}

} // namespace

// The fixture's trigger 0 links trigger 1 and is named by unit 0; trigger
// 1 is named by the cell tag and names trigger 0 in an action. Three more
// triggers follow. Each step, undone and redone with the map changed
// outside it, must leave exactly that outside change in the saved bytes:
// the step holds the trigger it makes or takes out and the references it
// re-aims, and nothing else.
TEST_F(EditTest, TriggerStepsHoldTheirTriggerAndTheReferencesTheyReaim)
{
    struct Case {
        const char* name;
        int creates;    // triggers created before the step (and in the reference)
        bool create;    // the step: one more trigger made
        int deleteAt;   // or the trigger taken out
        int renamed;    // trigger changed outside the step, by its index before it
    };
    const Case cases[] = {
        {"create after two", 0, true, -1, 0},
        {"create after five", 3, true, -1, 1},
        {"delete one others name, later ones move down", 3, false, 1, 3},
        {"delete the first, every reference moves", 3, false, 0, 4},
        {"delete the last", 3, false, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto prepared = [&](Document& d) {
            load(d);
            for (int i = 0; i < c.creates; ++i)
                ASSERT_TRUE(edit::createTrigger(d).has_value());
        };
        auto step = [&](Document& d) {
            if (c.create)
                ASSERT_TRUE(edit::createTrigger(d).has_value());
            else
                ASSERT_TRUE(edit::deleteTrigger(d, c.deleteAt));
        };
        prepared(*doc);
        const std::uint32_t id = trigger_getID(map_getTriggers(doc->map()), c.renamed);
        ASSERT_NE(id, 0u);

        Document untouched{types}; // the outside change without the step
        prepared(untouched);
        changeOutsideTheStep(untouched.map(), id);
        Document stepped{types}; // the step, then the outside change
        prepared(stepped);
        step(stepped);
        changeOutsideTheStep(stepped.map(), id);

        step(*doc);
        ASSERT_NE(saved(), MPR_writeMapText(untouched.map()));
        changeOutsideTheStep(doc->map(), id);
        doc->undo();
        EXPECT_EQ(saved(), MPR_writeMapText(untouched.map()));
        doc->redo();
        EXPECT_EQ(saved(), MPR_writeMapText(stepped.map()));
        // The ID look-ups answer for the records where they are now.
        for (int i = 0; i < 5; ++i) {
            const Triggers& t = map_getTriggers(doc->map());
            if (trigger_isActive(t, i)) {
                EXPECT_EQ(trigger_getIDd(t, trigger_getID(t, i)), i);
            }
        }
        doc->undo();
        EXPECT_EQ(saved(), MPR_writeMapText(untouched.map()));
    }
}

// Edits of one field fold into one step only while the later edit changes
// no record the first did not: a store that names a whole table and changes
// another record is a step of its own, and undo gives back both records.
TEST_F(EditTest, EditsOfAWholeTableFoldOnlyOverTheSameRecords)
{
    const std::string before = saved();
    auto rename = [&](int index, const char* name) {
        edit::editRecord(*doc, {DocPart::Triggers, -1}, "Trigger name",
                         [=](Map& m) { trigger_setName(map_getTriggers(m), index, name); }, 3);
    };
    rename(0, "A");
    rename(0, "AB");
    EXPECT_EQ(doc->undoStack().count(), 1);
    rename(1, "B");
    EXPECT_EQ(doc->undoStack().count(), 2);
    doc->undo();
    doc->undo();
    EXPECT_EQ(saved(), before);
}

// Full lists: "New trigger" on a full table, a new event or action on a
// trigger with 32 of them, make nothing and no step.
TEST_F(EditTest, FullListsMakeNothing)
{
    std::string text = fixture();
    std::string lines;
    for (int i = trigger_getNumTriggers(map_getTriggers(doc->map())); i < kTriggerCapacity; ++i)
        lines += text_format("%08X=Alpha,<none>,T%d,0,1,1,1,0\n", 0x03000000 + i, i);
    text.insert(text.find("[Triggers]\n") + 11, lines);
    auto map = map_create(types);
    MPR_readMapText(*map, text);
    Triggers& t = map_getTriggers(*map);
    ASSERT_EQ(trigger_getFree(t), kTriggerNone);
    for (int i = trigger_getEventCount(t, 0); i < kTriggerMaxEvents; ++i)
        trigger_addEvent(types, t, 0);
    for (int i = trigger_getActionCount(t, 0); i < kTriggerMaxActions; ++i)
        trigger_addAction(types, t, 0);
    doc->replaceMap(std::move(map));
    const std::string before = saved();
    EXPECT_EQ(edit::createTrigger(*doc), std::nullopt);
    EXPECT_EQ(edit::addTriggerEvent(*doc, 0), std::nullopt);
    EXPECT_EQ(edit::addTriggerAction(*doc, 0), std::nullopt);
    EXPECT_EQ(doc->undoStack().count(), 0);
    EXPECT_EQ(saved(), before);
    // The last position of a full list can still go, and come back.
    ASSERT_TRUE(edit::deleteTriggerEvent(*doc, 0, kTriggerMaxEvents - 1));
    EXPECT_EQ(trigger_getEventCount(map_getTriggers(doc->map()), 0), kTriggerMaxEvents - 1);
    EXPECT_EQ(edit::addTriggerEvent(*doc, 0), kTriggerMaxEvents - 1);
    doc->undo();
    doc->undo();
    EXPECT_EQ(saved(), before);
}

namespace {

// A table whose records are found by ID through a look-up the table caches.
struct IdTableCase {
    const char* name;
    DocPart part;
    int capacity;
    int none;
    std::uint32_t (*id)(const Map&, int index);        // 0 for a free slot
    int (*find)(const Map&, std::uint32_t id);          // the cached look-up
    void (*setID)(Map&, int index, std::uint32_t id);
    std::optional<int> (*create)(edit::Editor);
    bool (*remove)(edit::Editor, int index);
};

const IdTableCase kIdTables[] = {
    {"triggers", DocPart::Triggers, kTriggerCapacity, kTriggerNone,
     [](const Map& m, int i) { return trigger_isActive(map_getTriggers(m), i) ? trigger_getID(map_getTriggers(m), i) : 0u; },
     [](const Map& m, std::uint32_t id) { return static_cast<int>(trigger_getIDd(map_getTriggers(m), id)); },
     [](Map& m, int i, std::uint32_t id) { trigger_setID(map_getTriggers(m), i, id); }, edit::createTrigger,
     edit::deleteTrigger},
    {"team types", DocPart::Teamtypes, kTeamtypeCapacity, kTeamtypeNone,
     [](const Map& m, int i) { return teamtype_isActive(map_getTeamtypes(m), i) ? teamtype_getID(map_getTeamtypes(m), i) : 0u; },
     [](const Map& m, std::uint32_t id) { return teamtype_getIDd(map_getTeamtypes(m), id); },
     [](Map& m, int i, std::uint32_t id) { teamtype_setID(map_getTeamtypes(m), i, id); }, edit::createTeamtype,
     edit::deleteTeamtype},
    {"script types", DocPart::Scripttypes, kScripttypeCapacity, kScripttypeNone,
     [](const Map& m, int i) { return scripttype_isActive(map_getScripttypes(m), i) ? scripttype_getID(map_getScripttypes(m), i) : 0u; },
     [](const Map& m, std::uint32_t id) { return scripttype_getIDd(map_getScripttypes(m), id); },
     [](Map& m, int i, std::uint32_t id) { scripttype_setID(map_getScripttypes(m), i, id); }, edit::createScripttype,
     edit::deleteScripttype},
    {"task forces", DocPart::Taskforces, kTaskforceCapacity, kTaskforceNone,
     [](const Map& m, int i) { return taskforce_isActive(map_getTaskforces(m), i) ? taskforce_getID(map_getTaskforces(m), i) : 0u; },
     [](const Map& m, std::uint32_t id) { return taskforce_getIDd(map_getTaskforces(m), id); },
     [](Map& m, int i, std::uint32_t id) { taskforce_setID(map_getTaskforces(m), i, id); }, edit::createTaskforce,
     edit::deleteTaskforce},
};

} // namespace

// After every undo and redo the look-up by ID answers what the records hold
// now (the lowest record in use with the ID), though it was used, and so
// cached, just before: for a record made, one taken out and an ID changed
// in a step of one record and in a step of the whole table.
TEST_F(EditTest, LookUpByIdFollowsUndoAndRedo)
{
    constexpr std::uint32_t kNewID = 0x0ABCDEF0;
    struct Step {
        const char* name;
        std::function<bool(Document&, const IdTableCase&)> run;
    };
    const Step steps[] = {
        {"create", [](Document& d, const IdTableCase& t) { return t.create(d).has_value(); }},
        {"delete the first", [](Document& d, const IdTableCase& t) { return t.remove(d, 0); }},
        {"new ID, one record",
         [](Document& d, const IdTableCase& t) {
             edit::editRecord(d, {t.part, 0}, "ID", [&](Map& m) { t.setID(m, 0, kNewID); });
             return true;
         }},
        {"new ID, whole table",
         [](Document& d, const IdTableCase& t) {
             edit::editRecord(d, {t.part, -1}, "ID", [&](Map& m) { t.setID(m, 0, kNewID); });
             return true;
         }},
    };
    for (const IdTableCase& table : kIdTables) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(table.name) + ", " + step.name);
            load(*doc);
            std::vector<std::uint32_t> ids = {kNewID};
            auto gatherIDs = [&] {
                for (int i = 0; i < table.capacity; ++i)
                    if (const std::uint32_t id = table.id(doc->map(), i); id != 0)
                        ids.push_back(id);
            };
            // Every ID seen at any point, looked up (which fills the cache)
            // and compared with a search of the records.
            auto expectLookUps = [&](const char* when) {
                gatherIDs();
                for (const std::uint32_t id : ids) {
                    int expected = table.none;
                    for (int i = 0; i < table.capacity && expected == table.none; ++i)
                        if (table.id(doc->map(), i) == id)
                            expected = i;
                    EXPECT_EQ(table.find(doc->map(), id), expected) << when << ", ID " << std::hex << id;
                }
            };
            // The fixture's record is doubled first, so that a delete moves one.
            ASSERT_TRUE(table.create(*doc).has_value());
            doc->undoStack().clear();
            gatherIDs();
            ASSERT_GE(ids.size(), 3u);
            expectLookUps("before");
            ASSERT_TRUE(step.run(*doc, table));
            expectLookUps("after the step");
            doc->undo();
            expectLookUps("after undo");
            doc->redo();
            expectLookUps("after redo");
            doc->undo();
            expectLookUps("after the second undo");
        }
    }
}

// The map's random generator is part of what a step holds: a create that
// drew new IDs, undone and made again, draws the same IDs; a new map undone
// brings the generator back with everything else.
TEST_F(EditTest, UndoTakesBackTheRandomDraws)
{
    struct Case {
        const char* name;
        std::function<std::uint32_t(Document&)> make; // answers the new record's ID
    };
    const Case cases[] = {
        {"trigger",
         [](Document& d) { return trigger_getID(map_getTriggers(d.map()), *edit::createTrigger(d)); }},
        {"team type",
         [](Document& d) { return teamtype_getID(map_getTeamtypes(d.map()), *edit::createTeamtype(d)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(*doc);
        const std::string before = saved();
        const std::uint32_t first = c.make(*doc);
        const std::string after = saved();
        while (doc->undoStack().canUndo())
            doc->undo();
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(c.make(*doc), first);
        EXPECT_EQ(saved(), after);
    }
    // A whole-map step (a new map) undone leaves the generator as it was.
    const std::uint32_t drawn = doc->map().random.state;
    ASSERT_NE(drawn, Random{}.state);
    edit::newMap(*doc);
    doc->undo();
    EXPECT_EQ(doc->map().random.state, drawn);
}

// The store of the trigger window (a name and an event's type changed, as
// one step) holds the one trigger: what it allocates does not grow with the
// table, a few KB whether the map has 50 triggers or 5,000.
TEST_F(EditTest, AStoreOfOneTriggerCostsTheSameOnAFullTable)
{
    // What the store allocates, without the debug check of each step (which
    // copies the whole map).
    doc->setCheckingSteps(false);
    std::size_t cost[2] = {};
    const int sizes[2] = {50, kTriggerCapacity};
    for (int i = 0; i < 2; ++i) {
        auto map = map_create(map_getTypes(doc->map()));
        MPR_readMapText(*map, test::manyTriggersMap(sizes[i], 50));
        doc->replaceMap(std::move(map));
        ASSERT_EQ(trigger_getNumTriggers(map_getTriggers(doc->map())), sizes[i]);
        const int slot = sizes[i] / 2;
        cost[i] = test::allocationsOf([&] {
                      edit::storeWindow(*doc, "Triggers", [&] {
                          edit::setField(*doc, RecordKind::Trigger, slot, int(TriggerRecordField::Name),
                                         FieldValue{std::string("Renamed in the window")});
                          edit::setField(*doc, RecordKind::TriggerEvent, slot, int(TriggerEventField::Type),
                                         FieldValue{std::int64_t{2}}, 0);
                      });
                  }).bytes;
        EXPECT_EQ(doc->undoStack().undoText(), "Triggers");
        doc->undo();
        EXPECT_EQ(trigger_getName(map_getTriggers(doc->map()), slot), "Trigger " + std::to_string(slot));
    }
    EXPECT_GT(cost[0], 0u);
    EXPECT_LE(cost[0], 8u * 1024);
    EXPECT_LE(cost[1], cost[0] + 256) << cost[0] << " bytes on 50 triggers";
}
