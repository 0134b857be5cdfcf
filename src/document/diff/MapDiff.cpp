/*
 * Turns two maps into one flat list of changes, and turns such a list, or a single map, into text.
 * diff_maps gathers entries from the record tables of kindDefs, then the packs, then the unknown
 * sections, and compares the written text only when those found nothing. It then sorts the entries
 * by kind, and diff_format relies on that grouping to place its summaries. The formatters see no
 * map: what they need travels as strings in MapChange, so the forms written by diffPacks are
 * parsed again by formatOverlay. diff_canonicalText stands apart from the list and reads one map
 * through the same tables and cell helpers.
 */
#include "document/diff/MapDiff.h"

#include "document/Map.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/PreviewPack.h"
#include "document/diff/DiffKinds.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>

namespace quib::diff {

using namespace detail;

namespace {

// Four hex digits, type first: type 2 with data 5 is 0x0205 and gives "0205". formatOverlay reads
// this text back as base 16 and shifts it right by 8 to get the type, so both must change
// together.
std::string overlayValueText(unsigned value)
{
    char buffer[8];
    // The mask keeps the text to four digits, which with its terminator fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%04X", value & 0xFFFF);
    return buffer;
}

// What an overlay value is, for the overlay summary.
const char* overlayCategory(unsigned type)
{
    // Takes the type alone, not the combined value. The ranges do not overlap, so the order of
    // these tests does not matter.
    if (type == 0 || type == 2 || type == 26)
        return "walls";
    if ((type >= 27 && type <= 38) || (type >= 102 && type <= 121) || (type >= 126 && type <= 166))
        return "resources";
    if (type >= 39 && type <= 50)
        return "track";
    if (type >= 55 && type <= 58)
        return "tunnel entrances";
    if (type >= 61 && type <= 73)
        return "boxes";
    if (type == 167 || type == 178)
        return "veinholes";
    if (type >= 168 && type <= 177)
        return "rocks";
    // Null means that there is no overlay, which formatOverlay counts neither as gained nor as
    // lost. Every other type gets a name, if only "other".
    if (type == kNoOverlay)
        return nullptr;
    return "other";
}

// Joins the four size numbers and the picture text, so that a change of either makes the strings
// differ. A null text reads as an empty one, so those two compare equal.
std::string previewText(const Map& map)
{
    const PreviewPack& p = map_getPreviewPack(map);
    const std::string* text = previewPack_getPreviewPack(p);
    return std::to_string(previewPack_getSizeX(p)) + "," + std::to_string(previewPack_getSizeY(p)) + "," +
           std::to_string(previewPack_getSizeWidth(p)) + "," + std::to_string(previewPack_getSizeHeight(p)) + ":" +
           (text ? *text : std::string());
}

std::string tilePackText(const Map& map)
{
    const std::string* text = mapPack_getIsoMapPack5(map_getMapPack(map));
    return text ? *text : std::string();
}

// For each kind, the matching decides which records are the same one. A record of `a` without a
// match is a removal, a matched pair gives one change per differing column, and a record of `b`
// without a match is an addition. A unit with two changed fields therefore gives two entries.
void diffRecords(const Map& a, const Map& b, std::vector<MapChange>& out)
{
    for (const KindDef& def : kindDefs()) {
        const std::vector<Record> before = def.records(a);
        const std::vector<Record> after = def.records(b);
        const Matching m = match(def, before, after);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const int j = m.aToB[i];
            if (j < 0) {
                out.push_back({def.kind, Op::Remove, before[i].label, {}, {}, {}});
                continue;
            }
            const Record& now = after[static_cast<std::size_t>(j)];
            // Each record must hold exactly one value per column, in column order, since the
            // values are compared by the column's index. The label comes from the old record, so a
            // changed record is named as it was before.
            for (std::size_t c = 0; c < def.columns.size(); ++c)
                if (before[i].values[c] != now.values[c])
                    out.push_back({def.kind, Op::Change, before[i].label, def.columns[c].name, before[i].values[c],
                                   now.values[c]});
        }
        for (std::size_t j = 0; j < after.size(); ++j)
            if (m.bToA[j] < 0)
                out.push_back({def.kind, Op::Add, after[j].addLabel, {}, {}, {}});
    }
}

// Adds the overlay, tile and preview changes. Overlay cells come in two passes, first those whose
// type differs and then those where only the data differs, so they are not in one cell order
// overall.
void diffPacks(const Map& a, const Map& b, std::vector<MapChange>& out)
{
    // Only the cells where either layer differs: equal runs are skipped
    // whole.
    const OverlayLayer& typeA = map_getOverlayPack(a).cells;
    const OverlayLayer& typeB = map_getOverlayPack(b).cells;
    const OverlayLayer& dataA = map_getOverlayDataPack(a).cells;
    const OverlayLayer& dataB = map_getOverlayDataPack(b).cells;
    for (const auto* layers : {&typeA, &dataA}) {
        const OverlayLayer& other = layers == &typeA ? typeB : dataB;
        // The loop counts this in cells and memcmp counts it in bytes, so a layer's cells must be
        // one byte each. The number of cells must also be a multiple of it, or the last comparison
        // would read past the end of the layer.
        constexpr std::size_t kBlock = 4096;
        for (std::size_t cell = 0; cell < kOverlayCells; ++cell) {
            // The test is made only at a block's first cell. When the block is equal, the step of
            // 4095 and the loop's own increment land on the next block's first cell; otherwise its
            // cells are compared one by one.
            if (cell % kBlock == 0 && std::memcmp(layers->data() + cell, other.data() + cell, kBlock) == 0) {
                cell += kBlock - 1;
                continue;
            }
            if ((*layers)[cell] == other[cell])
                continue;
            // A cell both layers changed is told once, with the type's layer.
            if (layers == &dataA && typeA[cell] != typeB[cell])
                continue;
            // Both values combine type and data whichever layer is being walked, so a change of
            // data alone still tells what the overlay is.
            out.push_back({Kind::Overlay, Op::Change, overlayCellName(cell), {}, overlayValueText(overlayAt(a, cell)),
                           overlayValueText(overlayAt(b, cell))});
        }
    }
    // Equal pack texts need no decoding. Different texts can still hold the same cells, and then
    // the walk below reports nothing.
    const bool sameTiles = tilePackText(a) == tilePackText(b);
    const auto tilesA = sameTiles ? std::nullopt : tileCells(a);
    const auto tilesB = sameTiles ? std::nullopt : tileCells(b);
    if (sameTiles) {
    } else if (!tilesA || !tilesB) {
        // Without cells on both sides there is nothing to walk, so one entry stands for the whole
        // pack. diff_format recognises it by the identity "pack".
        if (tilePackText(a) != tilePackText(b))
            out.push_back({Kind::Tiles, Op::Change, "pack", {}, tilesA ? "decodes" : "does not decode",
                           tilesB ? "decodes" : "does not decode"});
    } else {
        // Both sorted by cell: one walk.
        std::size_t i = 0, j = 0;
        const auto value = [](unsigned long long v) { return std::to_string(v); };
        while (i < tilesA->size() || j < tilesB->size()) {
            // The side with the smaller cell number goes first, and a finished side leaves the
            // rest to the other. With cells 5 and 9 in A and 5 and 7 in B, cell 5 is compared, 7
            // is added and 9 is removed. Unsorted lists would give false additions and removals.
            const bool takeA = j >= tilesB->size() || (i < tilesA->size() && (*tilesA)[i].cell < (*tilesB)[j].cell);
            const bool takeB = i >= tilesA->size() || (j < tilesB->size() && (*tilesB)[j].cell < (*tilesA)[i].cell);
            if (takeA) {
                out.push_back({Kind::Tiles, Op::Remove, tileCellName((*tilesA)[i].cell), {}, value((*tilesA)[i].value), {}});
                ++i;
            } else if (takeB) {
                out.push_back({Kind::Tiles, Op::Add, tileCellName((*tilesB)[j].cell), {}, {}, value((*tilesB)[j].value)});
                ++j;
            } else {
                if ((*tilesA)[i].value != (*tilesB)[j].value)
                    out.push_back({Kind::Tiles, Op::Change, tileCellName((*tilesA)[i].cell), {},
                                   value((*tilesA)[i].value), value((*tilesB)[j].value)});
                ++i;
                ++j;
            }
        }
    }
    if (previewText(a) != previewText(b))
        out.push_back({Kind::Preview, Op::Change, "picture", {}, {}, {}});
}

// Matches the sections by name, so their order in the map does not count. Where a name occurs more
// than once, its first section stands for it on either side.
void diffUnknown(const Map& a, const Map& b, std::vector<MapChange>& out)
{
    const std::vector<KeptSection> before = keptSections(a);
    const std::vector<KeptSection> after = keptSections(b);
    // The pointers lead into `after`, which must stay unchanged while this map is used. emplace
    // does not replace an entry, which is what keeps the first section of a name.
    std::map<std::string, const KeptSection*> byName;
    for (const KeptSection& s : after)
        byName.emplace(s.name, &s);
    std::map<std::string, bool> seen;
    for (const KeptSection& s : before) {
        if (seen[s.name])
            continue;
        seen[s.name] = true;
        const auto it = byName.find(s.name);
        if (it == byName.end())
            out.push_back({Kind::Unknown, Op::Remove, s.name, {}, sectionText(s), {}});
        else if (sectionText(s) != sectionText(*it->second))
            out.push_back({Kind::Unknown, Op::Change, s.name, {}, sectionText(s), sectionText(*it->second)});
    }
    // By now `seen` holds every name of `before`, so only names that are new in `b` get through;
    // marking them stops a repeated one from being added twice.
    for (const KeptSection& s : after)
        if (!seen[s.name]) {
            seen[s.name] = true;
            out.push_back({Kind::Unknown, Op::Add, s.name, {}, {}, sectionText(s)});
        }
}

std::vector<std::string> linesOf(const std::string& text);

// Puts the name on a line of its own ahead of the section's lines, in a form that linesOf can
// split again for the unified diff.
std::string sectionLines(const std::string& name, const std::vector<std::string>& lines)
{
    std::string text = name + "\n";
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

// What the records do not show (a key Quib does not know in a section it
// knows, a value kept as read): the written sections that differ.
void diffWritten(const Map& a, const Map& b, std::vector<MapChange>& out)
{
    const std::string textA = writtenText(a), textB = writtenText(b);
    if (textA == textB)
        return;
    // The texts can differ while the sections are equal, for instance when only the order of lines
    // within a section changed; then nothing is added and the maps still count as unchanged.
    const auto before = writtenSections(textA), after = writtenSections(textB);
    for (const auto& [name, lines] : before) {
        const auto it = after.find(name);
        if (it == after.end())
            out.push_back({Kind::Unknown, Op::Remove, name, {}, sectionLines(name, lines), {}});
        else if (it->second != lines)
            out.push_back({Kind::Unknown, Op::Change, name, {}, sectionLines(name, lines), sectionLines(name, it->second)});
    }
    for (const auto& [name, lines] : after)
        if (!before.count(name))
            out.push_back({Kind::Unknown, Op::Add, name, {}, {}, sectionLines(name, lines)});
}

// Accepts LF and CRLF line ends and a last line without one. Blank lines at the end are dropped
// and those in between are kept, so the lines a, blank, b, blank give a, blank, b.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// A unified diff of two sections' lines, with two lines of context.
void unifiedDiff(const std::string& name, const std::string& oldText, const std::string& newText, std::string& out)
{
    const std::vector<std::string> a = linesOf(oldText);
    const std::vector<std::string> b = linesOf(newText);
    // Common head and tail; the longest common subsequence of the middle.
    std::size_t head = 0;
    // Trimming the equal ends keeps the table below small when a long section has a short change.
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    // The bounds leave out the head, so that no line is counted in both. For old lines x, x and
    // new line x, the head takes one, the tail none, and one removal remains.
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const std::size_t n = a.size() - head - tail, m = b.size() - head - tail;
    // Each line: ' ', '-' or '+' and its text.
    std::vector<std::pair<char, const std::string*>> script;
    for (std::size_t i = 0; i < head; ++i)
        script.push_back({' ', &a[i]});
    // The table takes about n times m entries. Two middles of 2000 lines are still compared in
    // full; beyond that product the old middle is listed as removed and the new one as added,
    // which is correct but not the shortest diff.
    if (n * m <= 4'000'000) {
        // lcs[i][j] is the length of the longest common subsequence of the old middle from i on
        // and the new middle from j on. Each entry needs those after it, so it is filled from the
        // end, and the extra row and column of zeros stand for a finished side.
        std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = m; j-- > 0;)
                lcs[i][j] = a[head + i] == b[head + j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        std::size_t i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && a[head + i] == b[head + j]) {
                script.push_back({' ', &a[head + i++]});
                ++j;
            } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
                script.push_back({'-', &a[head + i++]});
            } else {
                script.push_back({'+', &b[head + j++]});
            }
        }
    } else {
        for (std::size_t i = 0; i < n; ++i)
            script.push_back({'-', &a[head + i]});
        for (std::size_t j = 0; j < m; ++j)
            script.push_back({'+', &b[head + j]});
    }
    for (std::size_t i = 0; i < tail; ++i)
        script.push_back({' ', &a[a.size() - tail + i]});

    out += "--- " + name + "\n+++ " + name + "\n";
    // Changes with up to four kept lines between them share a hunk. After a change at script
    // position 10, one at 15 has four between and joins, while one at 16 has five and starts a new
    // hunk. Hunks therefore cannot overlap.
    constexpr std::size_t kContext = 2;
    std::size_t k = 0;
    while (k < script.size()) {
        if (script[k].first == ' ') {
            ++k;
            continue;
        }
        // A hunk: from two lines before this change to two lines after the
        // last change that is at most four lines from the next.
        std::size_t start = k >= kContext ? k - kContext : 0;
        std::size_t end = k;
        while (end < script.size()) {
            std::size_t next = end;
            while (next < script.size() && script[next].first == ' ')
                ++next;
            // On the first pass `next` is k itself, so the hunk holds at least one change. `end`
            // then stands just past the last change taken in.
            if (next == script.size() || next - end > 2 * kContext)
                break;
            end = next + 1;
        }
        // Adds the closing context, cut off at the end of the script.
        end = std::min(script.size(), end + kContext);
        // Line numbers count from 1. An added line does not exist in the old text and a removed
        // one not in the new, so each side skips the other's lines. A hunk of one kept, one
        // removed, one added and one kept line counts three on both sides.
        std::size_t oldLine = 1, newLine = 1, oldCount = 0, newCount = 0;
        for (std::size_t i = 0; i < start; ++i) {
            oldLine += script[i].first != '+';
            newLine += script[i].first != '-';
        }
        for (std::size_t i = start; i < end; ++i) {
            oldCount += script[i].first != '+';
            newCount += script[i].first != '-';
        }
        out += "@@ -" + std::to_string(oldLine) + "," + std::to_string(oldCount) + " +" + std::to_string(newLine) +
               "," + std::to_string(newCount) + " @@\n";
        for (std::size_t i = start; i < end; ++i)
            out += std::string(1, script[i].first) + *script[i].second + "\n";
        k = end;
    }
}

