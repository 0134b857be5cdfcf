// The lists of the second event and action parameter: which list a type
// gets, and its entries as (value stored, text shown).
#include "support/RecordingShell.h"

#include "document/Map.h"
#include "document/TriggerParams.h"
#include "document/VariableNames.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quib {
namespace {

struct TriggerParamsTest : ::testing::Test {
    test::RecordingShell shell;
    TypeDatabase types;
    std::unique_ptr<Map> map;

    void SetUp() override
    {
        objectInfo_createTriggerEvents(types, 8);
        objectInfo_createTriggerActions(types, 8);
        objectInfo_createThemes(types, 2);
        for (int kind = 0; kind <= 5; ++kind)
            objectInfo_insertTriggerEvent(types, "E" + std::to_string(kind), 100 + kind, kind, "P1", "P2");
        const std::array<std::string, 7> captions = {"1", "2", "3", "4", "5", "6", "W"};
        objectInfo_insertTriggerAction(types, "Team by kind", 33, 2, captions);
        objectInfo_insertTriggerAction(types, "Create team, typed in", 4, 0, captions);
        objectInfo_insertTriggerAction(types, "Force trigger, houses", 22, 1, captions);
        objectInfo_insertTriggerAction(types, "Variable", 26, 5, captions);
        objectInfo_insertTheme(types, "Act on instinct", "AOI", 1);
        objectInfo_insertTheme(types, "Pharotek", "PHARO", 2);
        map = map_create(types);
        // Houses in slots 0 and 1 (Neutral, named by the trigger), team
        // types at 0 and 1, variables at 0 and 2 with 1 free.
        MPR_readMapText(*map, "[Houses]\n0=GDI\n\n"
                              "[TeamTypes]\n0=01000001\n1=01000002\n\n"
                              "[01000001]\nName=Alpha team\n\n[01000002]\nName=Bravo team\n\n"
                              "[Triggers]\n02000001=Neutral,<none>,First,0,1,1,1,0\n"
                              "02000002=GDI,<none>,Second,0,1,1,1,0\n\n"
                              "[VariableNames]\n0=Zero,0\n1=One,0\n2=Two,1\n\n");
        variablename_setActive(map_getVariableNames(*map), 1, 0);
    }
};

TEST_F(TriggerParamsTest, EachKindChoosesItsList)
{
    struct Case {
        bool action;
        std::int32_t type;
        TriggerParamList list;
    };
    const Case cases[] = {
        {false, 100, TriggerParamList::Text},     {false, 101, TriggerParamList::House},
        {false, 102, TriggerParamList::Teamtype}, {false, 103, TriggerParamList::Number},
        {false, 104, TriggerParamList::Theme},    {false, 105, TriggerParamList::Variable},
        {false, 999, TriggerParamList::Text},     // not in the database
        {true, 33, TriggerParamList::TeamtypeID}, // kind 2, a number in the file: the ID
        {true, 4, TriggerParamList::Teamtype},    // written as an ID, held as an index
        {true, 22, TriggerParamList::Trigger},    // the same for triggers, whatever the kind
        {true, 26, TriggerParamList::Variable},   {true, 999, TriggerParamList::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.action ? "action " : "event ") + std::to_string(c.type));
        EXPECT_EQ(c.action ? triggerParams_actionList(types, c.type) : triggerParams_eventList(types, c.type), c.list);
    }
}

TEST_F(TriggerParamsTest, ChoicesHoldWhatTheRecordStores)
{
    struct Case {
        TriggerParamList list;
        std::vector<Choice> expected;
    };
    const Case cases[] = {
        {TriggerParamList::Text, {}},
        {TriggerParamList::House, {{0, "GDI"}, {1, "Neutral"}}},
        {TriggerParamList::Teamtype, {{0, "Alpha team"}, {1, "Bravo team"}}},
        {TriggerParamList::TeamtypeID, {{0x01000001, "Alpha team"}, {0x01000002, "Bravo team"}}},
        {TriggerParamList::Theme, {{0, "Act on instinct"}, {1, "Pharotek"}}},
        // The second entry is variable 2, not position 1 (a free record).
        {TriggerParamList::Variable, {{0, "Zero"}, {2, "Two"}}},
        {TriggerParamList::Trigger, {{0, "First"}, {1, "Second"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.list));
        EXPECT_EQ(triggerParams_choices(*map, types, c.list), c.expected);
    }
    const auto numbers = triggerParams_choices(*map, types, TriggerParamList::Number);
    ASSERT_EQ(numbers.size(), 100u);
    EXPECT_EQ(numbers[99], (Choice{99, "99"}));
}

} // namespace
} // namespace quib
