#pragma once
// A type database of one unnamed type per table, without pictures: enough
// for frames that only need the ground and outlines.
#include "typedb/ObjectInfo.h"

namespace quib::test {

inline void oneTypePerTable(TypeDatabase& db)
{
    db.clear();
    objectInfo_createBuildings(db, 1);
    objectInfo_createUnits(db, 1);
    objectInfo_createInfantry(db, 1);
    objectInfo_createAircraft(db, 1);
    objectInfo_createTerrain(db, 1);
    objectInfo_createOverlay(db, 1);
}

} // namespace quib::test