// Sums up the overlay changes in one line, with a count per category and the rectangle around the
// cells. It needs at least one cell, or the starting bounds would be printed, and diff_format
// calls it only after collecting one.
void formatOverlay(const std::vector<const MapChange*>& cells, std::string& out)
{
    // Per category: cells that became it, stopped being it, changed within it.
    std::map<std::string, std::array<int, 3>> counts;
    int minU = 1 << 30, minV = 1 << 30, maxU = -1, maxV = -1;
    for (const MapChange* c : cells) {
        // Only the type matters here, so the data byte is shifted away. A change from 0205 to 1E00
        // goes from type 2 to type 30 and prints as "resources +1, walls -1".
        const unsigned before = std::stoul(c->oldValue, nullptr, 16) >> 8;
        const unsigned after = std::stoul(c->newValue, nullptr, 16) >> 8;
        const char* was = overlayCategory(before);
        const char* now = overlayCategory(after);
        // A change within one category is counted once as "~" and not as both a gain and a loss.
        // When neither side has an overlay no category is counted, but the cell still enters the
        // total and the rectangle.
        if (was && now && std::string(was) == now) {
            counts[now][2]++;
        } else {
            if (was)
                counts[was][1]++;
            if (now)
                counts[now][0]++;
        }
        // The identity must have the form "u,v"; stoi throws on text that does not start with a
        // number.
        const std::size_t comma = c->identity.find(',');
        const int u = std::stoi(c->identity.substr(0, comma)), v = std::stoi(c->identity.substr(comma + 1));
        minU = std::min(minU, u);
        minV = std::min(minV, v);
        maxU = std::max(maxU, u);
        maxV = std::max(maxV, v);
    }
    std::string parts;
    for (const auto& [what, n] : counts) {
        parts += (parts.empty() ? "" : ", ") + what;
        if (n[0])
            parts += " +" + std::to_string(n[0]);
        if (n[1])
            parts += " -" + std::to_string(n[1]);
        if (n[2])
            parts += " ~" + std::to_string(n[2]);
    }
    out += "overlay: " + std::to_string(cells.size()) + (cells.size() == 1 ? " cell" : " cells") + " changed (" +
           parts + ") in " + std::to_string(minU) + "," + std::to_string(minV) + " .. " + std::to_string(maxU) + "," +
           std::to_string(maxV) + "\n";
}

