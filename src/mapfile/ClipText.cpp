/*
 * Turns a clip into sectioned text and back, leaning on the map's own section writers and on the
 * map file reader for the contents. Only the header section is handled here: writing puts the
 * clip's size there, and reading must find a valid size before anything else is parsed. The
 * contents then go into a new map of their own, so the read touches no open document.
 */
#include "mapfile/ClipText.h"

#include "core/Text.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/Infantry.h"
#include "document/Map.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Structure.h"
#include "document/Terrain.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Waypoint.h"
#include "mapfile/MPR.h"

namespace quib {

namespace {

constexpr std::string_view kHeader = "QuibClip";

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

void section(std::string& out, std::string_view name, const std::string& body)
{
    // An empty body drops the header too, so a clip holding only units has no empty [Terrain] or
    // [Tubes] section.
    if (body.empty())
        return;
    out += "[";
    out += name;
    out += "]\r\n";
    out += body;
}

// The overlay layers are written only when the clip holds overlay.
bool holdsOverlay(const Map& m)
{
    for (std::uint8_t cell : map_getOverlayPack(m).cells)
        if (cell != kNoOverlay)
            return true;
    return false;
}

// "Size=W,H" of the header section.
std::optional<std::pair<int, int>> readSize(std::string_view text)
{
    bool inHeader = false;
    for (std::size_t pos = 0; pos < text.size(); pos = MPR_nextLine(text, pos)) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = trim(text.substr(pos, end - pos));
        if (!line.empty() && line.front() == '[') {
            // Each header line switches this on or off, so a Size key in another section, such as
            // [Map], is not taken for the clip's.
            inHeader = line == "[" + std::string(kHeader) + "]";
            continue;
        }
        std::string_view key, value;
        if (!inHeader || !text_splitKeyValue(line, key, value) || trim(key) != "Size")
            continue;
        // The first Size in the header section decides: a malformed one ends the search instead of
        // letting a later line be tried.
        const auto fields = text_splitCommas(value);
        if (fields.size() != 2)
            return std::nullopt;
        const auto w = text_toLong(trim(fields[0])), h = text_toLong(trim(fields[1]));
        // Both numbers must lie between 1 and kOverlaySide, which also keeps the casts to int
        // below in range. "12,8" gives the pair (12, 8), while "0,8" or "12" gives nothing.
        if (!w || !h || *w < 1 || *h < 1 || *w > kOverlaySide || *h > kOverlaySide)
            return std::nullopt;
        return std::make_pair(static_cast<int>(*w), static_cast<int>(*h));
    }
    return std::nullopt;
}

} // namespace

std::string clipText_write(const Clip& clip)
{
    // A clip without content becomes an empty string, which clipText_isClip then rejects.
    if (!clip.content)
        return {};
    const Map& m = *clip.content;
    std::string out = "[" + std::string(kHeader) + "]\r\n";
    out += text_format("Size=%d,%d\r\n", clip.width, clip.height);
    // Each writer fills a string of its own first, so that section can see whether anything was
    // written.
    auto body = [&](void (*write)(const Map&, std::string&)) {
        std::string b;
        write(m, b);
        return b;
    };
    section(out, "Waypoints", body(waypoint_write));
    section(out, "CellTags", body(celltag_write));
    section(out, "Terrain", body(terrain_write));
    section(out, "Units", body(unit_write));
    section(out, "Infantry", body(infantry_write));
    section(out, "Aircraft", body(aircraft_write));
    section(out, "Structures", body(structure_write));
    // The overlay cells decide for both packs: overlay data in a clip without overlay is not
    // written.
    if (holdsOverlay(m)) {
        std::string pack;
        overlayPack_writeLines(pack, overlayPack_getOverlayPack(map_getOverlayPack(m)));
        section(out, "OverlayPack", pack);
        pack.clear();
        overlayPack_writeLines(pack, overlayDataPack_getOverlayDataPack(map_getOverlayDataPack(m)));
        section(out, "OverlayDataPack", pack);
    }
    section(out, "Tubes", body(tube_write));
    return out;
}

bool clipText_isClip(std::string_view text) { return readSize(text).has_value(); }

std::optional<Clip> clipText_read(const TypeDatabase& types, std::string_view text)
{
    // Checked before the map is made, so text that is no clip costs only this scan.
    const auto size = readSize(text);
    if (!size)
        return std::nullopt;
    std::shared_ptr<Map> content = map_create(types);
    MPR_readMapText(*content, text);
    Clip clip;
    clip.width = size->first;
    clip.height = size->second;
    clip.content = std::move(content);
    return clip;
}

} // namespace quib
