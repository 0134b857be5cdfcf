#include "mapfile/MPR.h"

#include "document/Document.h"
#include "document/Waypoint.h"
#include "document/PreviewPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/MapPack.h"
#include "document/TilePacks.h"
#include "document/Basic.h"
#include "document/ScenarioFlags.h"
#include "document/Lighting.h"
#include "document/House.h"
#include "document/Unit.h"
#include "document/Structure.h"
#include "document/Infantry.h"
#include "document/Aircraft.h"
#include "document/Terrain.h"
#include "document/Tube.h"
#include "document/Unknown.h"
#include "document/Triggers.h"
#include "document/Celltags.h"
#include "document/TeamTypes.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/AITriggers.h"
#include "document/VariableNames.h"
#include "core/Text.h"
#include "mapfile/MapFileSections.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quib {

namespace {

constexpr std::string_view kSaveFailed = "That file is write-protected or something - I was unable to save :(";

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A scenario text holds at most one control byte in this many.
constexpr std::size_t kMostControlShare = 100;

std::string bareName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The position of the first CR or LF at or after `pos`, or the end of the
// text. Searched with memchr in windows, so that a text whose lines all end
// one way never makes the search for the other character run to the end.
std::size_t lineEnd(std::string_view text, std::size_t pos)
{
    constexpr std::size_t kWindow = 256;
    while (pos < text.size()) {
        const char* const from = text.data() + pos;
        const std::size_t n = std::min(kWindow, text.size() - pos);
        const void* lf = std::memchr(from, '\n', n);
        const std::size_t limit = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : n;
        if (const void* cr = std::memchr(from, '\r', limit))
            return pos + static_cast<std::size_t>(static_cast<const char*>(cr) - from);
        if (lf)
            return pos + limit;
        pos += n;
    }
    return pos;
}

// The start of the next line, from the end of this one (as MPR_nextLine):
// a run of CRs, with or without an LF after it, is one line end, so that a
// file converted to CR LF twice (CR CR LF) reads as CR LF.
std::size_t afterLineEnd(std::string_view text, std::size_t end)
{
    while (end < text.size() && text[end] == '\r')
        ++end;
    if (end < text.size() && text[end] == '\n')
        ++end;
    return end;
}

// The position of the "[" when the line at `pos` is a section header (blanks
// may stand before it), else npos.
std::size_t headerAt(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos < text.size() && text[pos] == '[' ? pos : std::string_view::npos;
}

// Where a section body ends. The body runs up to the next section header or
// the end of the text: an empty line does not end it (the game reads the
// lines after one as lines of the same section), but empty lines after the
// last body line are no part of it.
struct BodyEnd {
    std::size_t content; // after the line end of the last non-empty body line
    std::size_t next;    // the next header's line, or the end of the text
    bool crLf;           // every line end up to `content` is CR LF
};

// Calls `take` for every non-empty body line from `pos` up to the next
// section header or the end of the text.
template <class Take>
BodyEnd walkBody(std::string_view text, std::size_t pos, const Take& take)
{
    BodyEnd body{pos, pos, true};
    while (pos < text.size() && headerAt(text, pos) == std::string_view::npos) {
        const std::size_t end = lineEnd(text, pos);
        const std::size_t after = afterLineEnd(text, end);
        body.crLf = body.crLf && (after == end || (after - end == 2 && text[end] == '\r'));
        if (end > pos) {
            take(text.substr(pos, end - pos));
            body.content = after;
        }
        pos = after;
    }
    body.next = pos;
    return body;
}

// The same, answering the position after the body.
template <class Take>
std::size_t eachBodyLine(std::string_view text, std::size_t pos, const Take& take)
{
    return walkBody(text, pos, take).next;
}

BodyEnd bodyEnd(std::string_view text, std::size_t pos)
{
    return walkBody(text, pos, [](std::string_view) {});
}

// `text` with every line end (CR LF, CR or LF) made CR LF, as the writer
// ends its own lines; a last line without a line end gets one.
std::string withCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = lineEnd(text, pos);
        out.append(text.substr(pos, end - pos));
        out += "\r\n";
        pos = afterLineEnd(text, end);
    }
    return out;
}

// The body of a section as raw text: from its first line up to the end of
// its last non-empty line (empty lines between its lines included), every
// line ended by CR LF; `end` is set to the position after the body.
std::string rawBody(std::string_view text, std::size_t pos, std::size_t& end)
{
    // A body whose lines all end with CR LF already (as the packs of most
    // files do) is taken in one copy.
    const BodyEnd body = bodyEnd(text, pos);
    end = body.next;
    const std::string_view lines = text.substr(pos, body.content - pos);
    return body.crLf && (lines.empty() || lines.back() == '\n') ? std::string(lines) : withCrLf(lines);
}

