// The check of undo steps: a step that holds less than it changed (a record
// or a cell beside the one it copied, the lines outside the records, the
// random generator) or whose notices miss a change is caught and named; a
// step folded into the one before is checked against the state before both;
// what is no part of the map's state (lookup caches, how far a record
// vector grew, a NaN read as such) is not taken for a change.
#include "support/TempDir.h"
#include "support/FieldValues.h"

#include "document/Document.h"
#include "document/Fields.h"
#include "document/Lighting.h"
#include "document/Map.h"
#include "document/OverlayPack.h"
#include "document/Triggers.h"
#include "document/Unit.h"
#include "document/edit/Clipboard.h"
#include "document/edit/Command.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "document/edit/Held.h"
#include "document/edit/OverlayPaint.h"
#include "document/edit/StepCheck.h"
#include "document/edit/UndoStack.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

using namespace quib;

namespace {

std::string fixture()
{
    return quib::test::readFile(QUIB_TEST_DATA "/check/clean.map");
}

// A step made by hand: it holds the targets it is given as they were before
// the change, and the generator only when told to, and folds any step
// into itself when `foldsAnything` (dropping what the later one held).
class HandMadeStep : public Command {
public:
    HandMadeStep(std::string text, const Map& map, const std::vector<Target>& targets, bool holdsRandom)
        : Command(std::move(text))
    {
        for (const Target& t : targets)
            held_.push_back(held_capture(map, t));
        if (holdsRandom)
            random_ = map.random;
    }
    // Called once the change is made.
    void settle(Map& map)
    {
        for (auto& h : held_)
            h->settle(map);
    }
    void redo(Map& map, std::vector<Change>& changes) override { swap(map, changes); }
    void undo(Map& map, std::vector<Change>& changes) override { swap(map, changes); }
    bool mergeWith(Command&) override { return foldsAnything; }
    bool foldsAnything = false;

private:
    void swap(Map& map, std::vector<Change>& changes)
    {
        if (random_)
            std::swap(map.random, *random_);
        for (auto& h : held_) {
            h->swapWith(map);
            changes.push_back(h->target());
        }
    }
    std::vector<std::unique_ptr<Held>> held_;
    std::optional<Random> random_;
};

struct StepCase {
    const char* name;
    std::vector<Target> held;
    bool holdsRandom;
    std::vector<Change> notices;
    std::function<void(Map&)> change;
    const char* found; // what the report must say; "" for a sound step
};

constexpr int kCellA = 10 * kOverlaySide + 10;

const StepCase kSteps[] = {
    {"Move the unit it holds", {{DocPart::Units, 0}}, true, {{DocPart::Units, 0}},
     [](Map& m) { unit_setPos(map_getUnits(m), 0, {40, 40}); }, ""},
    {"New trigger, the generator held", {{DocPart::Triggers, -1}}, true, {{DocPart::Triggers, -1}},
     [](Map& m) { trigger_newTrigger(map_getTriggers(m), m.random); }, ""},
    {"Move a unit it did not copy", {{DocPart::Units, 0}}, true, {{DocPart::Units, 0}},
     [](Map& m) {
         unit_setPos(map_getUnits(m), 0, {40, 40});
         unit_setPos(map_getUnits(m), 1, {41, 41});
     },
     "undo leaves Units slot 1 unlike before the step"},
    {"New trigger, the generator not held", {{DocPart::Triggers, -1}}, false, {{DocPart::Triggers, -1}},
     [](Map& m) { trigger_newTrigger(map_getTriggers(m), m.random); },
     "undo leaves the random generator unlike before the step"},
    {"Keep a line it did not copy", {{DocPart::Units, 0}}, true, {{DocPart::Units, 0}},
     [](Map& m) {
         unit_setPos(map_getUnits(m), 0, {40, 40});
         map_getUnits(m).kept.push_back(ObjectKeptLine{false, "9=kept", 0, true});
     },
     "undo leaves Units outside its records unlike before the step"},
    {"Paint the cell beside", {{DocPart::OverlayPack, kCellA}}, true, {{DocPart::OverlayPack, kCellA}},
     [](Map& m) {
         overlayPack_setPos(map_getOverlayPack(m), {10, 10}, 3);
         overlayPack_setPos(map_getOverlayPack(m), {11, 10}, 3);
     },
     "undo leaves OverlayPack cell (11, 10) unlike before the step"},
    {"Tell one of two", {{DocPart::Units, 0}, {DocPart::Units, 1}}, true, {{DocPart::Units, 0}},
     [](Map& m) {
         unit_setPos(map_getUnits(m), 0, {40, 40});
         unit_setPos(map_getUnits(m), 1, {41, 41});
     },
     "its notices do not name Units slot 1"},
};

struct StepCheckTest : ::testing::Test {
    TypeDatabase types;
    std::unique_ptr<Map> map;
    void SetUp() override
    {
        map = map_create(types);
        MPR_readMapText(*map, fixture());
    }
    // The step of `c`, its change made on `m`.
    static std::unique_ptr<HandMadeStep> make(Map& m, const StepCase& c)
    {
        auto step = std::make_unique<HandMadeStep>(c.name, m, c.held, c.holdsRandom);
        c.change(m);
        step->settle(m);
        return step;
    }
};

TEST_F(StepCheckTest, NamesWhatAStepChangedBeyondWhatItHolds)
{
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto before = map_clone(*map);
        auto step = make(*map, c);
        const std::string report = stepCheck_run(*map, *step, *before, c.notices);
        if (*c.found == '\0') {
            EXPECT_EQ(report, "");
            continue;
        }
        EXPECT_EQ(report.rfind(std::string("step \"") + c.name + "\": ", 0), 0u) << report;
        EXPECT_NE(report.find(c.found), std::string::npos) << report;
    }
}

