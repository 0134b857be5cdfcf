// Units, infantry, aircraft and structures: their section lines both ways,
// kept names, full tables, tags, trigger deletion and the houses' base nodes.
#include "support/RecordingShell.h"
#include "support/TempDir.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/House.h"
#include "document/Unit.h"
#include "document/Structure.h"
#include "document/Infantry.h"
#include "document/Aircraft.h"
#include "document/Triggers.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace quib;

namespace {

using ReadLine = void (*)(Map&, std::string_view);
using WriteBody = void (*)(const Map&, std::string&);
using AfterRead = void (*)(Map&);

void readLines(Map& map, ReadLine read, std::string_view text)
{
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        read(map, text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 2);
    }
}

std::string written(const Map& map, WriteBody write)
{
    std::string out;
    write(map, out);
    return out;
}

struct Kind {
    const char* name;
    ReadLine read;
    WriteBody write;
    AfterRead resolveTags;
    std::function<std::int32_t(const Map&, int)> getTrigger;
    std::function<void(Map&, int, std::int32_t)> setTrigger;
    std::function<int(const Map&)> getFree;
    int capacity;
    int none;
    long firstNumber;
    // A full line with the tag replaced by %s.
    const char* lineWithTag;
};

const std::array<Kind, 4> kKinds = {{
    {"units", unit_readLine, unit_write, unit_resolveTags,
     [](const Map& m, int i) { return unit_getTrigger(map_getUnits(m), i); },
     [](Map& m, int i, std::int32_t t) { unit_setTrigger(map_getUnits(m), i, t); },
     [](const Map& m) { return unit_getFree(map_getUnits(m)); }, kUnitCapacity, kUnitNone, 0,
     "0=GDI,MMCH,256,51,101,0,Guard,%s,0,-1,0,-1,1,1"},
    {"infantry", infantry_readLine, infantry_write, infantry_resolveTags,
     [](const Map& m, int i) { return infantry_getTrigger(map_getInfantry(m), i); },
     [](Map& m, int i, std::int32_t t) { infantry_setTrigger(map_getInfantry(m), i, t); },
     [](const Map& m) { return infantry_getFree(map_getInfantry(m)); }, kInfantryCapacity, kInfantryNone, 0,
     "0=GDI,E1,256,113,91,4,Guard,0,%s,0,-1,0,0,1"},
    {"aircraft", aircraft_readLine, aircraft_write, aircraft_resolveTags,
     [](const Map& m, int i) { return aircraft_getTrigger(map_getAircrafts(m), i); },
     [](Map& m, int i, std::int32_t t) { aircraft_setTrigger(map_getAircrafts(m), i, t); },
     [](const Map& m) { return aircraft_getFree(map_getAircrafts(m)); }, kAircraftCapacity, kAircraftNone, 0,
     "0=GDI,ORCA,256,103,164,64,Area Guard,%s,0,0,1,0"},
    {"structures", structure_readLine, structure_write, structure_resolveTags,
     [](const Map& m, int i) { return structure_getTrigger(map_getStructures(m), i); },
     [](Map& m, int i, std::int32_t t) { structure_setTrigger(map_getStructures(m), i, t); },
     [](const Map& m) { return structure_getFree(map_getStructures(m)); }, kStructureCapacity, kStructureNone,
     1000001, "1000001=GDI,GAPOWR,256,103,157,64,%s,1,0,1,1,0,GAPOWRUP,None,None,0,0"},
}};

std::string withTag(const Kind& k, const char* tag) { return text_format(k.lineWithTag, tag); }

struct ObjectsTest : ::testing::Test {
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
    test::RecordingShell shell;
    std::unique_ptr<Map> map;
};

} // namespace

