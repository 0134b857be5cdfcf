// Two type databases side by side: each map reads and writes its names
// with the database it was created with, and loading one database leaves
// every other as it was.
#include "support/RecordingShell.h"
#include "support/TempDir.h"

#include "document/Document.h"
#include "document/Map.h"
#include "document/Unit.h"
#include "document/AITriggers.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace quib {
namespace {

// The first database knows one unit type; the second knows another one
// too, a second mission and an AI trigger type.
const char* const kFirstInf = "[Units]\r\nLight tank, 1 5 QUTANK 48 40 24 28\r\n\r\n"
                              "[Unit actions]\r\nGuard position, Guard\r\n\r\n";
const char* const kSecondInf = "[Units]\r\nLight tank, 1 5 QUTANK 48 40 24 28\r\n"
                               "Scout buggy, 1 8 QUBUGY 48 36 24 24\r\n\r\n"
                               "[Unit actions]\r\nGuard position, Guard\r\nHunt everything, Hunt\r\n\r\n"
                               "[AITriggerTypes]\r\n0C0FFEE0=Early scout party\r\n\r\n";

const char* const kScenario = "[Units]\r\n"
                              "0=GoodGuy,QUTANK,256,10,12,0,Guard,None,0,-1,0,-1,1,1\r\n"
                              "1=GoodGuy,QUBUGY,256,11,12,0,Hunt,None,0,-1,0,-1,1,1\r\n\r\n";

struct TypeDatabaseTest : ::testing::Test {
    void load(TypeDatabase& db, const char* name, const char* text)
    {
        const auto path = dir.file(name);
        test::writeFile(path, text);
        ASSERT_TRUE(INF_loadInformationFrom(db, path.string()));
    }
    static std::string unitLines(const Map& map)
    {
        std::string out;
        unit_write(map, out);
        return out;
    }
    test::RecordingShell shell;
    test::TempDir dir;
    TypeDatabase first;
    TypeDatabase second;
};

} // namespace

TEST_F(TypeDatabaseTest, TwoMapsResolveNamesWithTheirOwnDatabase)
{
    load(first, "first.inf", kFirstInf);
    load(second, "second.inf", kSecondInf);
    auto a = map_create(first);
    auto b = map_create(second);
    EXPECT_EQ(&map_getTypes(*a), &first);
    EXPECT_EQ(&map_getTypes(*b), &second);
    MPR_readMapText(*a, kScenario);
    MPR_readMapText(*b, kScenario);

    // The buggy is known only to the second database: an index there, text
    // kept as read in the first. The mission "Hunt" likewise.
    const Units& ua = map_getUnits(*a);
    const Units& ub = map_getUnits(*b);
    EXPECT_EQ(unit_getType(ua, 0), 0);
    EXPECT_EQ(unit_getKeptType(ua, 1), "QUBUGY");
    EXPECT_EQ(unit_getKeptAction(ua, 1), "Hunt");
    EXPECT_EQ(unit_getType(ub, 0), 0);
    EXPECT_EQ(unit_getType(ub, 1), 1);
    EXPECT_EQ(unit_getKeptType(ub, 1), "");
    EXPECT_EQ(unit_getAction(ub, 1), 1);
    EXPECT_EQ(unit_getKeptAction(ub, 1), "");
    EXPECT_EQ(unit_getTypeShortName(first, ua, 1), "QUBUGY");
    EXPECT_EQ(unit_getTypeShortName(second, ub, 1), "QUBUGY");

    // Both write the lines back as read.
    const std::string lines = "0=GoodGuy,QUTANK,256,10,12,0,Guard,None,0,-1,0,-1,1,1\r\n"
                              "1=GoodGuy,QUBUGY,256,11,12,0,Hunt,None,0,-1,0,-1,1,1\r\n";
    EXPECT_EQ(unitLines(*a), lines);
    EXPECT_EQ(unitLines(*b), lines);

    // The AI trigger types of the database a map was made with are its own.
    EXPECT_EQ(aiTrigger_getFree(map_getAITriggers(*a)), 0);
    EXPECT_EQ(aiTrigger_getFree(map_getAITriggers(*b)), 1);
    map_reset(*a);
    map_reset(*b);
    EXPECT_EQ(aiTrigger_getFree(map_getAITriggers(*a)), 0);
    EXPECT_EQ(aiTrigger_getName(second, map_getAITriggers(*b), 0), "Early scout party (Global)");
    map_destroy(a);
    map_destroy(b);
}

TEST_F(TypeDatabaseTest, LoadingOneDatabaseChangesNoOther)
{
    load(first, "first.inf", kFirstInf);
    const std::vector<ObjectType> unitsBefore = objectInfo_types(first, ObjectTable::Units);
    load(second, "second.inf", kSecondInf);
    load(second, "second.inf", kSecondInf);
    EXPECT_EQ(objectInfo_numUnits(first), 1);
    EXPECT_EQ(objectInfo_numActions(first), 1);
    EXPECT_EQ(objectInfo_numAiTriggers(first), 0);
    EXPECT_EQ(objectInfo_getShortNamedUnit(first, "QUBUGY"), 2) << "not found: capacity + 1";
    ASSERT_EQ(objectInfo_types(first, ObjectTable::Units).size(), unitsBefore.size());
    EXPECT_EQ(objectInfo_types(first, ObjectTable::Units)[0].name, unitsBefore[0].name);
    EXPECT_EQ(objectInfo_numUnits(second), 2);
    EXPECT_EQ(objectInfo_getShortNamedUnit(second, "QUBUGY"), 1);

    // Emptying one leaves the other too.
    second.clear();
    EXPECT_EQ(objectInfo_numUnits(second), 0);
    EXPECT_EQ(objectInfo_getUnitShortName(first, 0), "QUTANK");
}

TEST_F(TypeDatabaseTest, DocumentsOfTwoDatabasesStayApart)
{
    load(first, "first.inf", kFirstInf);
    load(second, "second.inf", kSecondInf);
    Document da(first);
    Document db(second);
    EXPECT_EQ(&map_getTypes(da.map()), &first);
    EXPECT_EQ(&map_getTypes(db.map()), &second);
    MPR_readMapText(da.map(), kScenario);
    MPR_readMapText(db.map(), kScenario);
    EXPECT_EQ(unit_getKeptType(map_getUnits(da.map()), 1), "QUBUGY");
    EXPECT_EQ(unit_getType(map_getUnits(db.map()), 1), 1);
}

} // namespace quib
