#pragma once
// A map on the project's sample type database, for tests that read and
// write whole scenario texts.
#include "support/RecordingShell.h"

#include "document/Map.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <memory>

namespace quib::test {

struct SampleMap {
    SampleMap()
    {
        INF_loadInformationFrom(types, QUIB_SOURCE_DIR "/data/Quib.inf");
        map = map_create(types);
    }
    ~SampleMap() { map_destroy(map); }
    SampleMap(const SampleMap&) = delete;
    SampleMap& operator=(const SampleMap&) = delete;

    TypeDatabase types;
    RecordingShell shell{types};
    std::unique_ptr<Map> map;
};

} // namespace quib::test