// Every field of every line kind comes back as read when the type database
// knows none of the names: types, missions, upgrades, owners that get no
// house slot, tags that name no trigger, and text after the last field.
TEST_F(ObjectsTest, LinesComeBackAsReadWhateverTheDatabaseLacks)
{
    for (int h = 0; h < 16; ++h)
        house_getNamedOrDeclare(*map, text_format("House%d", h));
    struct Case {
        ReadLine read;
        WriteBody write;
        const char* lines;
    };
    const Case cases[] = {
        {unit_readLine, unit_write,
         "0=House0,BIKE,256,102,82,128,Sleep,None,0,-1,0,-1,0,0\r\n"
         "1=Nod Base,TDFTNK,202,137,84,64,Area Guard,01000051,7,-2,3,-4,5,6\r\n"
         "2=Seventeenth,LOCOMOTIVE,-5,0,0,-1,Move,notahex,0,-1,0,1,1,0,extra,fields\r\n"},
        {infantry_readLine, infantry_write,
         "0=House3,DOGGIE,256,130,92,2,Guard,160,092B8030,0,0,0,1,1\r\n"
         "1=Seventeenth,E3,256,82,88,2,Area Guard,160,None,9,-1,0,1,1 \r\n"},
        {aircraft_readLine, aircraft_write,
         "0=House15,ORCA,256,103,164,64,Area Guard,None,0,0,1,0\r\n"
         "1=Seventeenth,ORCA,256,103,161,64,Hunt,0ABCDEF0,3,4,5,6\r\n"},
        {structure_readLine, structure_write,
         "1000001=House0,GAPOWR,256,103,157,64,None,1,0,1,1,0,GAPOWRUP,None,None,0,0\r\n"
         "1000002=Special,CAHOSP,256,99,116,0,08F662B0,0,0,1,0,0,None,None,None,1,0\r\n"
         "1000003=Seventeenth,NAGATE_B,12,92,122,96,None,3,1,0,0,2,A,B,C,5,-7\r\n"
         "1000004=House1,GAPOWR,256,1,2,0,None,1,0,1,0,0,GAPOWRUP,None,GAPOWRUP,0,0;x\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        map_reset(*map);
        for (int h = 0; h < 16; ++h)
            house_getNamedOrDeclare(*map, text_format("House%d", h));
        readLines(*map, c.read, c.lines);
        unit_resolveTags(*map);
        infantry_resolveTags(*map);
        aircraft_resolveTags(*map);
        structure_resolveTags(*map);
        EXPECT_EQ(written(*map, c.write), c.lines);
    }
}

TEST_F(ObjectsTest, NamesTheDatabaseKnowsBecomeIndices)
{
    objectInfo_createUnits(types, 2);
    objectInfo_insertUnit(types, "Tank", 1, 1, "MTNK", 0, 0, 0, 0, 0, 1);
    objectInfo_insertUnit(types, "Harvester", 1, 1, "HARV", 0, 0, 0, 0, 0, 1);
    objectInfo_createActions(types, 2);
    objectInfo_insertAction(types, "Guard", "Guard");
    objectInfo_insertAction(types, "Area guard", "Area Guard");
    readLines(*map, unit_readLine,
              "0=GDI,HARV,256,1,2,0,Area Guard,None,0,-1,0,-1,1,1\r\n"
              "1=GDI,XXXX,256,1,2,0,Hunt,None,0,-1,0,-1,1,1");
    const Units& u = map_getUnits(*map);
    EXPECT_EQ(unit_getType(u, 0), 1);
    EXPECT_EQ(unit_getAction(u, 0), 1);
    EXPECT_EQ(unit_getKeptType(u, 0), "");
    EXPECT_EQ(unit_getKeptType(u, 1), "XXXX");
    EXPECT_EQ(unit_getKeptAction(u, 1), "Hunt");
    EXPECT_EQ(unit_getTypeShortName(types, u, 1), "XXXX");

    // Changing a field forgets its kept text; setting the value it has
    // keeps it.
    Units& w = map_getUnits(*map);
    unit_setAction(w, 1, unit_getAction(w, 1));
    unit_setType(w, 1, 0);
    EXPECT_EQ(written(*map, unit_write),
              "0=GDI,HARV,256,1,2,0,Area Guard,None,0,-1,0,-1,1,1\r\n"
              "1=GDI,MTNK,256,1,2,0,Hunt,None,0,-1,0,-1,1,1\r\n");
}

// A line that matches as far as its cell and then ends gives reset values
// for the rest of its fields, whatever the line before it held. Empty text fields (",,") still match:
// they are kept as read and the scan goes on.
TEST_F(ObjectsTest, PartialLinesGiveResetValues)
{
    struct Case {
        ReadLine read;
        WriteBody write;
        const char* full;
        const char* partial;
        const char* expected;
    };
    const Case cases[] = {
        {unit_readLine, unit_write, "0=GDI,MMCH,200,51,101,9,Guard,None,7,7,7,7,7,7", "1=GDI,MMCH,65548,5,6",
         "1=GDI,MMCH,65548,5,6,0,None,None,0,-1,0,-1,1,1\r\n"},
        {infantry_readLine, infantry_write, "0=GDI,E1,200,1,2,3,Guard,4,None,7,7,7,7,7", "1=Nod,E1,9,3,4",
         "1=Nod,E1,9,3,4,0,None,0,None,0,-1,0,1,1\r\n"},
        {aircraft_readLine, aircraft_write, "0=GDI,ORCA,200,1,2,3,Guard,None,7,7,7,7", "1=GDI,ORCA,5,6,7,8,,",
         "1=GDI,ORCA,5,6,7,8,,,0,-1,1,1\r\n"},
        {aircraft_readLine, aircraft_write, "0=GDI,ORCA,200,1,2,3,Guard,None,7,7,7,7", "1=GDI,ORCA,5,6,7,8",
         "1=GDI,ORCA,5,6,7,8,None,None,0,-1,1,1\r\n"},
        {structure_readLine, structure_write, "0=GDI,GAPOWR,200,1,2,3,None,7,7,0,2,2,X,Y,None,7,7",
         "1=GDI,GAPOWR,9,1,2,3,None,1,0",
         "1000002=GDI,GAPOWR,9,1,2,3,None,1,0,1,0,0,None,None,None,0,0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partial);
        map_reset(*map);
        c.read(*map, c.full);
        c.read(*map, c.partial);
        const std::string out = written(*map, c.write);
        const std::string second = out.substr(out.find("\r\n") + 2);
        EXPECT_EQ(second.substr(second.find('=')), std::string(c.expected).substr(std::string(c.expected).find('=')));
    }
}

// ---------------------------------------------------------------------------
// Text fields that are empty or hold a NUL byte, with a type database that
// knows every name of the lines below.

namespace {

struct ObjectsTextTest : ObjectsTest {
    void SetUp() override
    {
        ObjectsTest::SetUp();
        objectInfo_createUnits(types, 1);
        objectInfo_insertUnit(types, "Tank", 1, 1, "MTNK", 0, 0, 0, 0, 0, 1);
        objectInfo_createInfantry(types, 1);
        objectInfo_insertInfantry(types, "Rifle", 1, 1, "E1", 0, 0, 0, 0, 0, 1);
        objectInfo_createAircraft(types, 1);
        objectInfo_insertAircraft(types, "Orca", 1, 1, "ORCA", 0, 0, 0, 0, 0, 1);
        objectInfo_createBuildings(types, 1);
        objectInfo_insertBuilding(types, "Power", 2, 2, "GAPOWR", 1, 0, 0, 1);
        objectInfo_createPowerups(types, 1);
        objectInfo_insertPowerup(types, "Turbine", 1, 1, "GAPOWRUP", 0);
        objectInfo_createActions(types, 1);
        objectInfo_insertAction(types, "Guard", "Guard");
    }
};

// Each kind's line with every number away from its reset value, and the
// positions (after the key, from 0) of its text fields.
struct TextFieldLine {
    const char* name;
    ReadLine read;
    WriteBody write;
    const char* line;
    std::vector<int> textFields;
};

const TextFieldLine kTextFieldLines[] = {
    {"units", unit_readLine, unit_write, "0=GDI,MTNK,200,51,101,64,Guard,None,7,-7,7,-7,7,7", {0, 1, 6, 7}},
    {"infantry", infantry_readLine, infantry_write, "0=GDI,E1,200,51,101,4,Guard,64,None,7,-7,7,7,7", {0, 1, 6, 8}},
    {"aircraft", aircraft_readLine, aircraft_write, "0=GDI,ORCA,200,51,101,64,Guard,None,7,-7,7,7", {0, 1, 6, 7}},
    {"structures", structure_readLine, structure_write,
     "1000001=GDI,GAPOWR,200,51,101,64,None,7,1,0,2,2,GAPOWRUP,GAPOWRUP,None,7,-7", {0, 1, 6, 12, 13, 14}},
};

// `line` with the fields at `positions` (after the key) replaced by `text`.
std::string withFields(std::string_view line, const std::vector<int>& positions, const std::string& text)
{
    const std::size_t eq = line.find('=');
    std::string out(line.substr(0, eq + 1));
    const auto fields = text_splitCommas(line.substr(eq + 1));
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f > 0)
            out += ',';
        const bool replaced =
            std::find(positions.begin(), positions.end(), static_cast<int>(f)) != positions.end();
        out += replaced ? text : std::string(fields[f]);
    }
    return out;
}

} // namespace

