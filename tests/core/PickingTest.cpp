// The object at a cell: the order of the groups, hidden kinds, footprints.
#include "document/Map.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Structure.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Waypoint.h"
#include "document/view/Picking.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

// Small type tables and a map for the picking tests. The map is declared after the database, so it
// is destroyed first. Tests place objects by slot, and the index of an expected pick is that same
// slot.
struct PickFixture : ::testing::Test {
    TypeDatabase db;
    std::unique_ptr<Map> map;
    // Positions in the building table, given by the order of the inserts below; the two must
    // change together.
    int pave = 0, barracks = 1;

    // The tables are filled before map_create gets the database. The 2 and 3 of the barracks come
    // out as two cells along v and three along u: placed at (10, 20) it covers u 10 to 12 and v 20
    // to 21.
    PickFixture()
    {
        objectInfo_createBuildings(db, 4);
        objectInfo_insertBuilding(db, "Pavement", 1, 1, "GAPAVE", 0, 0, 0, 1);
        objectInfo_insertBuilding(db, "Barracks", 2, 3, "GABARR", 0, 0, 0, 1);
        objectInfo_createUnits(db, 2);
        objectInfo_insertUnit(db, "Tank", 1, 1, "QUTANK", 0, 0, 0, 0, 0, 1);
        objectInfo_createInfantry(db, 2);
        objectInfo_insertInfantry(db, "Rifle", 1, 1, "E1", 0, 0, 0, 0, 0, 1);
        objectInfo_createAircraft(db, 2);
        objectInfo_insertAircraft(db, "Copter", 1, 1, "QATRAN", 0, 0, 0, 0, 0, 1);
        objectInfo_createTerrain(db, 2);
        objectInfo_insertTerrain(db, "Tree", 2, 2, "T01", 0, 0, 0, 0, 0);
        map = map_create(db);
    }
    Pick at(Coordinate c, ShownKinds shown = {}) const { return view_objectAt(*map, shown, c); }
};