TEST_F(StepCheckTest, OnlyTheMapsStateCounts)
{
    auto copy = map_clone(*map);
    // Lookups fill the caches, a record vector grows by free slots.
    (void)trigger_getIDd(map_getTriggers(*map), 0x1234);
    (void)unit_getFree(map_getUnits(*map));
    map_getUnits(*map).records.resize(map_getUnits(*map).records.size() + 10);
    EXPECT_TRUE(map_sameState(*map, *copy));

    // A value read as NaN equals itself; another value differs.
    lighting_setAmbient(map_getLighting(*map), std::nan(""));
    lighting_setAmbient(map_getLighting(*copy), std::nan(""));
    EXPECT_TRUE(map_sameState(*map, *copy));
    lighting_setAmbient(map_getLighting(*copy), 0.5);
    unit_setPos(map_getUnits(*copy), 1, {41, 41});
    copy->random.state += 1;
    std::vector<std::string> found;
    map_forEachDifference(*map, *copy, [&](const MapDifference& d) { found.push_back(mapDifference_describe(d)); });
    EXPECT_EQ(found, (std::vector<std::string>{"the random generator", "Lighting outside its records", "Units slot 1"}));
}

TEST_F(StepCheckTest, AFoldIsCheckedAgainstTheStateBeforeTheFirstChange)
{
    UndoStack stack;
    StepChecker checker;
    const MergeKey key{DocPart::Units, 0, 1};

    checker.beforeChange(*map);
    auto first = make(*map, kSteps[0]);
    first->setMergeKey(key);
    Command& held = stack.push(std::move(first));
    EXPECT_EQ(checker.pushed(*map, held, false, {{DocPart::Units, 0}}), "");
    static_cast<HandMadeStep&>(held).foldsAnything = true;

    // The second step holds unit 1, but the first takes it in and drops it.
    checker.beforeChange(*map);
    auto second = make(*map, {"Move unit 1", {{DocPart::Units, 1}}, true, {{DocPart::Units, 1}},
                              [](Map& m) { unit_setPos(map_getUnits(m), 1, {41, 41}); }, ""});
    second->setMergeKey(key);
    const Command* pushed = second.get();
    Command& folded = stack.push(std::move(second));
    ASSERT_NE(&folded, pushed);
    ASSERT_EQ(stack.count(), 1);
    const std::string report = checker.pushed(*map, folded, true, {{DocPart::Units, 1}});
    EXPECT_NE(report.find("step \"Move the unit it holds\": undo leaves Units slot 1 unlike before the step"),
              std::string::npos)
        << report;
}