// An ID-named section ("[0ABC1234]"): the team type, script type or task
// force that holds that ID takes the body; false when none does.
bool readIdSection(Map& map, std::string_view name, std::string_view text, std::size_t& pos)
{
    // Only a name spelled as the writer spells IDs (eight upper-case
    // base-16 digits) is an ID section: "[0786DA60-G]" is a section of its
    // own, and "[0786da60]" would come back renamed; both are kept.
    const auto id = text_parseID(name);
    if (!id)
        return false;
    const auto key = static_cast<std::uint32_t>(*id);
    // The record kind that takes the body, and its slot.
    void (*take)(Map&, int, std::string_view) = nullptr;
    int slot = 0;
    if (const int t = teamtype_getIDd(map_getTeamtypes(map), key); t != kTeamtypeNone) {
        take = teamtype_readSectionLine;
        slot = t;
    } else if (const int s = scripttype_getIDd(map_getScripttypes(map), key); s != kScripttypeNone) {
        take = scripttype_readSectionLine;
        slot = s;
    } else if (const int f = taskforce_getIDd(map_getTaskforces(map), key); f != kTaskforceNone) {
        take = taskforce_readSectionLine;
        slot = f;
    } else {
        return false;
    }
    teamtype_beginIdSection(map, key);
    pos = eachBodyLine(text, pos, [&map, take, slot](std::string_view line) { take(map, slot, line); });
    return true;
}

bool readHouseSection(Map& map, std::string_view name, std::string_view text, std::size_t& pos)
{
    const int section = house_findSection(map, name);
    if (section < 0)
        return false;
    // Base nodes belong to the editable houses, the slots.
    const int house = house_getNamed(map_getHouses(map), name);
    const bool editable = house >= 0 && house < kBaseNodeHouses;
    house_readSectionStart(map, section);
    pos = eachBodyLine(text, pos, [&](std::string_view line) {
        if (editable && structure_readBaseNodeLine(map, house, line)) {
            house_readNodeLine(map, section);
            return;
        }
        house_readSectionLine(map, section, line);
    });
    return true;
}

// The position after an unrecognised section whose body starts at
// `bodyPos`: the next header or the end of the text.
std::size_t unknownEnd(std::string_view text, std::size_t bodyPos) { return bodyEnd(text, bodyPos).next; }

// Keeps an unrecognised section whole, from the start of its header line
// (blanks before the "[" included) up to its last non-empty line, every
// line ended by CR LF and one empty line after it.
std::size_t keepUnknown(Map& map, std::string_view text, std::size_t headerPos, std::size_t bodyPos)
{
    const BodyEnd body = bodyEnd(text, bodyPos);
    std::size_t start = headerPos;
    while (start > 0 && isBlank(text[start - 1]))
        --start;
    const std::size_t end = std::max(body.content, bodyPos);
    std::string piece = withCrLf(text.substr(start, end - start));
    piece += "\r\n";
    unknown_addData(map_getUnknown(map), piece);
    return body.next;
}

// The name of the section whose "[" is at `pos`.
std::string_view sectionName(std::string_view text, std::size_t pos)
{
    const std::size_t end = lineEnd(text, pos);
    const std::string_view header = text.substr(pos + 1, end - pos - 1);
    const auto close = header.find(']');
    return close == std::string_view::npos ? header : header.substr(0, close);
}

bool hasClosingBracket(std::string_view text, std::size_t pos)
{
    return text.substr(pos, lineEnd(text, pos) - pos).find(']') != std::string_view::npos;
}

void header(std::string& out, std::string_view name)
{
    out += "\r\n[";
    out += name;
    out += "]\r\n";
}

// An overlay section: the body kept as read while there is one, else the
// encoded layer (nothing when it encodes to no text).
void writeOverlaySection(std::string& out, std::string_view name, const KeptPackText* kept,
                         const std::function<std::string()>& encode)
{
    if (kept) {
        header(out, name);
        out += kept->body;
        return;
    }
    if (const std::string pack = encode(); !pack.empty()) {
        header(out, name);
        overlayPack_writeLines(out, pack);
    }
}

void rawText(std::string& out, const std::string& text)
{
    out += text;
    if (!text.empty() && !isLineEnd(text.back()))
        out += "\r\n";
}

using LineReader = void (*)(Map&, std::string_view);
using RawReader = void (*)(Map&, std::string);
// Takes an overlay section: the name, its values joined and its raw body.
// Decodes an overlay section into its layer: the name and its values
// joined; answers why it did not decode cleanly ("" when it did).
using JoinedReader = std::string (*)(Map&, std::string_view name, const std::string& joined,
                                     std::vector<std::string>& warnings);
// Writes the section, header included, or nothing when it is left out.
using SectionWriter = void (*)(const Map&, std::string& out, std::string_view name, const Progress& progress);

// How a recognised section's body is read.
enum class ReadAs {
    Lines,   // line by line, to `line`
    List,    // line by line to `line` before everything else (see readLists); skipped in the walk
    Raw,     // the body as read, every line ended by CR LF, to `raw`
    Joined,  // the values joined and the raw body, to `joined`
    Dropped, // the body lines are stray lines: dropped
};

struct Section {
    std::string_view name;
    ReadAs readAs;
    LineReader line = nullptr;
    RawReader raw = nullptr;
    JoinedReader joined = nullptr;
    SectionWriter write = nullptr; // null: never written
    void (*start)(Map&) = nullptr;  // called when the header is met, before the body
};

// The header and the body of a section that is always written.
template <void (*Body)(const Map&, std::string&)>
void always(const Map& map, std::string& out, std::string_view name, const Progress&)
{
    header(out, name);
    Body(map, out);
}