// An empty text field is read as an empty text, kept and written back
// empty, and the fields after it are read: it once ended the scan, so the
// object came back with the database's first type and every later field at
// its reset value. Each text field alone, then all of them at once.
TEST_F(ObjectsTextTest, EmptyTextFieldsAreKeptAndTheRestOfTheLineIsRead)
{
    for (const TextFieldLine& k : kTextFieldLines) {
        std::vector<std::vector<int>> cases;
        for (int f : k.textFields)
            cases.push_back({f});
        cases.push_back(k.textFields);
        for (const auto& fields : cases) {
            const std::string line = withFields(k.line, fields, "");
            SCOPED_TRACE(std::string(k.name) + ": " + line);
            map_reset(*map);
            house_getNamedOrDeclare(*map, "GDI");
            const std::int16_t freeHouse = house_getFree(map_getHouses(*map));
            k.read(*map, line);
            // An empty owner declares no house.
            EXPECT_EQ(house_getFree(map_getHouses(*map)), freeHouse);
            EXPECT_EQ(written(*map, k.write), line + "\r\n");
        }
    }

    // The line the fuzzer found: the cell and the kept empty type survive.
    map_reset(*map);
    unit_readLine(*map, "0=GDI,,256,51,101,0,Guard,None,0,-1,0,-1,1,1");
    const Units& u = map_getUnits(*map);
    EXPECT_EQ(unit_getPos(u, 0), (Coordinate{51, 101}));
    EXPECT_NE(unit_getType(u, 0), 0);
    EXPECT_EQ(unit_getTypeShortName(types, u, 0), "");
    EXPECT_EQ(unit_getAction(u, 0), 0);
    EXPECT_EQ(unit_getUnknown2(u, 0), -1);

    // Setting a type forgets the kept empty text.
    unit_setType(map_getUnits(*map), 0, 0);
    EXPECT_EQ(written(*map, unit_write), "0=GDI,MTNK,256,51,101,0,Guard,None,0,-1,0,-1,1,1\r\n");
}

// Kept texts are written whole, whatever bytes they hold: a NUL once cut the
// name short, as the writers passed it through "%s". Owners get no house slot
// here (all slots are taken), so the owner is kept too.
TEST_F(ObjectsTextTest, KeptTextsWithNulBytesAreWrittenWhole)
{
    const std::string nul("A\0B", 3);
    for (const TextFieldLine& k : kTextFieldLines) {
        std::vector<std::vector<int>> cases;
        for (int f : k.textFields)
            cases.push_back({f});
        cases.push_back(k.textFields);
        for (const auto& fields : cases) {
            const std::string line = withFields(k.line, fields, nul);
            SCOPED_TRACE(std::string(k.name) + " fields " + std::to_string(fields.front()) + " .. " +
                         std::to_string(fields.back()));
            map_reset(*map);
            for (int h = 0; h < 16; ++h)
                house_getNamedOrDeclare(*map, text_format("House%d", h));
            k.read(*map, line);
            EXPECT_EQ(written(*map, k.write), line + "\r\n");
        }
    }

    // An owner that takes a house slot is written with the house's name,
    // whole as well.
    map_reset(*map);
    const std::string line = withFields(kTextFieldLines[2].line, {0}, nul);
    aircraft_readLine(*map, line);
    EXPECT_EQ(written(*map, aircraft_write), line + "\r\n");
}

// A base node names a building of a kept type (empty, or holding a NUL) at
// its cell: the building is listed, and its node is written back as read.
TEST_F(ObjectsTextTest, NodesOfBuildingsWithKeptTypes)
{
    for (const std::string& type : {std::string(), std::string("X\0Y", 3)}) {
        SCOPED_TRACE(type.size());
        map_reset(*map);
        house_getNamedOrDeclare(*map, "GDI");
        const std::string line = "1000001=GDI," + type + ",256,51,101,0,None,0,0,1,0,0,None,None,None,0,0";
        structure_readLine(*map, line);
        const std::string node = "000=" + type + ",51,101";
        EXPECT_TRUE(structure_readBaseNodeLine(*map, 0, "NodeCount=1"));
        EXPECT_TRUE(structure_readBaseNodeLine(*map, 0, node));
        structure_afterReadBaseNodes(*map);
        EXPECT_EQ(structure_getBase(map_getStructures(*map), 0), 1);
        std::string nodes;
        structure_writeBaseNodes(*map, 0, nodes);
        EXPECT_EQ(nodes, "NodeCount=1\r\n" + node + "\r\n");
        EXPECT_EQ(written(*map, structure_write), line + "\r\n");
    }
}

// Lines beyond the table are kept in order and written after the table's
// lines with the next numbers; lines without a decimal key are kept whole.
TEST_F(ObjectsTest, FullTablesKeepTheLinesBeyond)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        map_reset(*map);
        const std::string line = withTag(k, "None");
        const std::string value = line.substr(line.find('='));
        std::string text;
        for (int i = 0; i < k.capacity; ++i)
            text += line + "\r\n";
        text += "5" + value.substr(0, value.size() - 1) + "7\r\n";
        text += "; a comment\r\n";
        text += "9" + value + "\r\n";
        readLines(*map, k.read, text);
        EXPECT_EQ(k.getFree(*map), k.none);

        const std::string out = written(*map, k.write);
        const long last = k.firstNumber + k.capacity - 1;
        const std::string tailExpected = text_format("%ld", last) + value + "\r\n" +
                                         text_format("%ld", last + 1) + value.substr(0, value.size() - 1) + "7\r\n" +
                                         "; a comment\r\n" + text_format("%ld", last + 2) + value + "\r\n";
        ASSERT_GE(out.size(), tailExpected.size());
        EXPECT_EQ(out.substr(out.size() - tailExpected.size()), tailExpected);
    }
}

// An owner that no house declares takes a free house slot, not declared in
// [Houses]; beyond the last slot the name is kept on the object.
TEST_F(ObjectsTest, OwnersDeclareTheirHouses)
{
    readLines(*map, unit_readLine, "0=Beasties,DOGGIE,256,1,2,0,Guard,None,0,-1,0,-1,1,1");
    const Houses& h = map_getHouses(*map);
    const std::int16_t beasties = house_getNamed(h, "Beasties");
    ASSERT_LT(beasties, kHouseSlots);
    EXPECT_EQ(unit_getOwner(map_getUnits(*map), 0), beasties);
    EXPECT_EQ(unit_getKeptOwner(map_getUnits(*map), 0), "");
    EXPECT_EQ(house_isDeclared(h, beasties), 0);

    for (int i = 1; i < kHouseSlots; ++i)
        house_getNamedOrDeclare(*map, text_format("H%d", i));
    structure_readLine(*map, "0=Latecomer,GAPOWR,256,1,2,0,None,1,0,1,0,0,None,None,None,0,0");
    EXPECT_EQ(structure_getOwner(map_getStructures(*map), 0), kNoHouse);
    EXPECT_EQ(structure_getKeptOwner(map_getStructures(*map), 0), "Latecomer");
    EXPECT_EQ(house_getNamed(h, "Latecomer"), kNoHouse);
}