TEST_F(StepCheckTest, AChangeOutsideTheEditLayerIsNoFaultOfTheNextStep)
{
    Document doc(types);
    doc.replaceMap(std::move(map));
    ASSERT_TRUE(edit::moveObject(doc, edit::ObjectKind::Unit, 0, {40, 40}));
    // A fixture written straight into the map between two steps.
    unit_setPos(map_getUnits(doc.map()), 1, {41, 41});
    ASSERT_TRUE(edit::moveObject(doc, edit::ObjectKind::Unit, 0, {42, 42}));
    doc.undo();
    EXPECT_EQ(unit_getPos(map_getUnits(doc.map()), 0), (Coordinate{40, 40}));
    EXPECT_EQ(unit_getPos(map_getUnits(doc.map()), 1), (Coordinate{41, 41}));
}

TEST_F(StepCheckTest, ADocumentStopsAtAFaultyStep)
{
    if (!kCheckSteps)
        GTEST_SKIP() << "steps are checked in debug builds only";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Document doc(types);
    doc.replaceMap(std::move(map));
    EXPECT_DEATH(
        {
            doc.aboutToChange();
            auto step = make(doc.map(), kSteps[2]);
            doc.push(std::move(step), kSteps[2].notices);
        },
        "the undo step check failed: step \"Move a unit it did not copy\": undo leaves Units slot 1 unlike before");
    // Checked, a sound step goes through.
    doc.aboutToChange();
    doc.push(make(doc.map(), kSteps[0]), kSteps[0].notices);
    EXPECT_EQ(doc.undoStack().count(), 1);
}

// The first record of a kind in use and, for a sub-record kind, its first
// position; nothing when the map has none.
std::optional<std::pair<int, int>> firstRecord(const Map& m, const TypeDatabase& db, RecordKind kind)
{
    const bool sub = recordKind_isSubRecord(kind);
    RecordKind owner = kind;
    if (kind == RecordKind::TriggerEvent || kind == RecordKind::TriggerAction)
        owner = RecordKind::Trigger;
    else if (kind == RecordKind::ScriptLine)
        owner = RecordKind::Scripttype;
    else if (kind == RecordKind::TaskforceLine)
        owner = RecordKind::Taskforce;
    for (const RecordName& r : fields_recordsInUse(m, db, owner))
        if (fields_exists(m, kind, r.slot, 0))
            return std::pair{r.slot, 0};
    if (!sub && fields_exists(m, kind, 0, 0))
        return std::pair{0, 0}; // the settings records
    return std::nullopt;
}

std::optional<int> firstObject(const Map& m, edit::ObjectKind kind)
{
    for (int slot = 0; slot < 20000; ++slot)
        if (edit::objectPosition(m, kind, slot))
            return slot;
    return std::nullopt;
}

constexpr edit::ObjectKind kObjectKinds[] = {
    edit::ObjectKind::Structure, edit::ObjectKind::Unit,    edit::ObjectKind::Infantry, edit::ObjectKind::Aircraft,
    edit::ObjectKind::Waypoint,  edit::ObjectKind::Terrain, edit::ObjectKind::Tube,     edit::ObjectKind::Celltag,
};