TEST_F(PickFixture, OrderOfTheGroups)
{
    structure_setPos(*map->structures, 3, {10, 20});
    structure_setType(*map->structures, 3, static_cast<std::int16_t>(barracks));
    unit_setPos(*map->units, 0, {11, 21}); // on the barracks
    unit_setPos(*map->units, 1, {30, 30});
    unit_setType(*map->units, 1, 0);
    infantry_setPos(*map->infantry, 0, {30, 30}); // under the unit
    infantry_setPos(*map->infantry, 1, {31, 30});
    aircraft_setPos(*map->aircrafts, 0, {31, 30}); // under the infantry
    aircraft_setPos(*map->aircrafts, 1, {32, 30});
    // It covers 40 to 41 on both axes, so the waypoint at (41, 41) and the cell tag at (40, 41)
    // lie under its footprint without sharing its position.
    terrain_setPos(*map->terrain, 0, {40, 40}); // a 2 x 2 tree
    waypoint_setPos(*map->waypoints, 7, {41, 41}); // on the tree
    celltag_setPos(*map->celltags, 2, {40, 41}); // under the tree
    structure_setPos(*map->structures, 0, {50, 50});
    structure_setType(*map->structures, 0, static_cast<std::int16_t>(pave));
    celltag_setPos(*map->celltags, 4, {50, 50}); // on pavement
    structure_setPos(*map->structures, 1, {51, 50});
    structure_setType(*map->structures, 1, static_cast<std::int16_t>(pave));
    // Tunnel 0 passes (62, 60), where tunnel 1 starts.
    tube_setStart(*map->tubes, 0, {60, 60});
    // Four steps visit five cells, (60, 60) to (64, 60), as the end cell counts too; (65, 60) is
    // the first miss.
    for (int k = 0; k < 4; ++k)
        tube_setDirection(*map->tubes, 0, k, 2); // +u
    tube_setStart(*map->tubes, 1, {62, 60});
    tube_setDirection(*map->tubes, 1, 0, 4);

    struct Case { Coordinate cell; ObjectKind kind; int index; };
    const Case cases[] = {
        {{11, 21}, ObjectKind::Structure, 3}, // structures before units
        {{12, 21}, ObjectKind::Structure, 3},
        {{13, 20}, ObjectKind::None, 0},
        {{10, 22}, ObjectKind::None, 0},
        {{30, 30}, ObjectKind::Unit, 1},
        {{31, 30}, ObjectKind::Infantry, 1},
        {{32, 30}, ObjectKind::Aircraft, 1},
        {{41, 41}, ObjectKind::Waypoint, 7}, // waypoints before terrain
        {{40, 41}, ObjectKind::Terrain, 0},  // the cell tag under the tree cannot be picked
        {{50, 50}, ObjectKind::Celltag, 4},  // cell tags before pavement
        {{51, 50}, ObjectKind::Structure, 1}, // bare pavement
        {{62, 60}, ObjectKind::Tube, 1},     // a start wins over a passing path
        {{61, 60}, ObjectKind::Tube, 0},
        {{64, 60}, ObjectKind::Tube, 0},     // the end cell
        {{62, 61}, ObjectKind::Tube, 1},
        {{65, 60}, ObjectKind::None, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(at(k.cell), (Pick{k.kind, k.index})) << k.cell.u << ", " << k.cell.v;
}

TEST_F(PickFixture, HiddenKindsAreNotPicked)
{
    unit_setPos(*map->units, 0, {5, 5});
    // The 2 x 2 tree reaches (9, 9), where a cell tag and pavement lie too. Hiding one kind after
    // another there uncovers the next: tree, cell tag, pavement, nothing.
    terrain_setPos(*map->terrain, 0, {8, 8});
    celltag_setPos(*map->celltags, 0, {9, 9});
    structure_setPos(*map->structures, 0, {9, 9});
    structure_setType(*map->structures, 0, static_cast<std::int16_t>(pave));
    waypoint_setPos(*map->waypoints, 3, {20, 20});
    tube_setStart(*map->tubes, 0, {30, 30});
    // Flags cleared here stay cleared for the later checks; by the last of them only infantry and
    // aircraft are still shown, and none were placed.
    ShownKinds shown;
    shown.units = false;
    EXPECT_EQ(at({5, 5}, shown), Pick{});
    shown.terrain = false;
    shown.celltags = false;
    EXPECT_EQ(at({9, 9}, shown), (Pick{ObjectKind::Structure, 0}));
    shown.buildings = false;
    EXPECT_EQ(at({9, 9}, shown), Pick{});
    ShownKinds noTerrain;
    noTerrain.terrain = false;
    EXPECT_EQ(at({9, 9}, noTerrain), (Pick{ObjectKind::Celltag, 0}));
    shown.waypoints = false;
    shown.tubes = false;
    EXPECT_EQ(at({20, 20}, shown), Pick{});
    EXPECT_EQ(at({30, 30}, shown), Pick{});
    EXPECT_EQ(at({30, 30}), (Pick{ObjectKind::Tube, 0}));
}

TEST_F(PickFixture, LastCellOfAHundredStepTunnel)
{
    // A full path of 100 steps covers 101 cells, v 100 to 200. The last cell begins no step, so a
    // walk that looks only at the cells where steps begin would miss (100, 200).
    tube_setStart(*map->tubes, 0, {100, 100});
    for (int k = 0; k < kTubeSteps; ++k)
        tube_setDirection(*map->tubes, 0, k, 4); // +v
    EXPECT_EQ(at({100, 200}), (Pick{ObjectKind::Tube, 0}));
    EXPECT_EQ(at({100, 199}), (Pick{ObjectKind::Tube, 0}));
    EXPECT_EQ(at({100, 201}), Pick{});
}

TEST_F(PickFixture, ObjectsOfUnknownTypesArePickedOnTheirCell)
{
    unit_setPos(*map->units, 0, {5, 5});
    unit_setType(*map->units, 0, 3); // beyond the unit table
    // With no table entry for type 3, the description below takes its name from this kept text.
    map->units->records[0].keptType = "XYZZY";
    terrain_setPos(*map->terrain, 0, {7, 7});
    terrain_setType(*map->terrain, 0, 501);
    aircraft_setPos(*map->aircrafts, 0, {9, 9});
    aircraft_setType(*map->aircrafts, 0, 501);
    EXPECT_EQ(at({5, 5}), (Pick{ObjectKind::Unit, 0}));
    // A type without a table entry has no size to offer, so only the cell of the position answers.
    EXPECT_EQ(at({5, 6}), Pick{});
    EXPECT_EQ(at({7, 7}), (Pick{ObjectKind::Terrain, 0}));
    EXPECT_EQ(at({9, 9}), (Pick{ObjectKind::Aircraft, 0}));
    EXPECT_EQ(view_describePick(*map, at({5, 5})), "unit 0 XYZZY");
}

TEST_F(PickFixture, Descriptions)
{
    unit_setPos(*map->units, 12, {5, 5});
    waypoint_setPos(*map->waypoints, 7, {6, 6});
    // The text is kind, slot and type ID (QUTANK, not the display name Tank); a waypoint has only
    // its number, and an empty pick gives empty text.
    EXPECT_EQ(view_describePick(*map, at({5, 5})), "unit 12 QUTANK");
    EXPECT_EQ(view_describePick(*map, at({6, 6})), "waypoint 7");
    EXPECT_EQ(view_describePick(*map, at({1, 1})), "");
}

// The index answers exactly as the walk through the tables, on a crowded
// random map, for every cell of the area and several sets of hidden kinds.
TEST_F(PickFixture, IndexAnswersAsTheTables)
{
    objectInfo_insertBuilding(db, "Wall", 40, 40, "GAWALL", 0, 0, 0, 1); // too large to list cell by cell
    map = map_create(db);
    // The seed is fixed so that a failing map comes back on the next run. The unsigned product
    // wraps by definition, and the shift takes the upper bits because the low bits of such a
    // generator repeat after short periods.
    unsigned seed = 7;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    auto cell = [&] { return Coordinate{next(24), next(24)}; };
    for (int i = 0; i < 40; ++i) {
        structure_setPos(*map->structures, i, cell());
        structure_setType(*map->structures, i, static_cast<std::int16_t>(i == 39 ? 2 : next(3) == 0 ? pave : barracks));
        unit_setPos(*map->units, i, cell());
        unit_setType(*map->units, i, static_cast<std::int16_t>(next(2) ? 0 : 7)); // known or unknown
        infantry_setPos(*map->infantry, i, cell());
        aircraft_setPos(*map->aircrafts, i, cell());
        terrain_setPos(*map->terrain, i, cell());
        celltag_setPos(*map->celltags, i, cell());
        waypoint_setPos(*map->waypoints, next(700), cell());
    }
    // The wall covers -30 to 9 on both axes. Its position lies outside the cells asked about, so
    // only its footprint can answer there.
    structure_setPos(*map->structures, 39, {-30, -30});
    for (int t = 0; t < 6; ++t) {
        tube_setStart(*map->tubes, t, cell());
        for (int k = 0; k < next(kTubeSteps + 1); ++k)
            tube_setDirection(*map->tubes, t, k, next(9) - 1);
    }
    unit_setActive(*map->units, 5, 0);
    PickIndex index;
    // Built once, after the last edit of the map; the shown kinds come with each question, so one
    // index serves all four sets.
    index.rebuild(*map);
    std::vector<ShownKinds> sets(4);
    sets[1].buildings = false;
    sets[2].units = sets[2].waypoints = sets[2].tubes = false;
    sets[3].terrain = sets[3].celltags = sets[3].infantry = false;
    int hits = 0;
    // Cells -4 to 29 go past the drawn positions, 0 to 23, on both sides, for footprints and paths
    // that leave the area. That makes 34 x 34 cells, or 4624 questions over four sets.
    for (const ShownKinds& shown : sets)
        for (int u = -4; u < 30; ++u)
            for (int v = -4; v < 30; ++v) {
                const Pick expected = view_objectAt(*map, shown, {u, v});
                hits += expected.kind != ObjectKind::None;
                ASSERT_EQ(index.objectAt(*map, shown, {u, v}), expected) << u << ", " << v;
            }
    // Two ways of picking that both found nothing would agree as well, so a good part of the
    // questions must hit an object.
    EXPECT_GT(hits, 1000);
}

} // namespace
} // namespace quib
