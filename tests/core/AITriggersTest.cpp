// AI trigger types and variable names: the global entries from the type
// database, the map's own lines kept whole, the enable section in both
// forms, and the renumbering of variables.
#include "support/RecordingShell.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/AITriggers.h"
#include "document/VariableNames.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const std::string& body)
{
    Lines out;
    std::size_t pos = 0;
    while (pos < body.size()) {
        const auto end = body.find("\r\n", pos);
        out.push_back(body.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

class AITriggersTest : public ::testing::Test {
protected:
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        objectInfo_createAiTriggers(types, 2);
        objectInfo_insertAiTrigger(types, "Early scout party", 0x01000000);
        objectInfo_insertAiTrigger(types, "Night raid", 0x0C0FFEE0);
        map = map_create(types);
    }
    void TearDown() override
    {
        map_destroy(map);
        types.clear();
        EXPECT_TRUE(shell.errors.empty()) << "reading must never show a message";
    }

    void readTypes(const Lines& lines)
    {
        for (const auto& l : lines)
            aiTrigger_readLine(*map, l);
    }
    void readEnable(const Lines& lines)
    {
        for (const auto& l : lines)
            aiTrigger_readEnableLine(*map, l);
    }
    void readVariables(const Lines& lines)
    {
        for (const auto& l : lines)
            variablename_readLine(*map, l);
    }
    Lines written(void (*write)(const Map&, std::string&))
    {
        std::string out;
        write(*map, out);
        return linesOf(out);
    }
    AITriggers& ai() { return map_getAITriggers(*map); }
    VariableNames& vars() { return map_getVariableNames(*map); }

    test::RecordingShell shell;
    std::unique_ptr<Map> map;
};

const std::string kRefinery = "090C7D80=Refinery built,090B9F50,<all>,2,0,PROC,"
                              "0000000004000000000000000000000000000000000000000000000000000000,"
                              "50.000000,30.000000,60.000000,0,0,0,0,<none>,1,1,1";

} // namespace

// ---- AI trigger types ---------------------------------------------------------

TEST_F(AITriggersTest, ResetHoldsTheDatabaseEntriesEnabled)
{
    readTypes({kRefinery});
    map_reset(*map);
    EXPECT_EQ(aiTrigger_getFree(ai()), 2);
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0x0C0FFEE0), 1);
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0x090C7D80), kAITriggerNone);
    EXPECT_EQ(aiTrigger_getName(types, ai(), 0), "Early scout party (Global)");
    EXPECT_EQ(aiTrigger_getGlobal(ai(), 1), 1);
    EXPECT_EQ(aiTrigger_getEnabled(ai(), 1), 1);
    EXPECT_EQ(written(aiTrigger_write), Lines{});
    // The database's types get no entry of their own: one would override
    // the game's default. Storing back the state a type has adds none
    // either; changing it does.
    EXPECT_EQ(written(aiTrigger_writeEnable), Lines{});
    aiTrigger_setEnabled(ai(), 0, 1);
    EXPECT_EQ(written(aiTrigger_writeEnable), Lines{});
    aiTrigger_setEnabled(ai(), 1, 0);
    EXPECT_EQ(written(aiTrigger_writeEnable), Lines{"0C0FFEE0-G=no"});
}

// The ID index stays current while records are set, retagged and added in
// any order: each ID answers its lowest record in use.
TEST_F(AITriggersTest, TheIDIndexFollowsEveryChange)
{
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0x0C0FFEE0), 1); // the index is built
    aiTrigger_setTag(ai(), 7, 0xAA);
    aiTrigger_setTag(ai(), 4, 0xAA);
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0xAA), 4);
    aiTrigger_setTag(ai(), 4, 0xBB); // 4 no longer has 0xAA: 7 is next
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0xAA), 7);
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0xBB), 4);
    aiTrigger_setTag(ai(), 1, 0xBB); // the database's 0C0FFEE0 becomes 0xBB
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0xBB), 1);
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0x0C0FFEE0), kAITriggerNone);
    aiTrigger_setTrigger(ai(), 9, "000000CC=Late,0");
    aiTrigger_setTrigger(ai(), 7, "000000CC=Early,0");
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0xCC), 7);
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0xAA), kAITriggerNone);
    aiTrigger_setEnabled(ai(), 3, 1); // in use with tag 0
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0), 3);
    aiTrigger_setGlobal(ai(), 2, 1);
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0), 2);
}