// Every kind of edit, one after another, on the records the map has.
void editEverything(Document& doc)
{
    const TypeDatabase& db = doc.types();
    for (int k = 0; k < kRecordKindCount; ++k) {
        const auto kind = static_cast<RecordKind>(k);
        const auto record = firstRecord(doc.map(), db, kind);
        if (!record)
            continue;
        const auto [slot, sub] = *record;
        edit::storeWindow(doc, "Every field", [&] {
            for (int f = 0; f < fields_count(kind); ++f) {
                const FieldInfo& info = *fields_info(kind, f);
                const int at = info.subCount == 0 ? 0 : sub;
                edit::setField(doc, kind, slot, f, test::otherValue(info, fields_get(doc.map(), kind, slot, f, at)), at);
            }
        });
    }
    for (edit::ObjectKind kind : kObjectKinds) {
        edit::placeObject(doc, kind, {60, 60});
        if (const auto slot = firstObject(doc.map(), kind)) {
            const Coordinate at = *edit::objectPosition(doc.map(), kind, *slot);
            edit::moveObject(doc, kind, *slot, {at.u + 1, at.v + 1});
        }
    }
    if (const auto tube = firstObject(doc.map(), edit::ObjectKind::Tube)) {
        edit::insertTubeSegment(doc, *tube, 0);
        edit::turnTubeSegment(doc, *tube, 0, true);
        edit::deleteTubeSegment(doc, *tube, 0);
    }
    if (const auto waypoint = firstObject(doc.map(), edit::ObjectKind::Waypoint))
        edit::renumberWaypoint(doc, *waypoint, 99);
    edit::setOverlay(doc, {30, 30}, 0x1B, 3);
    edit::overlay_place(doc, {edit::OverlayBrush::RandomRock}, {32, 32});
    edit::overlay_place(doc, {edit::OverlayBrush::GreenTiberium}, {34, 34});

    const Map& m = doc.map();
    if (const auto t = firstRecord(m, db, RecordKind::Trigger)) {
        edit::addTriggerEvent(doc, t->first);
        edit::addTriggerAction(doc, t->first);
        edit::deleteTriggerEvent(doc, t->first, 0);
        edit::deleteTriggerAction(doc, t->first, 0);
    }
    if (const auto s = firstRecord(m, db, RecordKind::Scripttype)) {
        edit::addScriptLine(doc, s->first);
        edit::addScriptLine(doc, s->first);
        edit::moveScriptLine(doc, s->first, 0, 1);
        edit::deleteScriptLine(doc, s->first, 0);
    }
    if (const auto t = firstRecord(m, db, RecordKind::Taskforce)) {
        edit::addTaskforceLine(doc, t->first);
        edit::addTaskforceLine(doc, t->first);
        edit::moveTaskforceLine(doc, t->first, 0, 1);
        edit::deleteTaskforceLine(doc, t->first, 0);
    }
    edit::createTrigger(doc);
    edit::createTeamtype(doc);
    edit::createScripttype(doc);
    edit::createTaskforce(doc);
    edit::createVariable(doc, "Alarm");

    // A quarter of the map copied onto another, then cleared.
    const Selection quarter{cellRect_between({0, 0}, {60, 60}), std::nullopt};
    edit::paste(doc, clip_copy(doc.map(), quarter, ShownKinds{}), {40, 40});
    edit::clearSelection(doc, quarter, ShownKinds{});

    for (edit::ObjectKind kind : kObjectKinds)
        if (const auto slot = firstObject(doc.map(), kind))
            edit::deleteObject(doc, kind, *slot);
    if (const auto r = firstRecord(m, db, RecordKind::Trigger))
        edit::deleteTrigger(doc, r->first);
    if (const auto r = firstRecord(m, db, RecordKind::Teamtype))
        edit::deleteTeamtype(doc, r->first);
    if (const auto r = firstRecord(m, db, RecordKind::Scripttype))
        edit::deleteScripttype(doc, r->first);
    if (const auto r = firstRecord(m, db, RecordKind::Taskforce))
        edit::deleteTaskforce(doc, r->first);
    if (const auto r = firstRecord(m, db, RecordKind::VariableName))
        edit::deleteVariable(doc, r->first);
    edit::newMap(doc);
}

// Every kind of edit on every real map, with its kept texts and unusual
// lines: each step passes the check (in a debug build; a step that fails
// stops the program, naming it), and undoing them all gives back the bytes
// as read.
TEST(StepCheckCorpusTest, EveryKindOfEditOnEveryRealMapHoldsWhatItChanged)
{
    namespace fs = std::filesystem;
    if (!fs::is_directory(QUIB_CORPUS_DIR))
        GTEST_SKIP() << "no corpus beside the tree";
    TypeDatabase types;
    ASSERT_TRUE(INF_loadInformationFrom(types, QUIB_SOURCE_DIR "/data/Quib.inf"));
    int maps = 0;
    for (const auto& e : fs::directory_iterator(QUIB_CORPUS_DIR)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".map" && ext != ".mpr")
            continue;
        SCOPED_TRACE(e.path().filename().string());
        Document doc(types);
        auto map = map_create(types);
        MPR_readMapText(*map, quib::test::readFile(e.path()));
        doc.replaceMap(std::move(map));
        const std::string asRead = MPR_writeMapText(doc.map());

        editEverything(doc);
        EXPECT_GT(doc.undoStack().count(), 40);
        while (doc.undoStack().canUndo())
            doc.undo();
        EXPECT_TRUE(MPR_writeMapText(doc.map()) == asRead);
        ++maps;
    }
    EXPECT_GT(maps, 0);
}

} // namespace