std::string changeLine(const MapChange& c)
{
    // Settings are tested before the operation and print as "identity field: old -> new", without
    // the leading sign that other records get.
    if (c.kind == Kind::Settings)
        return c.identity + " " + c.field + ": " + c.oldValue + " -> " + c.newValue;
    switch (c.op) {
    case Op::Add: return "+ " + c.identity;
    case Op::Remove: return "- " + c.identity;
    case Op::Change: break;
    }
    // A move prints only the new position after the identity; the old value is left out.
    if (c.field == "position")
        return "~ " + c.identity + " -> " + c.newValue;
    return "~ " + c.identity + ": " + c.field + " " + c.oldValue + " -> " + c.newValue;
}

} // namespace

const char* kindName(Kind kind)
{
    // Indexed by the value of Kind, so the names must stand in the enum's order. A new kind needs
    // its name at the same place here and a higher kKindCount; a name missing at the end would
    // leave a null pointer.
    static constexpr std::array<const char*, kKindCount> kNames = {
        "settings",  "house",      "structure",   "unit",       "infantry",        "aircraft",
        "terrain",   "waypoint",   "cell tag",    "tunnel",     "trigger",         "event",
        "action",    "team type",  "script type", "script line", "task force",     "task force line",
        "AI trigger", "variable",  "overlay",     "tiles",      "preview",         "unknown section"};
    return kNames[static_cast<std::size_t>(kind)];
}