// Through a whole file: the database's types are written only with the
// entries the file had for them, their values read by "%[a-z]"; the window
// still lists every one.
TEST_F(AITriggersTest, AFileGetsOnlyTheGlobalEntriesItHad)
{
    const struct {
        const char* enable;
        Lines written;
        std::int16_t nightRaid;
    } cases[] = {
        {"", {}, 1},
        {"0C0FFEE0-G=no\r\n", {"0C0FFEE0-G=no"}, 0},
        {"0C0FFEE0-G=yes \r\n", {"0C0FFEE0-G=yes "}, 1},
        {"0C0FFEE0-G=no;x\r\n01000000-G=yes\r\n", {"01000000-G=yes", "0C0FFEE0-G=no;x"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enable);
        MPR_readMapText(*map, std::string("[AITriggerTypesEnable]\r\n") + c.enable + "\r\n");
        EXPECT_EQ(aiTrigger_getIDd(ai(), 0x01000000), 0);
        EXPECT_EQ(aiTrigger_getEnabled(ai(), 1), c.nightRaid);
        const std::string out = MPR_writeMapText(*map);
        const auto at = out.find("[AITriggerTypesEnable]\r\n");
        ASSERT_NE(at, std::string::npos);
        const auto body = out.substr(at + 24, out.size() - 2 - (at + 24));
        EXPECT_EQ(linesOf(body), c.written);
    }
}

TEST_F(AITriggersTest, MapLinesAreKeptWholeAndGiveIDAndName)
{
    const std::string bytes = "0A000001=\xDD\xDD name \xDD,0A000002,<all>";
    readTypes({kRefinery, "0A000003=No comma at all", bytes, "not an entry"});
    const struct {
        int index;
        std::uint32_t tag;
        const char* name;
    } cases[] = {{2, 0x090C7D80, "Refinery built"},
                 {3, 0x0A000003, "No comma at all"},
                 {4, 0x0A000001, "\xDD\xDD name \xDD"},
                 {5, 0, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(aiTrigger_getTag(ai(), c.index), c.tag) << c.index;
        EXPECT_EQ(aiTrigger_getName(types, ai(), c.index), c.name) << c.index;
        EXPECT_EQ(aiTrigger_getGlobal(ai(), c.index), 0) << c.index;
    }
    EXPECT_EQ(aiTrigger_getTrigger(ai(), 4), bytes);
    EXPECT_EQ(written(aiTrigger_write), (Lines{kRefinery, "0A000003=No comma at all", bytes, "not an entry"}));
}

TEST_F(AITriggersTest, EnableLinesInBothForms)
{
    readTypes({kRefinery});
    readEnable({
        "0DEAD000=yes",     // a map entry that names no AI trigger type
        "01000000-G=no",    // a global one of the database
        "0BADF00D-G=yes",   // a global one the database does not list
        "090C7D80=no",      // the map's own
        "0C0FFEE0-G=Yes",   // only the exact text "yes" enables
        "no equals sign",
    });
    EXPECT_EQ(aiTrigger_getEnabled(ai(), 0), 0);
    EXPECT_EQ(aiTrigger_getEnabled(ai(), 1), 0);
    EXPECT_EQ(aiTrigger_getEnabled(ai(), 2), 0);
    EXPECT_EQ(aiTrigger_getIDd(ai(), 0x0BADF00D), 3);
    EXPECT_EQ(aiTrigger_getGlobal(ai(), 3), 1);
    EXPECT_EQ(aiTrigger_getEnabled(ai(), 3), 1);
    EXPECT_EQ(written(aiTrigger_writeEnable),
              (Lines{"01000000-G=no", "0C0FFEE0-G=Yes", "0BADF00D-G=yes", "090C7D80=no", "0DEAD000=yes",
                     "no equals sign"}))
        << "a value other than yes or no comes back as read";

    aiTrigger_setEnabled(ai(), 2, 1);
    aiTrigger_setEnabled(ai(), 1, 1);
    EXPECT_EQ(written(aiTrigger_writeEnable)[1], "0C0FFEE0-G=yes");
    EXPECT_EQ(written(aiTrigger_writeEnable)[3], "090C7D80=yes");
}

// A map entry read before the line that defines its AI trigger type gives
// that type its value; nothing is written twice.
TEST_F(AITriggersTest, EnableLineBeforeItsTypeLine)
{
    readEnable({"090C7D80=yes", "0DEAD000=Yes"});
    readTypes({kRefinery, "0DEAD000=Other,0"});
    EXPECT_EQ(aiTrigger_getEnabled(ai(), 2), 1);
    EXPECT_EQ(aiTrigger_getEnabled(ai(), 3), 0);
    EXPECT_EQ(written(aiTrigger_writeEnable),
              (Lines{"090C7D80=yes", "0DEAD000=Yes"}));
}

// Two lines for one ID, of types or of enable values, come back as read:
// they cannot both belong to one record.
TEST_F(AITriggersTest, RepeatedIDsAreKeptAsRead)
{
    const std::string second = "090C7D80=Refinery again,090B9F50,<all>,2,0,PROC";
    readTypes({kRefinery, second});
    readEnable({"090C7D80=yes", "090C7D80=no", "01000000-G=no", "01000000-G=yes"});
    EXPECT_EQ(written(aiTrigger_write), (Lines{kRefinery, second}));
    EXPECT_EQ(aiTrigger_getEnabled(ai(), 2), 1);
    EXPECT_EQ(written(aiTrigger_writeEnable),
              (Lines{"01000000-G=no", "090C7D80=yes", "090C7D80=no", "01000000-G=yes"}));
}

TEST_F(AITriggersTest, LinesBeyondTheTableAreKept)
{
    const int room = aiTrigger_getFree(ai());
    for (int i = room; i <= kAITriggerCapacity; ++i)
        aiTrigger_readLine(*map, text_format("%.8X=T%d,0", 0x02000000 + i, i));
    aiTrigger_readEnableLine(*map, "0BADF00D-G=yes");
    EXPECT_EQ(aiTrigger_getFree(ai()), kAITriggerNone);
    const Lines types = written(aiTrigger_write);
    ASSERT_EQ(types.size(), static_cast<std::size_t>(kAITriggerCapacity - room + 1));
    EXPECT_EQ(types.back(), text_format("%.8X=T%d,0", 0x02000000 + kAITriggerCapacity, kAITriggerCapacity));
    EXPECT_EQ(written(aiTrigger_writeEnable).back(), "0BADF00D-G=yes");
}

// ---- Variable names -------------------------------------------------------------

TEST_F(AITriggersTest, VariablesAreRenumberedByPosition)
{
    readVariables({"0=Tratos escaped,0", "1=Win,1", "5=Lose,0"});
    EXPECT_EQ(written(variablename_write), (Lines{"0=Tratos escaped,0", "1=Win,1", "2=Lose,0"}));
    variablename_setActive(vars(), 1, 0);
    EXPECT_EQ(variablename_getName(vars(), 1), "No name");
    EXPECT_EQ(written(variablename_write), (Lines{"0=Tratos escaped,0", "1=Lose,0"}));
    EXPECT_EQ(variablename_getFree(vars()), 1);
    variablename_setID(vars(), 1, 0);
    EXPECT_EQ(variablename_getName(vars(), 1), "Win") << "the old name comes back";
}

TEST_F(AITriggersTest, VariableLinesPartialOrForeign)
{
    readVariables({"0=Full,1", "1=No number", "2=,1", "3=Name,x", "Key=Not a variable,1", "4=Fine,0"});
    const struct {
        int index;
        const char* name;
        int id;
    } cases[] = {{0, "Full", 1}, {1, "No number", 0}, {2, "", 0}, {3, "Name", 0}, {4, "Fine", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(variablename_getName(vars(), c.index), c.name) << c.index;
        EXPECT_EQ(variablename_getID(vars(), c.index), c.id) << c.index;
    }
    // What the fields cannot hold comes back as read until it is changed.
    EXPECT_EQ(written(variablename_write),
              (Lines{"0=Full,1", "1=No number", "2=,1", "3=Name,x", "4=Fine,0", "Key=Not a variable,1"}));
    variablename_setID(vars(), 3, 1);
    EXPECT_EQ(written(variablename_write)[3], "3=Name,1");
}

TEST_F(AITriggersTest, VariableLinesBeyondTheTableAreKept)
{
    for (int i = 0; i <= kVariableNameCapacity; ++i)
        variablename_readLine(*map, text_format("%d=V%d,0", i, i));
    EXPECT_EQ(variablename_getFree(vars()), kVariableNameNone);
    const Lines lines = written(variablename_write);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kVariableNameCapacity + 1));
    EXPECT_EQ(lines.back(), text_format("%d=V%d,0", kVariableNameCapacity, kVariableNameCapacity));
}
