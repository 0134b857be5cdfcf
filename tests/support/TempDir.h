/*
 * Derives a folder path from the running test's name and process number, and clears it on
 * construction and destruction; the two free functions move whole files as unchanged bytes.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace quib::test {

class TempDir {
public:
    TempDir()
    {
        // Null outside a running test, so a TempDir cannot be made as a global.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized names hold slashes: Maps/Load and Reads/0 become Maps_Load-Reads_0, a
        // single folder level.
        for (char& c : name)
            if (c == '/')
                c = '_';
        // The process number too: two builds may run the same test at once.
        path_ = std::filesystem::temp_directory_path() / ("quib-test-" + name + "-" + std::to_string(::getpid()));
        // Process numbers recur, so a killed run's leftovers could be here.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        // A folder the test made read-only would resist removal; ec keeps the destructor from
        // throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// An unopenable file gives empty text.
inline std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::filesystem::path& p, std::string_view text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

} // namespace quib::test
