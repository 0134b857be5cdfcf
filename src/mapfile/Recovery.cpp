/*
 * Keeps each autosave as a pair of files sharing the run's name, a scenario and a small key=value
 * text about it. A write puts the scenario down first and the info last, and a removal takes the
 * info first. Listing starts from the info files and drops an entry whose scenario is missing, so
 * a first write or a removal that stops halfway leaves nothing to list. Adopting renames the pair
 * under another run.
 */
#include "mapfile/Recovery.h"

#include "core/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace quib {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMapSuffix = ".mpr";
constexpr const char* kInfoSuffix = ".info";

// Mode 0600.
constexpr fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;

// The suffix is appended rather than put in place of an extension, so a run named "a.b" gives
// "a.b.mpr" and stem() in recovery_list gets "a.b" back.
fs::path mapFile(const fs::path& folder, const std::string& run) { return folder / (run + kMapSuffix); }
fs::path infoFile(const fs::path& folder, const std::string& run) { return folder / (run + kInfoSuffix); }

// Writes `text` to `path` through a temporary file beside it.
std::string writeWhole(const fs::path& path, const std::string& text)
{
    // RUN.info becomes RUN.info.tmp: its extension is .tmp, so recovery_list passes over one left
    // behind.
    const fs::path temp = path.string() + ".tmp";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return "Cannot write " + temp.string() + ": " + std::strerror(errno);
        out << text;
        // Buffered text may reach the disk only here, so a full disk shows in the check below; the
        // destructor would drop the error.
        out.flush();
        if (!out)
            return "Cannot write " + temp.string() + ": " + std::strerror(errno);
    }
    std::error_code ec;
    fs::permissions(temp, kPrivate, fs::perm_options::replace, ec);
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return "Cannot write " + path.string() + ": " + ec.message();
    }
    return {};
}

// Needs a name and a time that parses; without a path line the entry counts as untitled. Unknown
// keys and lines that do not split are skipped, and a repeated key takes its last value.
bool readInfo(const fs::path& path, RecoveryEntry& e)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    bool named = false, timed = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string_view key, value;
        if (!text_splitKeyValue(line, key, value))
            continue;
        if (key == "path")
            e.originalPath = std::string(value);
        else if (key == "name") {
            e.name = std::string(value);
            named = true;
        } else if (key == "time") {
            const auto t = text_toLong(value);
            // Set anew by every time line, so a bad last one rejects the entry even after a good
            // one.
            timed = t.has_value();
            e.time = t.value_or(0);
        }
    }
    return named && timed;
}

} // namespace

fs::path recovery_folder(const char* xdgDataHome, const char* home)
{
    fs::path base;
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        base = xdgDataHome;
    else
        base = fs::path(home ? home : "") / ".local" / "share";
    return base / "Quib" / "recovery";
}

fs::path recovery_folderFromEnvironment()
{
    return recovery_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

FileResult recovery_write(const fs::path& folder, const std::string& run, const Map& map,
                          const std::string& originalPath, const std::string& name, std::int64_t time)
{
    FileResult result;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Catches a path that exists but is something other than a folder, even when no error code was
    // set.
    if (ec || !fs::is_directory(folder)) {
        result.error = "Cannot make the recovery folder " + folder.string() + ": " +
                       (ec ? ec.message() : std::string("not a folder"));
        return result;
    }
    // The user's unsaved work: for the user's eyes only.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    const fs::path scenario = mapFile(folder, run);
    result = MPR_saveMapTo(map, scenario.string());
    if (!result.ok())
        return result;
    // The result is not looked at: an autosave whose mode cannot be changed still counts as
    // written.
    fs::permissions(scenario, kPrivate, fs::perm_options::replace, ec);
    // One line a value: a path with a line break in it is not kept (the
    // work is recovered untitled), a name shows its breaks as spaces.
    const bool onOneLine = originalPath.find_first_of("\r\n") == std::string::npos;
    std::string shownName = name;
    // Each character is replaced singly, so "a\r\nb" becomes "a", two spaces, "b".
    std::replace_if(shownName.begin(), shownName.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    std::string info = "path=" + (onOneLine ? originalPath : std::string()) + "\n";
    info += "name=" + shownName + "\n";
    info += "time=" + std::to_string(time) + "\n";
    // Last, because the info is what makes the scenario appear in recovery_list.
    result.error = writeWhole(infoFile(folder, run), info);
    return result;
}

std::vector<RecoveryEntry> recovery_list(const fs::path& folder)
{
    std::vector<RecoveryEntry> out;
    std::error_code ec;
    // A folder that is missing or cannot be opened gives an empty list; an error midway ends the
    // loop and keeps the entries found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != kInfoSuffix)
            continue;
        RecoveryEntry e;
        e.run = p.stem().string();
        e.file = mapFile(folder, e.run);
        // Its own error code: a missing scenario must not set ec, which would end the loop.
        std::error_code exists;
        if (!fs::is_regular_file(e.file, exists) || !readInfo(p, e))
            continue;
        out.push_back(std::move(e));
    }
    // Equal times fall back to the run's name, so the order does not depend on how the folder is
    // read.
    std::sort(out.begin(), out.end(), [](const RecoveryEntry& a, const RecoveryEntry& b) {
        return a.time != b.time ? a.time < b.time : a.run < b.run;
    });
    return out;
}

void recovery_remove(const fs::path& folder, const std::string& run)
{
    std::error_code ec;
    fs::remove(infoFile(folder, run), ec);
    fs::remove(mapFile(folder, run), ec);
}

bool recovery_adopt(const fs::path& folder, const std::string& from, const std::string& to)
{
    std::error_code ec;
    // Replaces a scenario `to` already has. When this fails, the info is left where it is.
    fs::rename(mapFile(folder, from), mapFile(folder, to), ec);
    if (ec)
        return false;
    fs::rename(infoFile(folder, from), infoFile(folder, to), ec);
    return !ec;
}

} // namespace quib
