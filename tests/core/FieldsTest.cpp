// The keyed field access and the one field edit: every field of every kind
// of record read back after a set, undone and redone to the same saved
// bytes; kept texts through edits of other fields and through undo;
// refusals; merging; a window store as one step.
#include "support/TempDir.h"
#include "support/RecordingShell.h"
#include "support/FieldValues.h"

#include "document/Basic.h"
#include "document/Document.h"
#include "document/Fields.h"
#include "document/Map.h"
#include "document/Lighting.h"
#include "document/House.h"
#include "document/Tube.h"
#include "document/AITriggers.h"
#include "document/edit/FieldEdit.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

using namespace quib;

namespace {

// The clean scenario, with a map AI trigger and a variable added so that
// every kind of record has one in use.
std::string fixture()
{
    return quib::test::readFile(QUIB_TEST_DATA "/check/clean.map") + "\r\n[AITriggerTypes]\r\n03000001=Mine,02000003,<all>,1,0\r\n"
                     "\r\n[AITriggerTypesEnable]\r\n03000001=yes\r\n"
                     "\r\n[VariableNames]\r\n0=Alarm,0\r\n";
}

constexpr std::uint32_t kMapAITrigger = 0x03000001;

struct FieldsTest : ::testing::Test {
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        INF_loadInformationFrom(types, QUIB_SOURCE_DIR "/data/Quib.inf");
        load();
    }
    void TearDown() override
    {
        doc.reset();
        types.clear();
    }
    void load()
    {
        doc = std::make_unique<Document>(types);
        auto map = map_create(types);
        MPR_readMapText(*map, fixture());
        doc->replaceMap(std::move(map));
    }
    std::string saved() const { return MPR_writeMapText(doc->map()); }
    int steps() const { return doc->undoStack().count(); }
    FieldValue get(RecordKind kind, int slot, int field, int sub = 0) const
    {
        return fields_get(doc->map(), kind, slot, field, sub);
    }

    test::RecordingShell shell;
    std::unique_ptr<Document> doc;
};

// A record of each kind in use in the fixture (and a position in use).
struct KindCase {
    RecordKind kind;
    const char* name;
    int slot;
    int sub;
};

int aiSlot(const Map& m) { return aiTrigger_getIDd(map_getAITriggers(m), kMapAITrigger); }

std::vector<KindCase> kindCases(const Map& m)
{
    return {
        {RecordKind::Basic, "basic", 0, 0},
        {RecordKind::SpecialFlags, "special flags", 0, 0},
        {RecordKind::Lighting, "lighting", 0, 0},
        {RecordKind::House, "house", 0, 1},
        {RecordKind::Unit, "unit", 0, 0},
        {RecordKind::Infantry, "infantry", 0, 0},
        {RecordKind::Structure, "structure", 0, 0},
        {RecordKind::Aircraft, "aircraft", 0, 0},
        {RecordKind::Terrain, "terrain", 0, 0},
        {RecordKind::Waypoint, "waypoint", 1, 0},
        {RecordKind::Celltag, "cell tag", 0, 0},
        {RecordKind::Tube, "tunnel", 0, 1},
        {RecordKind::Trigger, "trigger", 0, 0},
        {RecordKind::TriggerEvent, "event", 0, 0},
        {RecordKind::TriggerAction, "action", 1, 2},
        {RecordKind::Teamtype, "team type", 0, 0},
        {RecordKind::Scripttype, "script type", 0, 0},
        {RecordKind::ScriptLine, "script line", 0, 0},
        {RecordKind::Taskforce, "task force", 0, 0},
        {RecordKind::TaskforceLine, "task force line", 0, 0},
        {RecordKind::AITrigger, "AI trigger", aiSlot(m), 0},
        {RecordKind::VariableName, "variable", 0, 0},
    };
}

using test::otherValue;

std::size_t alternativeOf(FieldType t)
{
    switch (t) {
    case FieldType::Integer:
    case FieldType::Flag: return 0;
    case FieldType::Number: return 1;
    case FieldType::Text: return 2;
    case FieldType::Cell: return 3;
    }
    return 0;
}

} // namespace

