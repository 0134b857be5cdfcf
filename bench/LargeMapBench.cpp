// Reading and writing a large scenario: 10,000 terrain objects, 2,000
// structures, 1,000 units and 1,000 infantry, 2,000 cell tags, 100 tunnels
// of 100 steps, 700 waypoints, 1,000 triggers with 8 events and 8 actions,
// 500 team types, script types and task forces of 20 lines each. The
// argument scales every table (2: twice as many of each), so that the two
// figures show whether the time grows in proportion. At twice the size the
// waypoints (702) and terrain objects (16,384) go beyond their tables; the
// lines beyond are read and written back as kept lines.
#include "BenchSupport.h"
#include "core/Text.h"
#include "document/Map.h"
#include "document/Unit.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace quib;

namespace {

// No messages.
// A small type database with the names the scenario uses.
void loadTypes(TypeDatabase& types)
{
    // Each create call is given the number of entries inserted after it, here four buildings, so
    // an added insert needs its count raised too. The quoted Q names are the ones buildScenario
    // writes into its object sections and task forces, and a name changed in one place must be
    // changed in the other.
    objectInfo_createBuildings(types, 4);
    objectInfo_insertBuilding(types, "Reactor", 2, 2, "QGREACT", 0, 96, 84, 1);
    objectInfo_insertBuilding(types, "Barracks", 2, 2, "QGBARR", 0, 96, 76, 1);
    objectInfo_insertBuilding(types, "Silo", 1, 1, "QGSILO", 0, 48, 48, 1);
    objectInfo_insertBuilding(types, "Wall", 1, 1, "QGWALL", 0, 48, 48, 1);
    objectInfo_createUnits(types, 2);
    objectInfo_insertUnit(types, "Tank", 1, 1, "QUTANK", 0, 48, 40, 24, 28, 1);
    objectInfo_insertUnit(types, "Buggy", 1, 1, "QUBUGY", 0, 48, 36, 24, 24, 1);
    objectInfo_createInfantry(types, 2);
    objectInfo_insertInfantry(types, "Rifleman", 1, 1, "QIRIFL", 0, 32, 40, 16, 33, 1);
    objectInfo_insertInfantry(types, "Medic", 1, 1, "QIMEDC", 0, 32, 40, 16, 33, 1);
    objectInfo_createAircraft(types, 1);
    objectInfo_insertAircraft(types, "Copter", 1, 1, "QATRAN", 0, 64, 60, 32, 48, 1);
    objectInfo_createTerrain(types, 4);
    for (const char* name : {"QTOAK1", "QTOAK2", "QTPINE1", "QTPINE2"})
        objectInfo_insertTerrain(types, name, 1, 1, name, 0, 48, 68, 24, 56);
    objectInfo_createActions(types, 2);
    objectInfo_insertAction(types, "Guard", "Guard");
    objectInfo_insertAction(types, "Hunt", "Hunt");
    // The first number after each name is the code the scenario uses: buildScenario writes actions
    // 4, 12 and 11, and event 13 below.
    objectInfo_createTriggerActions(types, 4);
    objectInfo_insertTriggerAction(types, "No action", 0, 0, {"", "", "", "", "", "", ""});
    objectInfo_insertTriggerAction(types, "Create team", 4, 2, {"", "Team type", "", "", "", "", ""});
    objectInfo_insertTriggerAction(types, "Destroy trigger", 12, 0, {"", "Trigger", "", "", "", "", ""});
    objectInfo_insertTriggerAction(types, "Show message", 11, 0, {"", "Text", "", "", "", "", ""});
    objectInfo_createTriggerEvents(types, 1);
    objectInfo_insertTriggerEvent(types, "Time elapsed", 13, 0, "", "Seconds");
}

// Eight upper-case hex digits, zero-padded: id(kTagIDs, 10) gives "0300000A".
std::string id(unsigned base, int i) { return text_format("%.8X", base + static_cast<unsigned>(i)); }

// Cells of a 300 x 300 map, row by row from well inside its top corner.
std::string cellXY(int i) { return text_format("%d,%d", 200 + i % 200, 150 + i / 200); }
// The same cell as cellXY(i), packed as y * 1000 + x. For i = 450 both give x = 250 and y = 152,
// so "250,152" and 152250. x stays below 400, so it never carries into the thousands.
long cellNumber(int i) { return static_cast<long>(150 + i / 200) * 1000 + 200 + i % 200; }

// The bases lie at least 0x01000000 apart, so the ids of two tables cannot meet at these table
// sizes.
constexpr unsigned kTriggerIDs = 0x01000000, kTagIDs = 0x03000000, kTeamIDs = 0x05000000,
                   kScriptIDs = 0x06000000, kForceIDs = 0x07000000;

// Appends the scenario section by section, with nothing random, so a scale always gives the same
// text. References are built from the same id function and bases as the entries they name, and an
// index that could run past its target table is wrapped with a modulo. Cell tags and objects lead
// to tags, tags to triggers, triggers to team types, and those to a script and a task force.
std::string buildScenario(int scale)
{
    const int terrain = 10000 * scale, structures = 2000 * scale, units = 1000 * scale, infantry = 1000 * scale,
              celltags = 2000 * scale, tubes = 100 * scale, waypoints = 700 * scale, triggers = 1000 * scale,
              teams = 500 * scale;
    std::string s;
    // One large reservation up front keeps the many small appends from reallocating and copying
    // the text again and again.
    s.reserve(static_cast<std::size_t>(scale) * 6'000'000);
    s += "[Basic]\nName=Large map\n\n[Houses]\n0=GDI\n1=Nod\n\n";
    for (const char* house : {"GDI", "Nod"})
        s += text_format("[%s]\nCredits=100\nEdge=North\nIQ=0\nSide=GDI\nColor=Gold\nAllies=%s\n\n", house, house);
    s += "[Map]\nTheater=TEMPERATE\nSize=0,0,300,300\nLocalSize=2,4,296,290\n\n";

    s += "[Waypoints]\n";
    for (int i = 0; i < waypoints; ++i)
        s += text_format("%d=%ld\n", i, cellNumber(i));
    s += "\n[CellTags]\n";
    // There are twice as many cell tags as triggers, so each tag is used on two cells: at scale 1,
    // entries 0 and 1000 both name tag 0.
    for (int i = 0; i < celltags; ++i)
        s += text_format("%ld=%s\n", cellNumber(i), id(kTagIDs, i % triggers).c_str());
    s += "\n[Terrain]\n";
    static const char* const kTrees[] = {"QTOAK1", "QTOAK2", "QTPINE1", "QTPINE2"};
    for (int i = 0; i < terrain; ++i)
        s += text_format("%ld=%s\n", cellNumber(i), kTrees[i % 4]);
    s += "\n[Units]\n";
    // Every fourth unit carries a tag, the others "None". As those indices are even, the tagged
    // units are all GDI tanks. The c_str() pointers come from temporaries that live until the
    // whole statement ends, so they must stay inside this one expression.
    for (int i = 0; i < units; ++i)
        s += text_format("%d=%s,%s,256,%s,64,Guard,%s,0,-1,0,-1,1,1\n", i, i % 2 ? "Nod" : "GDI",
                         i % 2 ? "QUBUGY" : "QUTANK", cellXY(i).c_str(),
                         i % 4 ? "None" : id(kTagIDs, i % triggers).c_str());
    s += "\n[Infantry]\n";
    // Infantry i stands on the same cell as unit i; the number after the cell runs from 0 to 4.
    for (int i = 0; i < infantry; ++i)
        s += text_format("%d=%s,%s,256,%s,%d,Hunt,0,%s,0,-1,0,1,1\n", i, i % 2 ? "Nod" : "GDI",
                         i % 2 ? "QIMEDC" : "QIRIFL", cellXY(i).c_str(), i % 5,
                         i % 4 ? "None" : id(kTagIDs, i % triggers).c_str());
    s += "\n[Structures]\n";
    static const char* const kBuildings[] = {"QGREACT", "QGBARR", "QGSILO", "QGWALL"};
    // Structures take every third cell: number 67 uses cell index 201, which is "201,151".
    for (int i = 0; i < structures; ++i)
        s += text_format("%d=%s,%s,256,%s,0,%s,0,1,1,0,0,None,None,None,0,0\n", 1000001 + i, i % 2 ? "Nod" : "GDI",
                         kBuildings[i % 4], cellXY(i * 3).c_str(), i % 4 ? "None" : id(kTagIDs, i % triggers).c_str());
    s += "\n[Tubes]\n";
    for (int i = 0; i < tubes; ++i) {
        // The second cell is the one after the first in cellXY's order, whatever the steps that
        // follow.
        s += text_format("%d=%s,2,%s", i, cellXY(i * 7).c_str(), cellXY(i * 7 + 1).c_str());
        // Each tunnel starts its cycle of 0 to 7 one further on: tunnel 3 begins 3,4,5,6,7,0.
        for (int k = 0; k < 100; ++k)
            s += text_format(",%d", (i + k) % 8);
        s += "\n";
    }

    // The list names the ids first, then each id gets a section of its own; both loops must form
    // the id alike. Task forces and team types follow the same pattern.
    s += "\n[ScriptTypes]\n";
    for (int i = 0; i < teams; ++i)
        s += text_format("%d=%s\n", i, id(kScriptIDs, i).c_str());
    for (int i = 0; i < teams; ++i) {
        s += text_format("\n[%s]\nName=Script %d\n", id(kScriptIDs, i).c_str(), i);
        for (int k = 0; k < 20; ++k)
            s += text_format("%d=%d,%d\n", k, k % 12, k * 3);
    }
    s += "\n[TaskForces]\n";
    for (int i = 0; i < teams; ++i)
        s += text_format("%d=%s\n", i, id(kForceIDs, i).c_str());
    static const char* const kMembers[] = {"QUTANK", "QUBUGY", "QIRIFL", "QIMEDC", "QATRAN"};
    for (int i = 0; i < teams; ++i) {
        s += text_format("\n[%s]\nName=Force %d\n", id(kForceIDs, i).c_str(), i);
        // Counts cycle through 1 to 3 and members through the five names: k = 7 gives
        // "7=2,QIRIFL".
        for (int k = 0; k < 20; ++k)
            s += text_format("%d=%d,%s\n", k, 1 + k % 3, kMembers[k % 5]);
        s += "Group=-1\n";
    }
    s += "\n[TeamTypes]\n";
    for (int i = 0; i < teams; ++i)
        s += text_format("%d=%s\n", i, id(kTeamIDs, i).c_str());
    for (int i = 0; i < teams; ++i) {
        // Team i uses script i and task force i, which exist because all three tables have the
        // same length. The waypoint is a single letter from A to Z, starting over after 26 teams,
        // so team 27 gets B.
        s += text_format("\n[%s]\nName=Team %d\nVeteranLevel=1\nLoadable=no\nFull=no\nAnnoyance=no\n"
                         "GuardSlower=no\nHouse=%s\nRecruiter=no\nAutocreate=yes\nPrebuild=no\nReinforce=no\n"
                         "Droppod=no\nWhiner=no\nLooseRecruit=no\nAggressive=no\nSuicide=no\nPriority=5\n"
                         "Waypoint=%s\nScript=%s\nTaskForce=%s\n",
                         id(kTeamIDs, i).c_str(), i, i % 2 ? "Nod" : "GDI",
                         std::string(1, static_cast<char>('A' + i % 26)).c_str(),
                         id(kScriptIDs, i).c_str(), id(kForceIDs, i).c_str());
    }

    // Each trigger is linked to the next and names a team type and another
    // trigger in its actions.
    s += "\n[Triggers]\n";
    for (int i = 0; i < triggers; ++i)
        s += text_format("%s=%s,%s,Trigger %d,0,1,1,1,0\n", id(kTriggerIDs, i).c_str(), i % 2 ? "Nod" : "GDI",
                         i + 1 < triggers ? id(kTriggerIDs, i + 1).c_str() : "<none>", i);
    s += "\n[Events]\n";
    // The leading 8 is the number of events and must match the inner loop; each event is three
    // values, the third being ",13,0,20".
    for (int i = 0; i < triggers; ++i) {
        s += id(kTriggerIDs, i) + "=8";
        for (int k = 0; k < 8; ++k)
            s += text_format(",13,0,%d", k * 10);
        s += "\n";
    }
    s += "\n[Actions]\n";
    // Again a count of 8, then eight values per action. The first action names a team type, the
    // second the trigger seven places on, wrapping at the end (at scale 1, trigger 995 names
    // trigger 2), and the other six are messages numbered 2 to 7.
    for (int i = 0; i < triggers; ++i) {
        s += id(kTriggerIDs, i) + "=8";
        for (int k = 0; k < 8; ++k) {
            if (k == 0)
                s += ",4,0," + id(kTeamIDs, i % teams) + ",0,0,0,0,A";
            else if (k == 1)
                s += ",12,0," + id(kTriggerIDs, (i + 7) % triggers) + ",0,0,0,0,A";
            else
                s += text_format(",11,0,%d,0,0,0,0,A", k);
        }
        s += "\n";
    }
    s += "\n[Tags]\n";
    // One tag per trigger with the same index, which is why the sections above may take a tag
    // number modulo the trigger count.
    for (int i = 0; i < triggers; ++i)
        s += text_format("%s=0,Trigger %d,%s\n", id(kTagIDs, i).c_str(), i, id(kTriggerIDs, i).c_str());
    s += "\n";
    return s;
}

struct Fixture : bench::MapFixture {
    Fixture() : bench::MapFixture(loadTypes) {}
};

// The text is built before the timed loop, so only reading is measured. All iterations read into
// the same map, so from the second on it already holds the scenario.
void BM_LoadLargeMap(benchmark::State& state)
{
    Fixture f;
    const std::string text = buildScenario(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MPR_readMapText(*f.map, text);
        benchmark::ClobberMemory();
    }
    // The rate is in bytes of input, so equal rates at both scales mean that the time grows in
    // proportion to the text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// Reads the scenario once, untimed, then times writing the unchanged map, including the release of
// each saved string.
void BM_SaveLargeMap(benchmark::State& state)
{
    Fixture f;
    const std::string text = buildScenario(static_cast<int>(state.range(0)));
    MPR_readMapText(*f.map, text);
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string saved = MPR_writeMapText(*f.map);
        // The rate counts the bytes written, whose number need not equal the length of the text
        // read in.
        size = saved.size();
        benchmark::DoNotOptimize(saved.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

} // namespace

// Argument: the scale of every table (1 the sizes above, 2 twice as many).
BENCHMARK(BM_LoadLargeMap)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLargeMap)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