void writeSpecialFlags(const Map& map, std::string& out, std::string_view name, const Progress&)
{
    // The first section follows the kept sections, which end with an
    // empty line.
    out += "[";
    out += name;
    out += "]\r\n";
    specialFlags_write(map, out);
}

void writeHouses(const Map& map, std::string& out)
{
    house_writeHouses(map, out);
    house_writeSections(map, out, [&map](int house, std::string& o) { structure_writeBaseNodes(map, house, o); });
}

// Each of the two only when the file had it, the editor made a preview,
// or the map is new.
void writePreview(const Map& map, std::string& out, std::string_view name, const Progress&)
{
    if (previewPack_writesPreview(map_getPreviewPack(map))) {
        header(out, name);
        previewPack_writePreview(map, out);
    }
}

void writePreviewPack(const Map& map, std::string& out, std::string_view name, const Progress&)
{
    if (const std::string* preview = previewPack_getPreviewPack(map_getPreviewPack(map))) {
        header(out, name);
        rawText(out, *preview);
    }
}

void writeIsoMapPack5(const Map& map, std::string& out, std::string_view name, const Progress&)
{
    if (const std::string* tiles = mapPack_getIsoMapPack5(map_getMapPack(map))) {
        header(out, name);
        rawText(out, *tiles);
    }
}

void writeOverlayPack(const Map& map, std::string& out, std::string_view name, const Progress& progress)
{
    writeOverlaySection(out, name, overlayPack_getKeptText(map_getOverlayPack(map)),
                        [&] { return overlayPack_getOverlayPack(map_getOverlayPack(map), progress); });
}

void writeOverlayDataPack(const Map& map, std::string& out, std::string_view name, const Progress& progress)
{
    writeOverlaySection(out, name, overlayDataPack_getKeptText(map_getOverlayDataPack(map)),
                        [&] { return overlayDataPack_getOverlayDataPack(map_getOverlayDataPack(map), progress); });
}

template <void (*List)(const Map&, std::string&), void (*Sections)(const Map&, std::string&)>
void listAndSections(const Map& map, std::string& out)
{
    List(map, out);
    Sections(map, out);
}

// The pack's text is kept as read and written back while its layer is not
// edited (see keepOverlay); a pack that does not decode cleanly is
// reported. A second section of the pack decodes over what the first one
// left in the layer.
std::string readOverlay(Map& map, std::string_view name, const std::string& joined, std::vector<std::string>& warnings)
{
    std::string problem = name == "OverlayPack"
                              ? overlayPack_setOverlayPack(map_getOverlayPack(map), joined)
                              : overlayDataPack_setOverlayDataPack(map_getOverlayDataPack(map), joined);
    if (!problem.empty())
        warnings.push_back(MPR_packKeptMessage(name, problem));
    return problem;
}

// The bodies of every section of the pack, one after the other, are what
// the layer holds; the first problem is the one told.
void keepOverlay(Map& map, std::string_view name, KeptPackText kept)
{
    if (name == "OverlayPack")
        overlayPack_keepText(map_getOverlayPack(map), std::move(kept));
    else
        overlayDataPack_keepText(map_getOverlayDataPack(map), std::move(kept));
}

// The raw packs get the bodies of all their sections, one after the other,
// in the one section the writer writes.
void readPreviewPack(Map& map, std::string body) { previewPack_setPreviewPack(map_getPreviewPack(map), std::move(body)); }
void readIsoMapPack5(Map& map, std::string body) { mapPack_setIsoMapPack5(map_getMapPack(map), std::move(body)); }

