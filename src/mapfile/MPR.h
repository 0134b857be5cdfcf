#pragma once
// The map file: the current file's name and state, reading a scenario file
// into the document and writing the document back.
//
// Every operation that asks the user is split from the one that does the
// work: MPR_loadMap asks for a path through the shell and then calls
// MPR_loadMapFrom, which tests and the command-line tool call directly.
#include "document/Map.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct FileState {
    std::string pathName;          // full path of the current document, "" when new
    std::string fileName;          // bare name shown in the title
    bool fileIsUntitled = true;    // never opened from or saved to a file
    bool modified = false;         // changed since it was loaded or saved
};

const FileState& MPR_getFileState();
// The editing layer marks the document changed; a successful save or load
// clears the mark, a failed save keeps it.
void MPR_setModified(bool modified);

// Called once at start-up: makes the document "Untitled".
void MPR_initialize();
// Makes the document untitled and shows that in the title.
void MPR_clearFile();

// File / Open: asks for a path, then loads it.
void MPR_loadMap(Map& map);
// Loads `path` into the document and adopts it as the current file. On a
// file that cannot be read (the message tells why), that is larger than
// kMaxScenarioFileSize, or in which no line is a section header ("NAME is
// not a scenario file."), reports through error and changes nothing. After
// a load, what the read result warns of is told through error, once.
bool MPR_loadMapFrom(Map& map, const std::string& path);

// What a read tells beyond the document: one message per thing kept as
// read because it could not be decoded.
struct MapReadResult {
    std::vector<std::string> warnings;
};

// Resets the document and reads a whole scenario text into it (no file
// state is touched); `titleName` is shown with the progress. A leading
// byte-order mark is skipped.
MapReadResult MPR_readMapText(Map& map, std::string_view text, std::string_view titleName);

// True when some line of `text` is a section header: "[" (after blanks)
// with a "]" later on the line.
bool MPR_isScenarioText(std::string_view text);

// The warning for an [OverlayPack] or [OverlayDataPack] kept as read.
std::string MPR_packKeptMessage(std::string_view section, std::string_view problem);

// Files larger than this are refused before they are read.
inline constexpr std::uint64_t kMaxScenarioFileSize = 256ull * 1024 * 1024;

struct FileReadResult {
    enum Status { Read, Unreadable, Incomplete };
    Status status = Read;
    std::string reason; // strerror's text, or how much was read
};
// Reads everything from the open file `fd` into `text`. A read error or
// running out of memory is Unreadable, fewer bytes than `expectedSize` (the
// size the file had when it was opened) Incomplete.
FileReadResult MPR_readDescriptor(int fd, std::uint64_t expectedSize, std::string& text);

// File / Save: as Save As while untitled, else writes the current file.
void MPR_saveMap(Map& map);
// File / Save As: asks for a path, adopts it, then writes it.
void MPR_saveMapAs(Map& map);
// Writes the document to `path` through a temporary file in the same folder
// that then replaces the target (keeping its owner and permission bits), so
// a failed save never harms the old file. A file the user may not write is
// refused; an existing file that cannot be replaced (a folder the user may
// not write into, an owner that cannot be kept) is written in place.
// Reports a failure through error (naming the file and the reason).
bool MPR_saveMapTo(const Map& map, const std::string& path);
// The whole scenario text of the document, as it is written.
std::string MPR_writeMapText(const Map& map);

// Position of the line after the one at `pos` (a line ends at CR, LF or
// CR LF, or at the end of the text).
std::size_t MPR_nextLine(std::string_view text, std::size_t pos);
// The values (text after the first '=') of every body line from `pos` up to
// the first empty line, joined in file order.
std::string MPR_joinValues(std::string_view text, std::size_t pos);

} // namespace quib