// Every field of every kind: named and typed, read in its own type; a set
// of the value it holds makes no step; a set of another value reads back,
// is one step, and undo and redo give back the saved bytes before and after.
TEST_F(FieldsTest, EveryFieldSetsReadsBackAndUndoesToTheSameBytes)
{
    int fieldsSeen = 0;
    int fieldsThatChangeTheFile = 0;
    for (const KindCase& k : kindCases(doc->map())) {
        SCOPED_TRACE(k.name);
        load();
        ASSERT_TRUE(fields_exists(doc->map(), k.kind, k.slot, k.sub));
        ASSERT_GT(fields_count(k.kind), 0);
        std::set<std::string> names;
        for (int f = 0; f < fields_count(k.kind); ++f) {
            const FieldInfo* info = fields_info(k.kind, f);
            ASSERT_NE(info, nullptr);
            SCOPED_TRACE(info->name);
            EXPECT_TRUE(names.insert(info->name).second) << "two fields of one name";
            ++fieldsSeen;
            const int sub = info->subCount == 0 ? 0 : k.sub;
            const FieldValue before = get(k.kind, k.slot, f, sub);
            ASSERT_EQ(before.index(), alternativeOf(info->type));
            const std::string bytesBefore = saved();

            EXPECT_FALSE(edit::setField(*doc, k.kind, k.slot, f, before, sub));
            EXPECT_EQ(doc->undoStack().index(), 0);

            const FieldValue after = otherValue(*info, before);
            ASSERT_TRUE(edit::setField(*doc, k.kind, k.slot, f, after, sub));
            EXPECT_EQ(doc->undoStack().index(), 1);
            EXPECT_EQ(get(k.kind, k.slot, f, sub), after);
            const std::string bytesAfter = saved();
            fieldsThatChangeTheFile += bytesAfter != bytesBefore;

            doc->undo();
            EXPECT_EQ(get(k.kind, k.slot, f, sub), before);
            EXPECT_EQ(saved(), bytesBefore);
            EXPECT_FALSE(doc->isModified());
            doc->redo();
            EXPECT_EQ(get(k.kind, k.slot, f, sub), after);
            EXPECT_EQ(saved(), bytesAfter);
            doc->undo(); // the next field starts from the file as read
        }
        EXPECT_EQ(fields_info(k.kind, fields_count(k.kind)), nullptr);
    }
    // Nearly every field is written; the few whose two values write the
    // same text (two house indices that both write "Neutral") are the
    // exception.
    EXPECT_GT(fieldsThatChangeTheFile, fieldsSeen * 9 / 10);
}

// Unit 1 keeps its owner and type as read ("Gamma,HTNK"). An edit of
// another field keeps them; changing the type drops the kept type, and undo
// brings it back byte for byte.
TEST_F(FieldsTest, KeptTextsSurviveOtherFieldsAndComeBackOnUndo)
{
    const auto health = static_cast<int>(UnitField::Health);
    const auto type = static_cast<int>(UnitField::Type);
    const std::string before = saved();
    ASSERT_NE(before.find("Gamma,HTNK,256,"), std::string::npos);

    ASSERT_TRUE(edit::setField(*doc, RecordKind::Unit, 1, health, std::int64_t{128}));
    EXPECT_NE(saved().find("Gamma,HTNK,128,"), std::string::npos);
    // The type index the kept name reads as, set again: no step, kept.
    EXPECT_FALSE(edit::setField(*doc, RecordKind::Unit, 1, type, get(RecordKind::Unit, 1, type)));
    EXPECT_EQ(steps(), 1);

    ASSERT_TRUE(edit::setField(*doc, RecordKind::Unit, 1, type, std::int64_t{0}));
    EXPECT_EQ(saved().find("HTNK"), std::string::npos);
    doc->undo();
    EXPECT_NE(saved().find("Gamma,HTNK,128,"), std::string::npos);
    doc->undo();
    EXPECT_EQ(saved(), before);
}