// Every recognised section, in the order it is written. The names differ,
// so the reader finds a header's row by name alone; sections named by an ID
// and house sections are tried only after every row, as before.
const Section kSections[] = {
    {"SpecialFlags", ReadAs::Lines, specialFlags_readLine, nullptr, nullptr, writeSpecialFlags},
    {"Basic", ReadAs::Lines, basic_readLine, nullptr, nullptr, always<basic_write>},
    {"VariableNames", ReadAs::Lines, variablename_readLine, nullptr, nullptr, always<variablename_write>},
    {"Lighting", ReadAs::Lines, lighting_readLine, nullptr, nullptr, always<lighting_write>},
    {"Houses", ReadAs::List, house_readHousesLine, nullptr, nullptr, always<writeHouses>},
    // An empty [Preview] comes back too.
    {"Preview", ReadAs::Lines, previewPack_readPreviewLine, nullptr, nullptr, writePreview,
     previewPack_readPreviewStart},
    {"PreviewPack", ReadAs::Raw, nullptr, readPreviewPack, nullptr, writePreviewPack},
    {"Map", ReadAs::Lines, mapPack_readMapLine, nullptr, nullptr, always<mapPack_writeMap>},
    {"Waypoints", ReadAs::Lines, waypoint_readLine, nullptr, nullptr, always<waypoint_write>},
    {"CellTags", ReadAs::Lines, celltag_readLine, nullptr, nullptr, always<celltag_write>},
    {"IsoMapPack5", ReadAs::Raw, nullptr, readIsoMapPack5, nullptr, writeIsoMapPack5},
    {"Terrain", ReadAs::Lines, terrain_readLine, nullptr, nullptr, always<terrain_write>},
    {"Units", ReadAs::Lines, unit_readLine, nullptr, nullptr, always<unit_write>},
    {"Infantry", ReadAs::Lines, infantry_readLine, nullptr, nullptr, always<infantry_write>},
    {"Aircraft", ReadAs::Lines, aircraft_readLine, nullptr, nullptr, always<aircraft_write>},
    {"Structures", ReadAs::Lines, structure_readLine, nullptr, nullptr, always<structure_write>},
    {"OverlayPack", ReadAs::Joined, nullptr, nullptr, readOverlay, writeOverlayPack},
    {"OverlayDataPack", ReadAs::Joined, nullptr, nullptr, readOverlay, writeOverlayDataPack},
    {"Tubes", ReadAs::Lines, tube_readLine, nullptr, nullptr, always<tube_write>},
    {"ScriptTypes", ReadAs::List, scripttype_readListLine, nullptr, nullptr,
     always<listAndSections<scripttype_writeList, scripttype_writeSections>>},
    {"TaskForces", ReadAs::List, taskforce_readListLine, nullptr, nullptr,
     always<listAndSections<taskforce_writeList, taskforce_writeSections>>},
    {"TeamTypes", ReadAs::List, teamtype_readListLine, nullptr, nullptr,
     always<listAndSections<teamtype_writeList, teamtype_writeSections>>},
    {"Triggers", ReadAs::Lines, trigger_readTriggersLine, nullptr, nullptr, always<trigger_writeTriggers>},
    {"Events", ReadAs::Lines, trigger_readEventsLine, nullptr, nullptr, always<trigger_writeEvents>},
    {"Actions", ReadAs::Lines, trigger_readActionsLine, nullptr, nullptr, always<trigger_writeActions>},
    {"Tags", ReadAs::Lines, trigger_readTagsLine, nullptr, nullptr, always<trigger_writeTags>},
    {"AITriggerTypes", ReadAs::Lines, aiTrigger_readLine, nullptr, nullptr, always<aiTrigger_write>},
    {"AITriggerTypesEnable", ReadAs::Lines, aiTrigger_readEnableLine, nullptr, nullptr,
     always<aiTrigger_writeEnable>},
    // Read for its name only: the digest of the old file is not written.
    {"Digest", ReadAs::Dropped},
};

const Section* findSection(std::string_view name)
{
    // The first character and the length rule out nearly every row before
    // a comparison of the texts.
    if (name.empty())
        return nullptr;
    for (const auto& s : kSections)
        if (s.name.front() == name.front() && s.name.size() == name.size() && s.name == name)
            return &s;
    return nullptr;
}

// The bodies of the pack sections, gathered while the text is walked and
// handed to their records once after the walk: each body is appended in
// place, so that a file repeating a pack section thousands of times costs
// the sum of its sections, not a copy of all read so far per repeat.
struct PackBodies {
    struct Pack {
        const Section* section;
        std::string body;
        std::string problem; // an overlay pack's first problem
    };
    std::vector<Pack> packs; // at most one per pack section name

    Pack& of(const Section* section)
    {
        for (Pack& p : packs)
            if (p.section == section)
                return p;
        return packs.emplace_back(Pack{section, {}, {}});
    }
    void add(const Section* section, std::string body, std::string problem = {})
    {
        Pack& p = of(section);
        if (p.problem.empty())
            p.problem = std::move(problem);
        if (p.body.empty())
            p.body = std::move(body);
        else
            p.body += body;
    }
    void handOver(Map& map)
    {
        for (Pack& p : packs) {
            if (p.section->readAs == ReadAs::Raw)
                p.section->raw(map, std::move(p.body));
            else
                keepOverlay(map, p.section->name, KeptPackText{std::move(p.body), std::move(p.problem)});
        }
        packs.clear();
    }
};

// One section starting at the "[" at `pos`; answers the position after it.
// A section that nothing takes is noted in `later` (by the position of its
// "[") and skipped: it may be the section of a house that only a line
// further on names.
std::size_t readSection(Map& map, std::string_view text, std::size_t pos, std::vector<std::size_t>& later,
                        PackBodies& packs, std::vector<std::string>& warnings)
{
    const std::string_view name = sectionName(text, pos);
    const std::size_t body = MPR_nextLine(text, pos);
    // A header without its closing bracket names no section the editor
    // knows: it is kept as it stands.
    if (!hasClosingBracket(text, pos)) {
        later.push_back(pos);
        return unknownEnd(text, body);
    }

    if (const Section* section = findSection(name)) {
        if (section->start)
            section->start(map);
        switch (section->readAs) {
        case ReadAs::Lines:
            return eachBodyLine(text, body, [&](std::string_view line) { section->line(map, line); });
        case ReadAs::List:
            return bodyEnd(text, body).next; // read before the walk
        case ReadAs::Raw: {
            std::size_t after;
            packs.add(section, rawBody(text, body, after));
            return after;
        }
        case ReadAs::Joined: {
            const std::string joined = MPR_joinValues(text, body);
            std::size_t after = body;
            std::string raw = rawBody(text, body, after);
            packs.add(section, std::move(raw), section->joined(map, name, joined, warnings));
            return after;
        }
        case ReadAs::Dropped:
            return body; // the body lines are dropped as stray lines
        }
    }
    if (!name.empty() && name.front() == '0') {
        std::size_t after = body;
        if (readIdSection(map, name, text, after))
            return after;
    }
    {
        std::size_t after = body;
        if (readHouseSection(map, name, text, after))
            return after;
    }
    later.push_back(pos);
    return unknownEnd(text, body);
}

