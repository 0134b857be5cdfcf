#pragma once
// Recovery files: the autosaves of documents with unsaved changes, one per
// document, in a folder of the user's data (never beside the user's map).
// Each is a scenario file written by the same writer as a save (through a
// temporary file, so it is whole or not there), named after the run of the
// editor that wrote it, with an info file beside it that names the
// original file and the time of the autosave:
//
//   RUN.mpr    the document as it was at the autosave
//   RUN.info   path=/home/me/maps/mission.map
//              name=mission.map
//              time=1766318338   (seconds since 1970)
//
// Which runs have ended (and so left their files behind) the program
// decides; this module only writes, lists and removes.
#include "mapfile/MPR.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quib {

struct Map;

// $XDG_DATA_HOME/Quib/recovery, or HOME/.local/share/Quib/recovery when
// XDG_DATA_HOME is unset or empty (or not an absolute path).
std::filesystem::path recovery_folder(const char* xdgDataHome, const char* home);
// The same from the environment.
std::filesystem::path recovery_folderFromEnvironment();

struct RecoveryEntry {
    std::string run;
    std::filesystem::path file; // the autosaved scenario
    std::string originalPath;   // "" for an untitled document
    std::string name;           // the document's name ("Untitled", "mission.map")
    std::int64_t time = 0;      // seconds since 1970
};

// Writes the map as `run`'s recovery file (creating the folder), then its
// info. A failure names the file or folder and the reason.
FileResult recovery_write(const std::filesystem::path& folder, const std::string& run, const Map& map,
                          const std::string& originalPath, const std::string& name, std::int64_t time);
// Every recovery file of the folder whose info reads, oldest first.
std::vector<RecoveryEntry> recovery_list(const std::filesystem::path& folder);
// Removes `run`'s files; nothing happens when there are none.
void recovery_remove(const std::filesystem::path& folder, const std::string& run);
// Gives `from`'s files to `to` (a recovered document goes on under the new
// run's name). False when they could not be moved.
bool recovery_adopt(const std::filesystem::path& folder, const std::string& from, const std::string& to);

} // namespace quib