// Tags become trigger indices after reading, whether [Tags] and [Triggers]
// come before or after the object's section; a tag no trigger has, and one
// not spelled as an ID ("02000001" in lower case or shortened), is written
// back as read and names no trigger.
TEST_F(ObjectsTest, TagsResolveWhateverTheSectionOrder)
{
    const char* triggerLines[] = {"01000000=GDI,<none>,First,0,1,1,1,0", "01000001=GDI,<none>,Second,0,1,1,1,0"};
    const char* tagLines[] = {"02000000=0,First,01000000", "02000001=0,Second,01000001",
                              "0200000A=0,Third,01000000"};
    for (const Kind& k : kKinds) {
        for (bool objectsFirst : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (objectsFirst ? " before" : " after"));
            map_reset(*map);
            house_getNamedOrDeclare(*map, "GDI");
            const std::string lines[] = {withTag(k, "02000001"), withTag(k, "None"), withTag(k, "0BADBAD0"),
                                         withTag(k, "0200000a"), withTag(k, "2000001")};
            if (objectsFirst)
                for (const auto& l : lines)
                    k.read(*map, l);
            for (const char* l : tagLines)
                trigger_readTagsLine(*map, l);
            for (const char* l : triggerLines)
                trigger_readTriggersLine(*map, l);
            if (!objectsFirst)
                for (const auto& l : lines)
                    k.read(*map, l);
            trigger_resolveLinks(*map);
            k.resolveTags(*map);

            const Triggers& t = map_getTriggers(*map);
            EXPECT_EQ(k.getTrigger(*map, 0), trigger_getTagIDd(t, 0x02000001));
            EXPECT_NE(k.getTrigger(*map, 0), kTriggerNone);
            EXPECT_EQ(k.getTrigger(*map, 1), kTriggerNone);
            EXPECT_EQ(k.getTrigger(*map, 2), kTriggerNone);
            const std::string out = written(*map, k.write);
            EXPECT_NE(out.find(",02000001,"), std::string::npos) << out;
            EXPECT_NE(out.find(",None,"), std::string::npos) << out;
            EXPECT_NE(out.find(",0BADBAD0,"), std::string::npos) << out;
            for (int i : {3, 4})
                EXPECT_EQ(k.getTrigger(*map, i), kTriggerNone) << i;
            EXPECT_NE(out.find(",0200000a,"), std::string::npos) << out;
            EXPECT_NE(out.find(",2000001,"), std::string::npos) << out;
        }
    }
}

// When trigger 2 is deleted, references to 3 and beyond move down by one,
// references to 2 become none, the others stay.
TEST_F(ObjectsTest, TriggerDeletionReaimsReferences)
{
    using Deleted = void (*)(Map&, std::int32_t);
    const Deleted deleted[] = {unit_onTriggerDeleted, infantry_onTriggerDeleted, aircraft_onTriggerDeleted,
                               structure_onTriggerDeleted};
    for (std::size_t n = 0; n < kKinds.size(); ++n) {
        const Kind& k = kKinds[n];
        SCOPED_TRACE(k.name);
        map_reset(*map);
        const std::int32_t before[] = {0, 1, 2, 3, 4999, kTriggerNone};
        const std::int32_t after[] = {0, 1, kTriggerNone, 2, 4998, kTriggerNone};
        for (int i = 0; i < 6; ++i)
            k.setTrigger(*map, i, before[i]);
        deleted[n](*map, 2);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(k.getTrigger(*map, i), after[i]) << i;
    }
}

TEST_F(ObjectsTest, TableOperations)
{
    Units& u = map_getUnits(*map);
    EXPECT_EQ(unit_getFree(u), 0);
    unit_setHealth(u, 0, 100);
    unit_setPos(u, 1, {3, 4});
    EXPECT_EQ(unit_getFree(u), 2);
    unit_setActive(u, 0, 0);
    EXPECT_EQ(unit_getFree(u), 0);
    EXPECT_EQ(unit_getHealth(u, 0), 100);
    unit_resetSpecific(u, 0);
    EXPECT_EQ(unit_getHealth(u, 0), 256);
    EXPECT_EQ(unit_getUnknown2(u, 0), -1);
    // Outside the table: setters ignored, getters answer 0 and none.
    unit_setHealth(u, kUnitCapacity, 5);
    unit_setHealth(u, -1, 5);
    EXPECT_EQ(unit_getHealth(u, kUnitCapacity), 0);
    EXPECT_EQ(unit_getTrigger(u, -1), kTriggerNone);
    EXPECT_EQ(unit_getPos(u, kUnitNone), (Coordinate{0, 0}));
    // A slot not yet used answers its reset values.
    EXPECT_EQ(structure_getPowered(map_getStructures(*map), 77), 1);
    EXPECT_EQ(structure_getUpgrade3(map_getStructures(*map), 77), -1);

    EXPECT_EQ(written(*map, unit_write), "0=Neutral,None,256,3,4,0,None,None,0,-1,0,-1,1,1\r\n");
    map_reset(*map);
    for (const Kind& k : kKinds)
        EXPECT_EQ(written(*map, k.write), "") << k.name;
}

// ---------------------------------------------------------------------------
// Structures with a type database: upgrades and base nodes.

namespace {

// Buildings of 1x1, 2x3 (width 2, height 3) and 3x3 cells, each with three
// upgrade slots and three powerups, plus a building without upgrades.
struct ObjectsBaseTest : ObjectsTest {
    void SetUp() override
    {
        ObjectsTest::SetUp();
        objectInfo_createBuildings(types, 4);
        objectInfo_insertBuilding(types, "Small", 1, 1, "SMALL", 3, 0, 0, 1);
        objectInfo_insertBuilding(types, "Long", 2, 3, "LONG", 3, 0, 0, 1);
        objectInfo_insertBuilding(types, "Big", 3, 3, "BIG", 3, 0, 0, 1);
        objectInfo_insertBuilding(types, "Plain", 1, 1, "PLAIN", 0, 0, 0, 1);
        objectInfo_createPowerups(types, 9);
        const char* names[3] = {"SMALL", "LONG", "BIG"};
        for (int b = 0; b < 3; ++b)
            for (char c : {'A', 'B', 'C'})
                objectInfo_insertPowerup(types, "Upgrade", 1, 1, std::string(names[b]) + "_" + c, b);
        house_getNamedOrDeclare(*map, "GDI");
        house_getNamedOrDeclare(*map, "Nod");
    }