// References are resolved only once everything is read, so sections may
// name triggers, scripts and task forces that come later in the file.
void afterReading(Map& map)
{
    basic_afterReading(map);
    specialFlags_afterReading(map);
    lighting_afterReading(map);
    previewPack_afterReading(map);
    mapPack_afterReading(map);
    structure_afterReadBaseNodes(map);
    unit_resolveTags(map);
    structure_resolveTags(map);
    infantry_resolveTags(map);
    aircraft_resolveTags(map);
    celltag_resolveTags(map);
    teamtype_resolveRefs(map);
    trigger_resolveLinks(map);
}

std::string systemReason(int err) { return err ? std::strerror(err) : "unknown error"; }

// Opens and reads the whole file; a file larger than the limit is refused
// before it is read. Opening does not wait for a writer (a named pipe).
FileReadResult readWholeFile(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {FileReadResult::Unreadable, systemReason(errno)};
    struct stat st {};
    FileReadResult result;
    if (::fstat(fd, &st) != 0) {
        result = {FileReadResult::Unreadable, systemReason(errno)};
    } else if (S_ISDIR(st.st_mode)) {
        result = {FileReadResult::Unreadable, systemReason(EISDIR)};
    } else if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > kMaxScenarioFileSize) {
        result = {FileReadResult::Unreadable, systemReason(EFBIG)};
    } else {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        result = MPR_readDescriptor(fd, S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0, text);
    }
    ::close(fd);
    return result;
}

} // namespace

std::size_t MPR_nextLine(std::string_view text, std::size_t pos) { return afterLineEnd(text, lineEnd(text, pos)); }

std::string MPR_joinValues(std::string_view text, std::size_t pos)
{
    std::string joined;
    eachBodyLine(text, pos, [&](std::string_view line) {
        const auto eq = line.find('=');
        if (eq != std::string_view::npos)
            joined.append(line.substr(eq + 1));
    });
    return joined;
}

namespace {

// The list sections are read before everything else, wherever they stand:
// [Houses], so that house sections and object lines find their houses and
// the houses take their slots in list order; [TeamTypes], [ScriptTypes] and
// [TaskForces], so that the sections named by their IDs are read into their
// records even in files whose sections are sorted by name (the ID sections,
// beginning with "0", then come first).
void readLists(Map& map, std::string_view text)
{
    // A header is a line whose first character other than blanks is "[",
    // and every line of a body that starts so ends the body: the headers
    // are found by searching for "[" alone, without walking the lines.
    for (std::size_t pos = text.find('['); pos != std::string_view::npos; pos = text.find('[', pos + 1)) {
        std::size_t start = pos;
        while (start > 0 && isBlank(text[start - 1]))
            --start;
        if (start > 0 && !isLineEnd(text[start - 1]))
            continue;
        const std::size_t end = lineEnd(text, pos);
        const std::string_view header = text.substr(pos + 1, end - pos - 1);
        const std::string_view name = header.substr(0, header.find(']'));
        const Section* list = header.size() > name.size() ? findSection(name) : nullptr;
        if (list && list->readAs == ReadAs::List)
            eachBodyLine(text, MPR_nextLine(text, pos), [&map, list](std::string_view line) { list->line(map, line); });
    }
}

} // namespace

namespace {

// The houses that take slots when lines name more of them than there are
// slots; see house_slotsRanOut. The lines of the sections name their houses
// while the sections are read; [Basic] Player and the team types of shared
// IDs name theirs after every section was read (and after the sections held
// back were tried as house sections), so the two groups are slotted at
// those two points, each by name.
struct SlotPlan {
    std::vector<std::string> bySections;
    std::vector<std::string> afterReading;
};

// Reads the text; with a plan, slots the houses by it. Without one, answers
// the plan that a second read needs, if the slots ran out. A map just made
// (`fresh`) holds the reset values already and is not reset again.
std::optional<SlotPlan> readText(Map& map, std::string_view text, const Progress& progress, const SlotPlan* plan,
                                 std::vector<std::string>& warnings, bool fresh = false)
{
    if (!fresh)
        map_reset(map);
    warnings.clear();
    readLists(map, text);
    if (plan)
        house_reserveSlots(map, plan->bySections);
    std::vector<std::size_t> later;
    PackBodies packs;
    int lastShown = -1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const int percent = static_cast<int>(100 * static_cast<unsigned long long>(pos) / text.size());
        if (percent != lastShown && !plan && progress) {
            lastShown = percent;
            progress(percent);
        }
        if (const std::size_t header = headerAt(text, pos); header == std::string_view::npos)
            pos = MPR_nextLine(text, pos);
        else
            pos = readSection(map, text, header, later, packs, warnings);
    }
    packs.handOver(map);
    // Every line has been read: a section that nothing took is the section
    // of a house that a line after it named, or else is kept whole; in file
    // order either way.
    for (const std::size_t at : later) {
        const std::size_t body = MPR_nextLine(text, at);
        std::size_t after = body;
        if (!hasClosingBracket(text, at) || !readHouseSection(map, sectionName(text, at), text, after))
            keepUnknown(map, text, at, body);
    }
    const Houses& houses = map_getHouses(map);
    const bool ranOutBySections = house_slotsRanOut(houses);
    std::vector<std::string> bySections = house_getSlotRequests(houses);
    if (plan)
        house_reserveSlots(map, plan->afterReading);
    afterReading(map);
    if (plan || !house_slotsRanOut(houses))
        return std::nullopt;
    SlotPlan next;
    std::vector<std::string> all = house_getSlotRequests(houses);
    std::sort(bySections.begin(), bySections.end());
    for (auto& name : all)
        if (!std::binary_search(bySections.begin(), bySections.end(), name))
            next.afterReading.push_back(std::move(name));
    // Names that all found slots keep the order of their lines.
    if (ranOutBySections)
        next.bySections = std::move(bySections);
    return next;
}

