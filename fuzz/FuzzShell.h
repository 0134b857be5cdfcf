#pragma once
// The shell the fuzz targets give the type database loader: silent, loads
// no bitmaps. A fatal condition is the core's exception, so one fatal
// message does not end the whole fuzzing run; each target decides whether
// it is a finding.
#include "core/Fatal.h"
#include "core/Shell.h"
#include "typedb/ObjectInfo.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace quib::fuzz {

using CrashCalled = FatalError;

class FuzzShell : public Shell {
public:
    [[noreturn]] void crash(std::string_view text) override { throw CrashCalled(std::string(text)); }
    void error(std::string_view) override { ++errors; }
    std::optional<std::string> askOpenPath(const FileQuestion&) override { return std::nullopt; }
    std::optional<std::string> askSavePath(const FileQuestion&) override { return std::nullopt; }

    std::size_t errors = 0;
};

// The one shell of the process; a database given takes its messages.
inline FuzzShell& installShell(TypeDatabase* db = nullptr)
{
    static FuzzShell s;
    if (db)
        objectInfo_setShell(*db, &s);
    return s;
}

} // namespace quib::fuzz
