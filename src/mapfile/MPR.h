#pragma once
// The map file: reading a scenario file into a document and writing the
// document back. Nothing here asks the user or shows anything: progress is
// reported through a callback, and what went wrong comes back in the result
// for the caller to tell.
#include "core/Progress.h"
#include "document/Map.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

class Document;

// What a load or a save tells the user: the message of the failure that
// stopped it (empty when it succeeded) and the warnings of a load (one per
// thing kept as read because it could not be decoded).
struct FileResult {
    std::string error;
    std::vector<std::string> warnings;

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
    // The warnings as one message, one per line ("" when there are none).
    std::string warningText() const;
};

// Loads `path` into the document: the file is read into a new map, which
// the document adopts with the path on success (the history is cleared and
// the document is clean). A file that cannot be read (the message tells
// why), that is larger than kMaxScenarioFileSize, or in which no line is a
// section header ("NAME is not a scenario file.") leaves the document as it
// was. `progress` gets the percentage of the text read.
FileResult MPR_loadMapFrom(Document& doc, const std::string& path, const Progress& progress = {});
// The same into a bare map, which holds the file's content on success and
// is untouched on failure.
FileResult MPR_readMapFile(Map& map, const std::string& path, const Progress& progress = {});

// What a read tells beyond the document: one message per thing kept as
// read because it could not be decoded.
struct MapReadResult {
    std::vector<std::string> warnings;
};

// Resets the map and reads a whole scenario text into it; `progress` gets
// the whole percentage of the text read each time it changes. A leading
// byte-order mark is skipped.
MapReadResult MPR_readMapText(Map& map, std::string_view text, const Progress& progress = {});

// True when some line of `text` is a section header: "[" (after blanks)
// with a "]" later on the line, and NUL bytes and control characters other
// than tab, CR and LF are at most one byte in a hundred.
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

// Writes the map to `path` through a temporary file in the same folder
// that then replaces the target (keeping its owner and permission bits), so
// a failed save never harms the old file. A symbolic link is followed: the
// file it leads to is replaced, the link stays. A file the user may not
// write is refused; an existing file that cannot be replaced (a folder the
// user may not write into, an owner that cannot be kept) is written in
// place. A device, a pipe or a socket is written straight through, without
// a temporary file, a rename or reading its content (a pipe that nothing
// reads from, or a socket, is refused). A failure's message names the file
// and the reason. `progress` gets the percentages of packing the overlay
// layers.
FileResult MPR_saveMapTo(const Map& map, const std::string& path, const Progress& progress = {});
// Why File / Save As does not save to `path`: it names a device, a pipe
// or a socket (links followed); "" for a file, a folder or nothing yet.
std::string MPR_saveAsRefusal(const std::string& path);
// Writes the document's map to `path`; on success the document adopts the
// path as its file and is clean. A failure leaves the file state and the
// modified state as they were.
FileResult MPR_saveDocument(Document& doc, const std::string& path, const Progress& progress = {});
// The whole scenario text of the map, as it is written.
std::string MPR_writeMapText(const Map& map, const Progress& progress = {});
// The same text without the pack sections ([IsoMapPack5], [PreviewPack],
// [OverlayPack], [OverlayDataPack]; an overlay pack that did not decode
// cleanly stays as read): for comparisons that look at the packs decoded,
// without the cost of encoding them.
std::string MPR_writeMapTextWithoutPacks(const Map& map);

// Position of the line after the one at `pos` (a line ends at CR, LF or
// CR LF, or at the end of the text).
std::size_t MPR_nextLine(std::string_view text, std::size_t pos);
// The values (text after the first '=') of every body line from `pos` up to
// the first empty line, joined in file order.
std::string MPR_joinValues(std::string_view text, std::size_t pos);

} // namespace quib