MapReadResult readMapText(Map& map, std::string_view text, const Progress& progress, bool fresh)
{
    // A byte-order mark is no part of the first line.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    MapReadResult result;
    // More houses than slots: read again (without showing progress again)
    // with the slots given by name, so that a save reads back with the same
    // houses slotted.
    if (const auto plan = readText(map, text, progress, nullptr, result.warnings, fresh))
        readText(map, text, progress, &*plan, result.warnings);
    // A size beyond what the tile pack is read for is told once.
    const MapPack& p = map_getMapPack(map);
    const int w = mapPack_getSizeWidth(p), h = mapPack_getSizeHeight(p);
    if (p.sizeRead && w > 0 && h > 0 && !tilePack_decodesSize(w, h))
        result.warnings.push_back(text_format(
            "[Map] Size is %d,%d,%d,%d: the tiles of a map whose width and height add up to more than %d are not "
            "read, so its terrain is not drawn, and the minimap is drawn at a reduced scale.",
            mapPack_getSizeX(p), mapPack_getSizeY(p), w, h, kTilePackMostWidthAndHeight));
    return result;
}

} // namespace

MapReadResult MPR_readMapText(Map& map, std::string_view text, const Progress& progress)
{
    return readMapText(map, text, progress, false);
}

std::string MPR_packKeptMessage(std::string_view section, std::string_view problem)
{
    return text_format("[%.*s] does not decode cleanly (%.*s); it is kept as read and saved unchanged while "
                       "its layer is not edited.",
                       static_cast<int>(section.size()), section.data(), static_cast<int>(problem.size()),
                       problem.data());
}

bool MPR_isScenarioText(std::string_view text)
{
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    // Binary data holds a "[...]" line by chance: a text in which NUL bytes
    // and control characters other than tab, CR and LF are more than one
    // byte in a hundred is none. Bytes of 128 and above are text (names in
    // 8-bit code pages).
    std::size_t control = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        control += (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F ? 1 : 0;
    }
    if (control * kMostControlShare > text.size())
        return false;
    for (std::size_t pos = 0; pos < text.size(); pos = MPR_nextLine(text, pos)) {
        const std::size_t header = headerAt(text, pos);
        if (header == std::string_view::npos)
            continue;
        const std::size_t end = lineEnd(text, header);
        if (text.substr(header, end - header).find(']') != std::string_view::npos)
            return true;
    }
    return false;
}

FileReadResult MPR_readDescriptor(int fd, std::uint64_t expectedSize, std::string& text)
{
    try {
        text.clear();
        if (expectedSize > kMaxScenarioFileSize)
            return {FileReadResult::Unreadable, systemReason(EFBIG)};
        text.reserve(static_cast<std::size_t>(expectedSize));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return {FileReadResult::Unreadable, systemReason(errno)};
            }
            if (n == 0)
                break;
            if (text.size() + static_cast<std::size_t>(n) > kMaxScenarioFileSize)
                return {FileReadResult::Unreadable, systemReason(EFBIG)};
            text.append(buffer, static_cast<std::size_t>(n));
        }
        if (text.size() < expectedSize)
            return {FileReadResult::Incomplete,
                    text_format("%llu of %llu bytes read", static_cast<unsigned long long>(text.size()),
                                static_cast<unsigned long long>(expectedSize))};
        return {};
    } catch (const std::bad_alloc&) {
        text.clear();
        text.shrink_to_fit();
        return {FileReadResult::Unreadable, systemReason(ENOMEM)};
    }
}

std::string FileResult::warningText() const
{
    std::string message;
    for (const std::string& w : warnings)
        message += (message.empty() ? "" : "\n") + w;
    return message;
}

namespace {

// Reads the file into `fresh`, a map just made by map_create (so not reset
// again), which the caller drops when the result is no success.
FileResult readFileInto(Map& fresh, const std::string& path, const Progress& progress)
{
    const std::string name = bareName(path);
    FileResult result;
    std::string text;
    const FileReadResult read = readWholeFile(path, text);
    if (read.status != FileReadResult::Read) {
        const char* format = read.status == FileReadResult::Incomplete ? "Unable to load entire file \"%s\" (\"%s\")."
                                                                       : "Unable to load file \"%s\" (\"%s\").";
        result.error = text_format(format, name.c_str(), path.c_str()) + " " + read.reason + ".";
        return result;
    }
    // A text in which no line is a section header is no scenario: opening
    // it as an empty map would let a save replace it.
    if (!MPR_isScenarioText(text)) {
        result.error = text_format("%s is not a scenario file.", name.c_str());
        return result;
    }
    try {
        result.warnings = readMapText(fresh, text, progress, true).warnings;
    } catch (const std::bad_alloc&) {
        text.clear();
        text.shrink_to_fit();
        result.warnings.clear();
        result.error = text_format("Unable to load file \"%s\" (\"%s\"). %s.", name.c_str(), path.c_str(),
                                   systemReason(ENOMEM).c_str());
    }
    return result;
}

} // namespace

