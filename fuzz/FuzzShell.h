#pragma once
// The shell the fuzz targets install: silent, loads no bitmaps, and turns
// crash into an exception so that one fatal message does not end the whole
// fuzzing run. Each target decides whether a crash is a finding.
#include "core/Shell.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace quib::fuzz {

struct CrashCalled : std::runtime_error {
    explicit CrashCalled(std::string_view text) : std::runtime_error(std::string(text)) {}
};

class FuzzShell : public Shell {
public:
    [[noreturn]] void crash(std::string_view text) override { throw CrashCalled(text); }
    void error(std::string_view) override { ++errors; }
    void setWindowTitle(std::string_view) override { ++titles; }
    void closeNonMainWindows() override {}
    std::optional<std::string> askOpenPath(const FileQuestion&) override { return std::nullopt; }
    std::optional<std::string> askSavePath(const FileQuestion&) override { return std::nullopt; }

    std::size_t errors = 0;
    std::size_t titles = 0;
};

// Installed once for the whole process.
inline FuzzShell& installShell()
{
    static FuzzShell s;
    shell_install(&s);
    return s;
}

} // namespace quib::fuzz