// A number that is no number (a window's "nan") stored again is the value
// the field holds: no second step.
TEST_F(FieldsTest, ANaNStoredAgainMakesNoStep)
{
    const auto ambient = static_cast<int>(LightingValue::ambient);
    const FieldValue nan = std::nan("");
    ASSERT_TRUE(edit::setField(*doc, RecordKind::Lighting, 0, ambient, nan));
    EXPECT_FALSE(edit::setField(*doc, RecordKind::Lighting, 0, ambient, nan));
    EXPECT_EQ(steps(), 1);
}

// What the edit refuses leaves no step and the file as it was.
TEST_F(FieldsTest, RefusedSetsChangeNothing)
{
    const auto health = static_cast<int>(UnitField::Health);
    struct Refused {
        const char* name;
        RecordKind kind;
        int slot;
        int field;
        FieldValue value;
        int sub;
    };
    const Refused cases[] = {
        {"a unit slot not in use", RecordKind::Unit, 77, health, std::int64_t{5}, 0},
        {"a text for a number", RecordKind::Unit, 0, health, std::string("5"), 0},
        {"a number beyond 16 bits", RecordKind::Unit, 0, health, std::int64_t{40000}, 0},
        {"a flag of 2", RecordKind::Structure, 0, static_cast<int>(StructureField::Repair), std::int64_t{2}, 0},
        {"a field the kind lacks", RecordKind::Unit, 0, fields_count(RecordKind::Unit), std::int64_t{1}, 0},
        {"an event not in use", RecordKind::TriggerEvent, 0, static_cast<int>(TriggerEventField::Param1),
         std::int64_t{1}, 1},
        {"a script line not in use", RecordKind::ScriptLine, 0, static_cast<int>(ScriptLineField::Parameter),
         std::int64_t{1}, 3},
        {"an ally beyond the slots", RecordKind::House, 0, static_cast<int>(HouseField::Allies), std::int64_t{1},
         kHouseSlots},
        {"a tunnel entry beyond the path", RecordKind::Tube, 0, static_cast<int>(TubeField::Direction),
         std::int64_t{1}, kTubeSteps},
        {"a direction of 8", RecordKind::Tube, 0, static_cast<int>(TubeField::Direction), std::int64_t{8}, 0},
        {"a house beyond the slots", RecordKind::House, kHouseSlots, static_cast<int>(HouseField::Credits),
         std::int64_t{100}, 0},
        {"a free trigger", RecordKind::Trigger, 40, static_cast<int>(TriggerRecordField::Name), std::string("T"), 0},
    };
    const std::string before = saved();
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(fields_accepts(doc->map(), c.kind, c.slot, c.field, c.value, c.sub));
        EXPECT_FALSE(edit::setField(*doc, c.kind, c.slot, c.field, c.value, c.sub));
        EXPECT_FALSE(fields_set(doc->map(), c.kind, c.slot, c.field, c.value, c.sub));
    }
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(saved(), before);
}

// Consecutive sets of one field of one record fold into one step; another
// field, record or position is a step of its own.
TEST_F(FieldsTest, ConsecutiveSetsOfOneFieldMerge)
{
    const std::string before = saved();
    const auto name = static_cast<int>(TriggerRecordField::Name);
    for (const char* text : {"S", "St", "Sta"})
        ASSERT_TRUE(edit::setField(*doc, RecordKind::Trigger, 0, name, std::string(text)));
    EXPECT_EQ(steps(), 1);
    ASSERT_TRUE(edit::setField(*doc, RecordKind::Trigger, 1, name, std::string("Other")));
    EXPECT_EQ(steps(), 2);

    const auto param = static_cast<int>(TriggerActionField::Param1);
    ASSERT_TRUE(edit::setField(*doc, RecordKind::TriggerAction, 0, param, std::int64_t{7}, 0));
    ASSERT_TRUE(edit::setField(*doc, RecordKind::TriggerAction, 0, param, std::int64_t{8}, 0));
    EXPECT_EQ(steps(), 3);
    ASSERT_TRUE(edit::setField(*doc, RecordKind::TriggerAction, 0, param, std::int64_t{8}, 1));
    EXPECT_EQ(steps(), 4);
    // A field without positions ignores the sub: still the same field.
    const auto credits = static_cast<int>(HouseField::Credits);
    ASSERT_TRUE(edit::setField(*doc, RecordKind::House, 0, credits, std::int64_t{500}, 0));
    ASSERT_TRUE(edit::setField(*doc, RecordKind::House, 0, credits, std::int64_t{600}, 3));
    EXPECT_EQ(steps(), 5);
    // The saved state is not folded into.
    doc->markSaved();
    ASSERT_TRUE(edit::setField(*doc, RecordKind::House, 0, credits, std::int64_t{700}));
    EXPECT_EQ(steps(), 6);

    while (doc->undoStack().canUndo())
        doc->undo();
    EXPECT_EQ(saved(), before);
}