FileResult MPR_readMapFile(Map& map, const std::string& path, const Progress& progress)
{
    // Read into a new map, so that a read that fails midway leaves the given
    // one as it was.
    std::unique_ptr<Map> fresh;
    try {
        fresh = map_create(map_getTypes(map));
    } catch (const std::bad_alloc&) {
        FileResult result;
        result.error = text_format("Unable to load file \"%s\" (\"%s\"). %s.", bareName(path).c_str(), path.c_str(),
                                   systemReason(ENOMEM).c_str());
        return result;
    }
    FileResult result = readFileInto(*fresh, path, progress);
    if (result.ok())
        map = std::move(*fresh);
    return result;
}

FileResult MPR_loadMapFrom(Document& doc, const std::string& path, const Progress& progress)
{
    FileResult result;
    std::unique_ptr<Map> fresh;
    try {
        fresh = map_create(doc.types());
    } catch (const std::bad_alloc&) {
        result.error = text_format("Unable to load file \"%s\" (\"%s\"). %s.", bareName(path).c_str(), path.c_str(),
                                   systemReason(ENOMEM).c_str());
        return result;
    }
    result = readFileInto(*fresh, path, progress);
    if (!result.ok())
        return result;
    // The file first, so that the title shows the new name only, even when
    // the replaced history was modified.
    doc.setFile(path);
    doc.replaceMap(std::move(fresh));
    doc.markSaved();
    return result;
}

namespace {

std::string writeMapText(const Map& map, const Progress& progress, bool packs)
{
    std::string out = unknown_getData(map_getUnknown(map));
    for (const Section& section : kSections) {
        if (!section.write || (!packs && section.readAs == ReadAs::Raw))
            continue;
        if (!packs && section.readAs == ReadAs::Joined) {
            // An overlay pack that did not decode cleanly stays as read:
            // its cells do not say all of it.
            const KeptPackText* kept = section.name == "OverlayPack"
                                           ? overlayPack_getKeptText(map_getOverlayPack(map))
                                           : overlayDataPack_getKeptText(map_getOverlayDataPack(map));
            writeOverlaySection(out, section.name, kept && !kept->problem.empty() ? kept : nullptr,
                                [] { return std::string(); });
            continue;
        }
        section.write(map, out, section.name, progress);
    }
    out += "\r\n";
    return out;
}

} // namespace

std::string MPR_writeMapText(const Map& map, const Progress& progress) { return writeMapText(map, progress, true); }

std::string MPR_writeMapTextWithoutPacks(const Map& map) { return writeMapText(map, {}, false); }

namespace {

// Writes all of `text` to `fd` from its current position; answers 0 or the
// error of the write that failed.
int saveWriteAll(int fd, std::string_view text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Flushes `fd` to the disk; file systems that cannot do that are no failure.
int saveSync(int fd)
{
    if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS)
        return 0;
    return errno;
}

bool savePermissionError(int err) { return err == EACCES || err == EPERM; }

// Reads up to `size` bytes of `fd` into `out`; false on a read error or
// when memory runs out.
bool readAtMost(int fd, std::size_t size, std::string& out)
{
    try {
        out.assign(size, '\0');
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd, out.data() + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        out.resize(done);
        return true;
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
}

struct InPlaceResult {
    int err = 0;          // 0 when the file holds the new text
    bool damaged = false; // the old content could not be put back either
};

// Overwrites the existing file itself, for when it cannot be replaced. The
// new text is complete before the first byte is written; when a write fails
// the old content is written back (its blocks are still the file's, since
// the file is only cut to its new length at the end).
InPlaceResult saveInPlace(const std::filesystem::path& target, std::string_view text)
{
    InPlaceResult result;
    std::string old;
    bool haveOld = false;
    // The old content of a regular file only, and no more than its size.
    if (const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); in >= 0) {
        struct stat st {};
        if (::fstat(in, &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<std::uint64_t>(st.st_size) <= kMaxScenarioFileSize)
            haveOld = readAtMost(in, static_cast<std::size_t>(st.st_size), old);
        ::close(in);
    }
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        result.err = errno;
        return result;
    }
    int err = saveWriteAll(fd, text);
    if (!err && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0)
        err = errno;
    if (!err)
        err = saveSync(fd);
    if (err) {
        const bool restored = haveOld && ::lseek(fd, 0, SEEK_SET) == 0 && saveWriteAll(fd, old) == 0 &&
                              ::ftruncate(fd, static_cast<off_t>(old.size())) == 0;
        result.damaged = !restored;
    }
    if (::close(fd) != 0 && !err) {
        err = errno;
        result.damaged = true;
    }
    result.err = err;
    return result;
}

// Gives the new file the owner, group and permission bits of the file it
// replaces; false when that cannot be done exactly (the caller then writes
// the old file in place rather than change who owns it or who may use it).
bool saveKeepOwnership(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After the owner: changing the owner clears the set-ID bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &now) != 0)
        return false;
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777);
}