std::vector<MapChange> diff_maps(const Map& before, const Map& after)
{
    std::vector<MapChange> out;
    diffRecords(before, after, out);
    diffPacks(before, after, out);
    diffUnknown(before, after, out);
    // "No changes" is checked against the written files, so that it is only
    // said of maps that save alike.
    if (out.empty())
        diffWritten(before, after, out);
    // The sort must be stable: within a kind the entries keep the order in which they were found,
    // so the changed fields of one record stay together.
    std::stable_sort(out.begin(), out.end(),
                     [](const MapChange& x, const MapChange& y) { return x.kind < y.kind; });
    return out;
}

// Record changes print one by one as they come, while overlay, tile and preview entries are
// gathered and printed at the last entry of their kind. The list must be grouped by kind as
// diff_maps leaves it; a kind split in two would print its summary twice.
std::string diff_format(const std::vector<MapChange>& changes)
{
    if (changes.empty())
        return "no changes\n";
    std::string out;
    std::vector<const MapChange*> overlay;
    std::size_t tiles = 0;
    bool tilePack = false;
    for (const MapChange& c : changes) {
        switch (c.kind) {
        case Kind::Overlay: overlay.push_back(&c); break;
        case Kind::Tiles:
            if (c.identity == "pack")
                tilePack = true;
            else
                ++tiles;
            break;
        case Kind::Preview: break;
        case Kind::Unknown:
            if (c.op == Op::Change)
                unifiedDiff(c.identity, c.oldValue, c.newValue, out);
            else
                for (const std::string& line : linesOf(c.op == Op::Add ? c.newValue : c.oldValue))
                    out += (c.op == Op::Add ? "+" : "-") + line + "\n";
            break;
        default: out += changeLine(c) + "\n";
        }
        // The packs' summaries stand where their kind comes.
        const bool lastOfKind = &c == &changes.back() || (&c + 1)->kind != c.kind;
        if (!lastOfKind)
            continue;
        if (c.kind == Kind::Overlay)
            formatOverlay(overlay, out);
        if (c.kind == Kind::Tiles) {
            // diffPacks gives either the single "pack" entry or entries for cells, so here `c` is
            // the pack entry and its values say whether each side decodes.
            if (tilePack)
                out += "tiles: the tile pack changed (" + c.oldValue + " before, " + c.newValue + " now)\n";
            if (tiles)
                out += "tiles: " + std::to_string(tiles) + (tiles == 1 ? " cell" : " cells") + " changed\n";
        }
        if (c.kind == Kind::Preview)
            out += "preview picture changed\n";
    }
    return out;
}

