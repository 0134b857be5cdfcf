#pragma once
// What the benchmarks share: a shell that says nothing, and a map on a type
// database that a given function fills.
#include "core/Shell.h"
#include "document/Map.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace quib::bench {

class QuietShell : public Shell {
public:
    [[noreturn]] void crash(std::string_view) override { std::abort(); }
    void error(std::string_view) override {}
    std::optional<std::string> askOpenPath(const FileQuestion&) override { return std::nullopt; }
    std::optional<std::string> askSavePath(const FileQuestion&) override { return std::nullopt; }
};

// A map on a database filled by `load` (its messages dropped).
struct MapFixture {
    explicit MapFixture(void (*load)(TypeDatabase&))
    {
        objectInfo_setShell(types, &shell);
        load(types);
        map = map_create(types);
    }
    ~MapFixture()
    {
        map_destroy(map);
        objectInfo_setShell(types, nullptr);
    }
    QuietShell shell;
    TypeDatabase types;
    std::unique_ptr<Map> map;
};

#ifdef QUIB_CORPUS_DIR
// Reads the largest map of the corpus beside the tree (fs_cityscap) into the
// fixture's map; false, with the map dropped, when it cannot be read.
inline bool readLargestCorpusMap(MapFixture& f)
{
    if (!MPR_readMapFile(*f.map, QUIB_CORPUS_DIR "/fs_cityscap.map").ok())
        f.map.reset();
    return f.map != nullptr;
}
#endif

} // namespace quib::bench