// Sets of one field that come back to the value it held before them leave
// no step and nothing modified, and the record is exactly as it was: a
// type the type database lacks keeps its name as read.
TEST_F(FieldsTest, SetsBackToTheStartValueLeaveNoStep)
{
    const std::string before = saved();
    struct Case {
        const char* name;
        RecordKind kind;
        int slot;
        int field;
        std::vector<FieldValue> others;
    };
    const Case cases[] = {
        {"credits", RecordKind::House, 0, static_cast<int>(HouseField::Credits), {std::int64_t{600}, std::int64_t{700}}},
        {"a kept unit type", RecordKind::Unit, 1, static_cast<int>(UnitField::Type), {std::int64_t{0}}},
        {"a trigger name", RecordKind::Trigger, 0, static_cast<int>(TriggerRecordField::Name), {std::string("S")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldValue start = fields_get(doc->map(), c.kind, c.slot, c.field);
        for (const FieldValue& v : c.others)
            ASSERT_TRUE(edit::setField(*doc, c.kind, c.slot, c.field, v));
        EXPECT_TRUE(doc->isModified());
        ASSERT_TRUE(edit::setField(*doc, c.kind, c.slot, c.field, start));
        EXPECT_EQ(steps(), 0);
        EXPECT_FALSE(doc->isModified());
        EXPECT_EQ(saved(), before);
    }
    EXPECT_TRUE(fields_keptText(doc->map(), RecordKind::Unit, 1, static_cast<int>(UnitField::Type)).has_value());
    // After an earlier step, only the field's own step goes.
    ASSERT_TRUE(edit::setField(*doc, RecordKind::Basic, 0, static_cast<int>(BasicField::percent), std::int64_t{7}));
    const FieldValue credits = fields_get(doc->map(), RecordKind::House, 0, static_cast<int>(HouseField::Credits));
    ASSERT_TRUE(edit::setField(*doc, RecordKind::House, 0, static_cast<int>(HouseField::Credits), std::int64_t{1}));
    ASSERT_TRUE(edit::setField(*doc, RecordKind::House, 0, static_cast<int>(HouseField::Credits), credits));
    EXPECT_EQ(steps(), 1);
    EXPECT_TRUE(doc->isModified());
}

// A window's store of several fields is one step; a store that changes
// nothing makes none.
TEST_F(FieldsTest, AWindowStoreIsOneStep)
{
    const std::string before = saved();
    auto storeTeam = [&](const std::string& name, std::int64_t priority, std::int64_t full) {
        return edit::storeWindow(*doc, "Teamtypes", [&] {
            edit::setField(*doc, RecordKind::Teamtype, 0, static_cast<int>(TeamtypeField::Name), name);
            edit::setField(*doc, RecordKind::Teamtype, 0, static_cast<int>(TeamtypeField::Priority), priority);
            edit::setField(*doc, RecordKind::Teamtype, 0, static_cast<int>(TeamtypeField::Full), full);
        });
    };
    ASSERT_TRUE(storeTeam("Raiders", 5, 1));
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(doc->undoStack().undoText(), "Teamtypes");
    const std::string after = saved();
    EXPECT_NE(after.find("Name=Raiders"), std::string::npos);
    EXPECT_NE(after.find("Priority=5"), std::string::npos);

    EXPECT_FALSE(storeTeam("Raiders", 5, 1));
    EXPECT_EQ(steps(), 1);

    doc->undo();
    EXPECT_EQ(saved(), before);
    doc->redo();
    EXPECT_EQ(saved(), after);
}