// The path a chain of symbolic links leads to (the path itself when it is
// no link), also when the last link leads to a file not made yet.
std::filesystem::path saveFollowLinks(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path at(path);
    // As the system does, at most 40 links.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec)) || ec)
            break;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec)
            break;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return at;
}

// Writes the text into a device, pipe or socket that `path` names: opened
// without waiting for a reader, written, and nothing else (no temporary
// file, no rename, no reading back, no cutting to length). Answers "" or
// why it failed.
std::string saveStraightThrough(const std::string& path, const struct stat& named, std::string_view text)
{
    if (S_ISSOCK(named.st_mode))
        return "it is a socket, which cannot be written as a file";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENXIO && S_ISFIFO(named.st_mode) ? "it is a pipe that nothing reads from"
                                                         : systemReason(errno);
    // Opened: from now on the writes wait for a slow reader.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int err = saveWriteAll(fd, text);
    if (::close(fd) != 0 && !err && errno != EINTR)
        err = errno;
    return err ? systemReason(err) : std::string();
}

std::string saveFailure(const std::string& path, const std::string& reason)
{
    return text_format("%.*s\n\n\"%s\": %s.", static_cast<int>(kSaveFailed.size()), kSaveFailed.data(), path.c_str(),
                       reason.c_str());
}

// The work of MPR_saveMapTo; false (with the message in `message`) on a
// failure.
bool saveMap(const Map& map, const std::string& path, const Progress& progress, std::string& message)
{
    namespace fs = std::filesystem;
    const std::string text = MPR_writeMapText(map, progress);
    auto fail = [&](const std::string& reason) {
        message = saveFailure(path, reason);
        return false;
    };

    // What the path names, symbolic links followed.
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0) {
        if (S_ISDIR(named.st_mode))
            return fail(systemReason(EISDIR));
        // A device, a pipe or a socket is no file that a new one could
        // replace: it is written straight through.
        if (!S_ISREG(named.st_mode)) {
            const std::string problem = saveStraightThrough(path, named, text);
            return problem.empty() ? true : fail(problem);
        }
    }
    // A symbolic link stays a link: the file it leads to is replaced.
    const fs::path target = saveFollowLinks(path);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(systemReason(EISDIR));
    // A file the user may not write is not replaced behind its back: the
    // folder's permission would let a new file take its place. The check is
    // for the real user, so root, who may write any file, still can.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return fail(systemReason(errno));

    // Where the old file cannot be replaced, it is written in place; when
    // that fails too, the message names the folder as well.
    auto inPlace = [&](int folderErr) {
        const InPlaceResult r = saveInPlace(target, text);
        if (!r.err)
            return true;
        std::string reason;
        if (folderErr)
            reason = text_format("the folder \"%s\" cannot be written into (%s), and writing the file in place "
                                 "failed: %s",
                                 folder.c_str(), systemReason(folderErr).c_str(), systemReason(r.err).c_str());
        else
            reason = text_format("writing the file in place failed: %s", systemReason(r.err).c_str());
        if (r.damaged)
            reason += ". The file may be incomplete";
        return fail(reason);
    };

    // A temporary file beside the target, so that the final rename stays on
    // one file system and replaces the old file in one step.
    int fd = -1;
    fs::path temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / text_format(".%s.%d.quib-save", target.filename().c_str(), attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int err = errno;
        if (savePermissionError(err) || err == EROFS) {
            if (exists)
                return inPlace(err);
            return fail(text_format("the folder \"%s\" cannot be written into (%s)", folder.c_str(),
                                    systemReason(err).c_str()));
        }
        return fail(systemReason(err));
    }
    auto dropTemp = [&] {
        std::error_code ignored;
        fs::remove(temp, ignored);
    };
    if (exists && !saveKeepOwnership(fd, old)) {
        ::close(fd);
        dropTemp();
        return inPlace(0);
    }

    int err = saveWriteAll(fd, text);
    if (!err)
        err = saveSync(fd);
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err) {
        dropTemp();
        return fail(systemReason(err));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        dropTemp();
        // A folder that lets the user add files but not replace this one
        // (sticky, or a file of another user's).
        if (exists && savePermissionError(err))
            return inPlace(err);
        return fail(systemReason(err));
    }
    return true;
}

} // namespace

std::string MPR_saveAsRefusal(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return {};
    const char* kind = S_ISFIFO(st.st_mode) ? "a pipe" : S_ISSOCK(st.st_mode) ? "a socket" : "a device";
    return text_format("\"%s\" is %s, not a file: a map is saved only into a file.", path.c_str(), kind);
}

FileResult MPR_saveMapTo(const Map& map, const std::string& path, const Progress& progress)
{
    FileResult result;
    if (!saveMap(map, path, progress, result.error) && result.error.empty())
        result.error = saveFailure(path, "unknown error");
    return result;
}

FileResult MPR_saveDocument(Document& doc, const std::string& path, const Progress& progress)
{
    FileResult result = MPR_saveMapTo(doc.map(), path, progress);
    if (!result.ok())
        return result;
    if (doc.isUntitled() || doc.pathName() != path)
        doc.setFile(path);
    doc.markSaved();
    return result;
}

} // namespace quib