    // Writes structures and both houses' nodes, resets, reads them back.
    void saveAndLoad()
    {
        const std::string structures = written(*map, structure_write);
        std::string nodes[2];
        for (int h = 0; h < 2; ++h)
            structure_writeBaseNodes(*map, h, nodes[h]);
        map_reset(*map);
        house_getNamedOrDeclare(*map, "GDI");
        house_getNamedOrDeclare(*map, "Nod");
        readLines(*map, structure_readLine, structures);
        for (int h = 0; h < 2; ++h)
            readNodes(h, nodes[h]);
        structure_afterReadBaseNodes(*map);
    }
    void readNodes(int house, std::string_view text)
    {
        while (!text.empty()) {
            const auto end = text.find("\r\n");
            EXPECT_TRUE(structure_readBaseNodeLine(*map, house, text.substr(0, end))) << text.substr(0, end);
            if (end == std::string_view::npos)
                break;
            text.remove_prefix(end + 2);
        }
    }
    std::string nodesOf(int house)
    {
        std::string out;
        structure_writeBaseNodes(*map, house, out);
        return out;
    }
    Structures& table() { return map_getStructures(*map); }
};

} // namespace

TEST_F(ObjectsBaseTest, UpgradesOnTheStructureLine)
{
    readLines(*map, structure_readLine,
              "1=GDI,BIG,256,5,5,0,None,0,0,1,2,0,BIG_C,BIG_A,None,0,0\r\n"
              "2=GDI,BIG,256,9,9,0,None,0,0,1,0,0,SMALL_A,BIG_B,None,0,0\r\n"
              "3=GDI,PLAIN,256,1,1,0,None,0,0,1,1,0,BIG_A,None,None,0,0");
    const Structures& r = table();
    EXPECT_EQ(structure_getUpgrade1(r, 0), 2);
    EXPECT_EQ(structure_getUpgrade2(r, 0), 0);
    EXPECT_EQ(structure_getUpgrade3(r, 0), -1);
    // An upgrade of another building, and one beyond the type's slots, are
    // kept by name; the count as read stays with them.
    EXPECT_EQ(structure_getUpgrade1(r, 1), -1);
    EXPECT_EQ(structure_getKeptUpgrade(r, 1, 1), "SMALL_A");
    EXPECT_EQ(structure_getKeptUpgrade(r, 2, 1), "BIG_A");
    EXPECT_EQ(written(*map, structure_write),
              "1000001=GDI,BIG,256,5,5,0,None,0,0,1,2,0,BIG_C,BIG_A,None,0,0\r\n"
              "1000002=GDI,BIG,256,9,9,0,None,0,0,1,0,0,SMALL_A,BIG_B,None,0,0\r\n"
              "1000003=GDI,PLAIN,256,1,1,0,None,0,0,1,1,0,BIG_A,None,None,0,0\r\n");

    // Changing an upgrade computes the count from the slots.
    structure_setType(table(), 3, 2);
    structure_setUpgrade1(table(), 3, 1);
    structure_setUpgrade3(table(), 1, 0);
    structure_setUpgrade1(table(), 0, -1);
    structure_setUpgrade2(table(), 0, -1);
    const std::string out = written(*map, structure_write);
    EXPECT_NE(out.find("1000001=GDI,BIG,256,5,5,0,None,0,0,1,0,0,None,None,None,0,0\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("1000002=GDI,BIG,256,9,9,0,None,0,0,1,3,0,SMALL_A,BIG_B,BIG_A,0,0\r\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("1000004=GDI,BIG,256,0,0,0,None,0,0,1,1,0,BIG_B,None,None,0,0\r\n"), std::string::npos)
        << out;
}

TEST_F(ObjectsBaseTest, BuildingNodesMarkPlacedBuildingsOrBecomeBuildings)
{
    readLines(*map, structure_readLine, "7=GDI,SMALL,200,10,20,0,None,0,0,1,0,0,None,None,None,0,0");
    readNodes(0, "NodeCount=2\r\n000=SMALL,10,20\r\n001=BIG,30,40");
    EXPECT_FALSE(structure_readBaseNodeLine(*map, 0, "Credits=5"));
    EXPECT_FALSE(structure_readBaseNodeLine(*map, 0, "1000=SMALL,1,1"));
    EXPECT_FALSE(structure_readBaseNodeLine(*map, kHouseSlots, "000=SMALL,1,1"));
    structure_afterReadBaseNodes(*map);

    EXPECT_EQ(structure_getBase(table(), 0), 1);
    EXPECT_EQ(structure_getBase(table(), 1), 2);
    EXPECT_EQ(structure_getType(table(), 1), 2);
    EXPECT_EQ(structure_getPos(table(), 1), (Coordinate{30, 40}));
    EXPECT_EQ(structure_getHealth(table(), 1), 256);
    EXPECT_EQ(written(*map, structure_write),
              "1000001=GDI,SMALL,200,10,20,0,None,0,0,1,0,0,None,None,None,0,0\r\n");
    EXPECT_EQ(nodesOf(0), "NodeCount=2\r\n000=SMALL,10,20\r\n001=BIG,30,40\r\n");
    EXPECT_EQ(nodesOf(1), "NodeCount=0\r\n");

    saveAndLoad();
    EXPECT_EQ(structure_getBase(table(), 0), 1);
    EXPECT_EQ(structure_getBase(table(), 1), 2);
    EXPECT_EQ(nodesOf(0), "NodeCount=2\r\n000=SMALL,10,20\r\n001=BIG,30,40\r\n");
}

// The house's list keeps the order read (the order the house builds in),
// not the order of the slots; nodes the editing layer adds go last.
TEST_F(ObjectsBaseTest, NodeOrderIsKept)
{
    readLines(*map, structure_readLine,
              "1=GDI,SMALL,256,1,1,0,None,0,0,1,0,0,None,None,None,0,0\r\n"
              "2=GDI,BIG,256,5,5,0,None,0,0,1,0,0,None,None,None,0,0\r\n"
              "3=GDI,LONG,256,9,9,0,None,0,0,1,0,0,None,None,None,0,0");
    readNodes(0, "NodeCount=4\r\n000=BIG,5,5\r\n001=LONG,20,20\r\n002=BIG_B,5,5\r\n003=SMALL,1,1");
    structure_afterReadBaseNodes(*map);
    const char* expected = "NodeCount=4\r\n000=BIG,5,5\r\n001=LONG,20,20\r\n002=BIG_B,5,5\r\n003=SMALL,1,1\r\n";
    EXPECT_EQ(nodesOf(0), expected);
    saveAndLoad();
    EXPECT_EQ(nodesOf(0), expected);

    structure_setBase(table(), 2, 1);
    EXPECT_EQ(nodesOf(0), std::string(expected).replace(0, 11, "NodeCount=5") + "004=LONG,9,9\r\n");
}

// An upgrade on the line of a listed building that no node names gets no
// node of its own until the user changes it.
TEST_F(ObjectsBaseTest, UpgradesWithoutNodesGetNone)
{
    readLines(*map, structure_readLine, "1=GDI,BIG,256,5,5,0,None,0,0,1,2,0,BIG_A,BIG_B,None,0,0");
    readNodes(0, "NodeCount=2\r\n000=BIG,5,5\r\n001=BIG_B,6,5");
    structure_afterReadBaseNodes(*map);
    EXPECT_EQ(nodesOf(0), "NodeCount=2\r\n000=BIG,5,5\r\n001=BIG_B,6,5\r\n");
    structure_setUpgrade1(table(), 0, 2);
    EXPECT_EQ(nodesOf(0), "NodeCount=3\r\n000=BIG,5,5\r\n001=BIG_C,5,5\r\n002=BIG_B,6,5\r\n");
}

// Node lines that no building takes are written back in their place: an
// upgrade that fits no listed building, a name the database lacks, a line
// that does not parse; numbers beyond NodeCount stay beyond it. A name the
// database lacks marks a building of that kept type at its cell.
TEST_F(ObjectsBaseTest, NodesNoBuildingTakesAreKept)
{
    readLines(*map, structure_readLine, "1=GDI,GAPOWR,256,3,3,0,None,0,0,1,0,0,None,None,None,0,0");
    readNodes(0,
              "NodeCount=5\r\n000=BIG_A,50,50\r\n001=GAPOWR,3,3\r\n002=GACNST,8,8\r\n003=odd\r\n004=SMALL,1,1\r\n"
              "005=SMALL,2,2\r\n");
    structure_afterReadBaseNodes(*map);
    EXPECT_EQ(structure_getBase(table(), 0), 1);
    EXPECT_EQ(structure_getBase(table(), 1), 2);
    EXPECT_FALSE(structure_isActive(table(), 2));
    const char* expected =
        "NodeCount=5\r\n000=BIG_A,50,50\r\n001=GAPOWR,3,3\r\n002=GACNST,8,8\r\n003=odd\r\n004=SMALL,1,1\r\n"
        "005=SMALL,2,2\r\n";
    EXPECT_EQ(nodesOf(0), expected);
    EXPECT_TRUE(structure_houseHasBaseNodes(*map, 0));
    EXPECT_FALSE(structure_houseHasBaseNodes(*map, 1));
    saveAndLoad();
    EXPECT_EQ(nodesOf(0), expected);
}

// Every house slot reads its base nodes, the last one too: a file with all
// slots taken and nodes under the first, a middle and the last house's
// section gets a listed building for each, and a save writes them back
// under the same sections, where they were read.
TEST_F(ObjectsBaseTest, BaseNodesOfEveryHouseSlotAreRead)
{
    std::string text = "[Houses]\r\n";
    for (int h = 0; h < kHouseSlots; ++h)
        text += text_format("%d=H%02d\r\n", h, h);
    const int withNodes[] = {0, kHouseSlots / 2, kHouseSlots - 1};
    for (const int h : withNodes)
        text += text_format("\r\n[H%02d]\r\nNodeCount=1\r\n000=SMALL,%d,20\r\nIQ=1\r\n", h, 10 + h);
    text += "\r\n";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as read" : "after a save");
        MPR_readMapText(*map, text);
        for (const int h : withNodes) {
            SCOPED_TRACE(h);
            ASSERT_EQ(house_getNamed(map_getHouses(*map), text_format("H%02d", h)), h);
            EXPECT_TRUE(structure_houseHasBaseNodes(*map, h));
            EXPECT_EQ(nodesOf(h), text_format("NodeCount=1\r\n000=SMALL,%d,20\r\n", 10 + h));
            int listed = 0;
            for (int i = 0; i < kStructureCapacity; ++i)
                if (structure_isActive(table(), i) && structure_getOwner(table(), i) == h) {
                    ++listed;
                    EXPECT_EQ(structure_getBase(table(), i), 2);
                    EXPECT_EQ(structure_getPos(table(), i), (Coordinate{10 + h, 20}));
                }
            EXPECT_EQ(listed, 1);
        }
        text = MPR_writeMapText(*map);
        for (const int h : withNodes)
            EXPECT_NE(text.find(text_format("[H%02d]\r\n", h)), std::string::npos);
        const auto last = text.find(text_format("[H%02d]\r\n", kHouseSlots - 1));
        EXPECT_NE(text.find(text_format("NodeCount=1\r\n000=SMALL,%d,20\r\nIQ=1\r\n", 10 + kHouseSlots - 1), last),
                  std::string::npos)
            << "in the place they were read: " << text.substr(last, 400);
    }
}

