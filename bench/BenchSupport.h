#pragma once
// What the benchmarks share: a shell that says nothing, and a map on a type
// database that a given function fills.
#include "core/Shell.h"
#include "document/Map.h"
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

} // namespace quib::bench