// Counts entries of the list, not records: a unit with three changed fields adds three. The kinds
// come in the enum's order, and those without changes are left out.
std::string diff_formatStat(const std::vector<MapChange>& changes)
{
    if (changes.empty())
        return "no changes\n";
    std::array<int, kKindCount> counts{};
    for (const MapChange& c : changes)
        ++counts[static_cast<std::size_t>(c.kind)];
    std::string out;
    for (int k = 0; k < kKindCount; ++k)
        if (counts[static_cast<std::size_t>(k)]) {
            char line[64];
            // The name and its colon are padded to 16 characters, the length of "unknown
            // section:", so that the counts line up.
            std::snprintf(line, sizeof line, "%-16s %d\n", (std::string(kindName(static_cast<Kind>(k))) + ":").c_str(),
                          counts[static_cast<std::size_t>(k)]);
            out += line;
        }
    return out;
}

// Collects the lines in one list per kind and joins them in the enum's order, so the result does
// not depend on the order of kindDefs. The unknown sections follow at the end.
std::string diff_canonicalText(const Map& map)
{
    std::array<std::vector<std::string>, kKindCount> lines;
    for (const KindDef& def : kindDefs()) {
        std::vector<std::string>& into = lines[static_cast<std::size_t>(def.kind)];
        for (const Record& r : def.records(map)) {
            if (def.kind == Kind::Settings) {
                // Settings give one line per column, so a changed setting touches only its own
                // line in a text diff.
                for (std::size_t c = 0; c < def.columns.size(); ++c)
                    into.push_back(r.label + " " + def.columns[c].name + ": " + r.values[c]);
                continue;
            }
            std::string line = r.addLabel;
            std::string sep = ": ";
            for (std::size_t c = 0; c < def.columns.size(); ++c)
                if (static_cast<int>(c) != def.positionColumn) {
                    line += sep + def.columns[c].name + " " + r.values[c];
                    sep = ", ";
                }
            into.push_back(std::move(line));
        }
    }
    // The packs' cells in cell order (row by row).
    char line[96];
    for (std::size_t cell = 0; cell < kOverlayCells; ++cell)
        if (const unsigned v = overlayAt(map, cell); v >> 8 != kNoOverlay) {
            std::snprintf(line, sizeof line, "overlay %zu,%zu: %04X", cell % kOverlaySide, cell / kOverlaySide, v);
            lines[static_cast<std::size_t>(Kind::Overlay)].emplace_back(line);
        }
    if (const auto tiles = tileCells(map)) {
        for (const TileCell& t : *tiles) {
            // Undoes the packing of both numbers: cell 655380 is 10 * 65536 + 20 and prints as
            // "tile 20,10", and value 0x01020304 prints as tile 1, sub 2, level 3, extra 4.
            std::snprintf(line, sizeof line, "tile %lld,%lld: tile %llu, sub %llu, level %llu, extra %llu",
                          t.cell % 65536, t.cell / 65536, t.value >> 24, (t.value >> 16) & 0xFF,
                          (t.value >> 8) & 0xFF, t.value & 0xFF);
            lines[static_cast<std::size_t>(Kind::Tiles)].emplace_back(line);
        }
    } else {
        // A pack that cannot be decoded still leaves a line, so its text differs from that of a
        // map without tiles.
        lines[static_cast<std::size_t>(Kind::Tiles)].push_back("tiles: the tile pack does not decode");
    }
    {
        // The preview picture as a short fingerprint of its text.
        const std::string text = previewText(map);
        unsigned long long hash = 1469598103934665603ull;
        // Reading the bytes as unsigned gives the same result whether or not char is signed, and
        // the unsigned product simply wraps. Changing either constant would change this line for
        // maps whose picture is the same.
        for (const unsigned char ch : text)
            hash = (hash ^ ch) * 1099511628211ull;
        std::snprintf(line, sizeof line, "preview: %016llX", hash);
        lines[static_cast<std::size_t>(Kind::Preview)].push_back(line);
    }
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Kind kind = static_cast<Kind>(k);
        // Sorting hides the order of the map's lists. Settings keep their column order, and the
        // cells are already in numeric order, which sorting as text would spoil by putting "10,0"
        // before "2,0".
        if (kind != Kind::Settings && kind != Kind::Overlay && kind != Kind::Tiles)
            std::sort(lines[k].begin(), lines[k].end());
        for (const std::string& line : lines[k])
            out += line + "\n";
    }
    // These keep the order of the map and of their own lines, unsorted; linesOf only evens out the
    // line ends and drops blank lines at a section's end.
    for (const KeptSection& s : keptSections(map))
        for (const std::string& line : linesOf(sectionText(s)))
            out += line + "\n";
    return out;
}

} // namespace quib::diff