// Every valid upgrade of a listed building, in any slot, survives a save
// and a load. A building only listed (base 2) carries its upgrades in the
// nodes alone; footprints of three cells or more name the slot by the
// node's cell, smaller ones by order, which closes a gap before a used slot.
TEST_F(ObjectsBaseTest, UpgradesInEverySlotSurvive)
{
    struct Case {
        std::int16_t type;
        std::array<std::int16_t, 3> upgrades;
        std::array<std::int16_t, 3> listedOnly; // after a load when base 2
    };
    const Case cases[] = {
        {0, {0, 1, 2}, {0, 1, 2}},    {0, {2, -1, -1}, {2, -1, -1}}, {0, {-1, 1, -1}, {1, -1, -1}},
        {0, {-1, -1, 2}, {2, -1, -1}}, {0, {1, 1, 1}, {1, 1, 1}},    {1, {0, 1, 2}, {0, 1, 2}},
        {1, {-1, 2, -1}, {-1, 2, -1}}, {1, {-1, -1, 0}, {-1, -1, 0}}, {1, {2, -1, 2}, {2, -1, 2}},
        {2, {0, 1, 2}, {0, 1, 2}},    {2, {-1, -1, 1}, {-1, -1, 1}}, {2, {-1, 0, -1}, {-1, 0, -1}},
        {2, {2, 2, -1}, {2, 2, -1}},
    };
    for (const Case& c : cases) {
        for (std::int8_t base : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " base " << int(base) << " upgrades "
                                            << c.upgrades[0] << c.upgrades[1] << c.upgrades[2]);
            map_reset(*map);
            house_getNamedOrDeclare(*map, "GDI");
            house_getNamedOrDeclare(*map, "Nod");
            // A building of the same kind nearby, listed too, takes nothing.
            for (int i : {0, 1}) {
                Structures& r = table();
                structure_setOwner(r, i, 1);
                structure_setType(r, i, c.type);
                structure_setPos(r, i, {20 + 3 * i, 30});
                structure_setBase(r, i, i == 0 ? base : 1);
            }
            structure_setUpgrade1(table(), 0, c.upgrades[0]);
            structure_setUpgrade2(table(), 0, c.upgrades[1]);
            structure_setUpgrade3(table(), 0, c.upgrades[2]);
            const std::string before = nodesOf(1);
            saveAndLoad();
            const auto& expected = base == 1 ? c.upgrades : c.listedOnly;
            int i = 0;
            while (i < kStructureCapacity && !(structure_getPos(table(), i) == Coordinate{20, 30}))
                ++i;
            ASSERT_LT(i, kStructureCapacity);
            EXPECT_EQ(structure_getBase(table(), i), base);
            EXPECT_EQ(structure_getUpgrade1(table(), i), expected[0]);
            EXPECT_EQ(structure_getUpgrade2(table(), i), expected[1]);
            EXPECT_EQ(structure_getUpgrade3(table(), i), expected[2]);
            const int other = i == 0 ? 1 : 0;
            EXPECT_EQ(structure_getUpgrade1(table(), other), -1);
            if (expected == c.upgrades) {
                EXPECT_EQ(nodesOf(1), before);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Real files: every object line of the corpus comes back as read (keys are
// renumbered), with none of the type names in the database.

namespace {

using quib::test::readFile;

// Body lines of section [name], without line ends.
std::vector<std::string> sectionLines(const std::string& file, const std::string& name)
{
    std::vector<std::string> lines;
    std::istringstream in(file);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (inside && line.empty())
            break;
        if (inside)
            lines.push_back(line);
        if (line == "[" + name + "]")
            inside = true;
    }
    return lines;
}

std::vector<std::string> values(std::string_view text)
{
    std::vector<std::string> out;
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        const auto line = text.substr(0, end);
        out.emplace_back(line.substr(line.find('=') + 1));
        text.remove_prefix(end + 2);
    }
    return out;
}

} // namespace

TEST_F(ObjectsTest, CorpusObjectLinesComeBackAsRead)
{
    struct Section {
        const char* name;
        ReadLine read;
        WriteBody write;
    };
    const Section sections[] = {{"Units", unit_readLine, unit_write},
                                {"Infantry", infantry_readLine, infantry_write},
                                {"Aircraft", aircraft_readLine, aircraft_write},
                                {"Structures", structure_readLine, structure_write}};
    for (const char* file : {"ti_n5.map", "mis_gdi5c.map", "fs_cityscap.map", "ts_tunnel.map"}) {
        const std::string text = readFile(std::string(QUIB_CORPUS_DIR) + "/" + file);
        ASSERT_FALSE(text.empty()) << file;
        map_reset(*map);
        for (const auto& l : sectionLines(text, "Houses"))
            house_readHousesLine(*map, l);
        for (const Section& s : sections)
            for (const auto& l : sectionLines(text, s.name))
                s.read(*map, l);
        for (const auto& l : sectionLines(text, "Tags"))
            trigger_readTagsLine(*map, l);
        for (const auto& l : sectionLines(text, "Triggers"))
            trigger_readTriggersLine(*map, l);
        unit_resolveTags(*map);
        infantry_resolveTags(*map);
        aircraft_resolveTags(*map);
        structure_resolveTags(*map);
        for (const Section& s : sections) {
            SCOPED_TRACE(std::string(file) + " " + s.name);
            std::vector<std::string> expected;
            for (const auto& l : sectionLines(text, s.name))
                expected.push_back(l.substr(l.find('=') + 1));
            EXPECT_EQ(values(written(*map, s.write)), expected);
        }
    }
}

// ---------------------------------------------------------------------------
// Number fields that their number would not write back as read, and lines
// that do not match their pattern as far as the object's cell.

namespace {

struct LineCase {
    ReadLine read;
    WriteBody write;
    const char* line;
    const char* saved;
};

std::string savedLines(Map& map, const LineCase& c)
{
    map_reset(map);
    readLines(map, c.read, c.line);
    return written(map, c.write);
}

} // namespace

// Words, empty fields and other spellings in number fields come back as
// read, and the fields after them are read too: a word once ended the scan,
// and it and every later field came back as "0" or its reset value.
TEST_F(ObjectsTextTest, NumberFieldsComeBackAsRead)
{
    const LineCase cases[] = {
        {unit_readLine, unit_write, "0=GDI,MTNK,256,51,101,None,Guard,None,0,,x,-1,1,1",
         "0=GDI,MTNK,256,51,101,None,Guard,None,0,,x,-1,1,1\r\n"},
        {unit_readLine, unit_write, "0=GDI,MTNK,+256, 51,0101,64,Guard,None,70000,-1,0,-1,1,1x",
         "0=GDI,MTNK,+256, 51,0101,64,Guard,None,70000,-1,0,-1,1,1x\r\n"},
        {infantry_readLine, infantry_write, "0=GDI,E1,256,51,101,None,Guard,,None,0,-1,0,1,one",
         "0=GDI,E1,256,51,101,None,Guard,,None,0,-1,0,1,one\r\n"},
        {aircraft_readLine, aircraft_write, "0=GDI,ORCA,256,51,101,x,Guard,None,,0,1,None",
         "0=GDI,ORCA,256,51,101,x,Guard,None,,0,1,None\r\n"},
        {structure_readLine, structure_write, "1000001=GDI,GAPOWR,256,51,101,0,None,0,None,1,None,0,None,None,None,0,0",
         "1000001=GDI,GAPOWR,256,51,101,0,None,0,None,1,None,0,None,None,None,0,0\r\n"},
        {structure_readLine, structure_write, "1000001=GDI,GAPOWR,256,51,101,0,None,0,0,1,,x,GAPOWRUP,None,None,,y",
         "1000001=GDI,GAPOWR,256,51,101,0,None,0,0,1,,x,GAPOWRUP,None,None,,y\r\n"},
        // Lines that match as far as their cell and end there still get the
        // reset values of the fields they lack.
        {unit_readLine, unit_write, "0=GDI,MTNK,256,51,101", "0=GDI,MTNK,256,51,101,0,Guard,None,0,-1,0,-1,1,1\r\n"},
        {unit_readLine, unit_write, "0=GDI,MTNK,256,51,101x", "0=GDI,MTNK,256,51,101x,0,Guard,None,0,-1,0,-1,1,1\r\n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(savedLines(*map, c), c.saved);
    }
}

// Changing a field whose text was kept writes the new value; setting the
// value it has keeps the text; moving forgets the texts of x and y.
TEST_F(ObjectsTextTest, ChangedNumberFieldsWriteTheirNewValue)
{
    unit_readLine(*map, "0=GDI,MTNK,+256, 51,0101,None,Guard,None,0,,x,-1,1,1");
    Units& u = map_getUnits(*map);
    EXPECT_EQ(unit_getHealth(u, 0), 256);
    EXPECT_EQ(unit_getPos(u, 0), (Coordinate{51, 101}));
    EXPECT_EQ(unit_getRotation(u, 0), 0);
    EXPECT_EQ(unit_getUnknown2(u, 0), -1);
    unit_setRotation(u, 0, 0);
    unit_setHealth(u, 0, 256);
    unit_setUnknown2(u, 0, 5);
    unit_setUnknown3(u, 0, 0);
    unit_setPos(u, 0, Coordinate{51, 7});
    EXPECT_EQ(written(*map, unit_write), "0=GDI,MTNK,+256, 51,7,None,Guard,None,0,5,x,-1,1,1\r\n");
    unit_setRotation(u, 0, 64);
    unit_setHealth(u, 0, 200);
    unit_setPos(u, 0, Coordinate{52, 7});
    EXPECT_EQ(written(*map, unit_write), "0=GDI,MTNK,200,52,7,64,Guard,None,0,5,x,-1,1,1\r\n");

    structure_readLine(*map, "1000001=GDI,GAPOWR,256,51,101,0,None,0,None,1,None,0,None,None,None,0,0");
    Structures& s = map_getStructures(*map);
    structure_setRepair(s, 0, 1);
    structure_setUpgrade1(s, 0, 0);
    EXPECT_EQ(written(*map, structure_write),
              "1000001=GDI,GAPOWR,256,51,101,0,None,0,1,1,1,0,GAPOWRUP,None,None,0,0\r\n");
}

// The health, third in every object line, keeps its text as read while it
// is set to the value it has, in every table.
TEST_F(ObjectsTextTest, HealthKeepsItsTextUntilChanged)
{
    struct HealthCase {
        ReadLine read;
        WriteBody write;
        std::function<void(Map&, std::int16_t)> setHealth;
        const char* line;
        const char* changed; // saved after the health is set to 200
    };
    const HealthCase cases[] = {
        {unit_readLine, unit_write, [](Map& m, std::int16_t v) { unit_setHealth(map_getUnits(m), 0, v); },
         "0=GDI,MTNK,+256,51,101,0,Guard,None,0,-1,0,-1,1,1", "0=GDI,MTNK,200,51,101,0,Guard,None,0,-1,0,-1,1,1\r\n"},
        {infantry_readLine, infantry_write, [](Map& m, std::int16_t v) { infantry_setHealth(map_getInfantry(m), 0, v); },
         "0=GDI,E1,+256,51,101,4,Guard,0,None,0,-1,0,0,1", "0=GDI,E1,200,51,101,4,Guard,0,None,0,-1,0,0,1\r\n"},
        {aircraft_readLine, aircraft_write, [](Map& m, std::int16_t v) { aircraft_setHealth(map_getAircrafts(m), 0, v); },
         "0=GDI,ORCA,+256,51,101,64,Guard,None,0,0,1,0", "0=GDI,ORCA,200,51,101,64,Guard,None,0,0,1,0\r\n"},
        {structure_readLine, structure_write,
         [](Map& m, std::int16_t v) { structure_setHealth(map_getStructures(m), 0, v); },
         "1000001=GDI,GAPOWR,+256,51,101,0,None,0,None,1,None,0,None,None,None,0,0",
         "1000001=GDI,GAPOWR,200,51,101,0,None,0,None,1,None,0,None,None,None,0,0\r\n"},
    };
    for (const HealthCase& c : cases) {
        SCOPED_TRACE(c.line);
        map_reset(*map);
        readLines(*map, c.read, c.line);
        c.setHealth(*map, 256);
        EXPECT_EQ(written(*map, c.write), std::string(c.line) + "\r\n");
        c.setHealth(*map, 200);
        EXPECT_EQ(written(*map, c.write), c.changed);
    }
}

// A line that does not match its pattern as far as its cell makes no object
// (it once became one of the database's first type at cell 0,0): it is kept
// as read, in its place among the other lines, under the running number of
// that place, and the check lists it.
TEST_F(ObjectsTextTest, LinesNotMatchingAsFarAsTheirCellAreKeptInPlace)
{
    const LineCase cases[] = {
        {infantry_readLine, infantry_write, "5=x", "0=x\r\n"},
        {unit_readLine, unit_write,
         "0=GDI,MTNK,256,1,2,0,Guard,None,0,-1,0,-1,1,1\r\n1=GDI,MTNK,256,x,2\r\n2=GDI\r\n"
         "3=GDI,MTNK,256,3,4,0,Guard,None,0,-1,0,-1,1,1",
         "0=GDI,MTNK,256,1,2,0,Guard,None,0,-1,0,-1,1,1\r\n1=GDI,MTNK,256,x,2\r\n2=GDI\r\n"
         "3=GDI,MTNK,256,3,4,0,Guard,None,0,-1,0,-1,1,1\r\n"},
        {unit_readLine, unit_write, "0=GDI,MTNK,25x,1,2\r\n1=GDI,MTNK,256,1x,2\r\n2=GDI,MTNK,256,1,",
         "0=GDI,MTNK,25x,1,2\r\n1=GDI,MTNK,256,1x,2\r\n2=GDI,MTNK,256,1,\r\n"},
        {aircraft_readLine, aircraft_write, "0=GDI,ORCA,,1,2,0,Guard,None,0,-1,1,1", "0=GDI,ORCA,,1,2,0,Guard,None,0,-1,1,1\r\n"},
        {structure_readLine, structure_write, "1000001=GDI,GAPOWR,None,1,2\r\n1000002=GDI,GAPOWR,256,1,2",
         "1000001=GDI,GAPOWR,None,1,2\r\n1000002=GDI,GAPOWR,256,1,2,0,None,0,0,1,0,0,None,None,None,0,0\r\n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(savedLines(*map, c), c.saved);
    }

    // No object and no house for a line kept: "5=x" in [Infantry].
    map_reset(*map);
    const std::int16_t freeHouse = house_getFree(map_getHouses(*map));
    infantry_readLine(*map, "5=x");
    infantry_readLine(*map, "6=Nod,E1,256,x,3");
    EXPECT_EQ(infantry_getFree(map_getInfantry(*map)), 0);
    EXPECT_EQ(house_getFree(map_getHouses(*map)), freeHouse);

    // Records placed later are numbered around the kept lines.
    map_reset(*map);
    readLines(*map, unit_readLine, "0=GDI,MTNK,256,1,2\r\n1=Q");
    unit_setPos(map_getUnits(*map), unit_getFree(map_getUnits(*map)), Coordinate{3, 4});
    EXPECT_EQ(written(*map, unit_write), "0=GDI,MTNK,256,1,2,0,Guard,None,0,-1,0,-1,1,1\r\n1=Q\r\n"
                                         "2=GDI,MTNK,256,3,4,0,Guard,None,0,-1,0,-1,1,1\r\n");
}
