#pragma once
// A plain tokenizer of scenario text and the comparison of a file with its
// save, shared by the corpus test and the scenario fuzz target. It knows the
// file format, not the reader: lines end at CR LF, LF or CR; a line whose
// first character other than blanks is "[" is a header (the name runs to
// the first "]"; a header without one names no known section); the
// non-empty lines after a header up to the next header are its body (an
// empty line does not end a section); lines before the first header are no
// part of the file's content. A leading UTF-8 byte order mark is an encoding mark, not text.
// Standard library only, so that the fuzz targets can use it too.
//
// What a save may change, and nothing else:
// - lines before the first header are dropped, and [Digest];
// - the order of sections and of the lines of a known section;
// - the keys of list sections, whose keys are mere numbering and which the
//   writer numbers afresh: [Houses], [VariableNames], [Units], [Infantry],
//   [Aircraft], [Structures], [Tubes], the lists [ScriptTypes],
//   [TaskForces] and [TeamTypes], and the numbered base-node keys ("000")
//   of a house's section; their values must survive instead (the keys of
//   [Terrain] and [CellTags] are cell numbers, those of [Waypoints]
//   waypoint numbers, those of a script's or task force's own section line
//   numbers the writer keeps: they must survive as they are);
// - the numbered lines of the packs: the joined values of [IsoMapPack5] and
//   [PreviewPack] must be equal, those of [OverlayPack] and
//   [OverlayDataPack] too, or where the caller's `samePack` says so, decode
//   to the same cells;
// - sections the writer always writes may appear with an empty body.
// A section the reader does not know comes back line for line.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quib::inidiff {

struct Section {
    // Body lines in file order; a name that appears more than once has the
    // bodies of all its sections, one after another.
    std::vector<std::string> lines;
    int count = 0; // how many headers carried the name
};

struct Document {
    std::map<std::string, Section> sections;
};

inline std::string_view stripBom(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return text;
}

// Calls `take(line, end)` for every line, `end` being its line break ("" for
// a last line without one).
// The first CR or LF at or after `pos`, or the end of the text: memchr in
// windows, so that a text whose lines all end one way never makes the
// search for the other character run to the end.
inline std::size_t lineEndAt(std::string_view text, std::size_t pos)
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

template <class F>
void eachLine(std::string_view text, F&& take)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = lineEndAt(text, pos);
        std::size_t next = end;
        if (next < text.size())
            next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        take(text.substr(pos, end - pos), text.substr(end, next - end));
        pos = next;
    }
}

inline Document parse(std::string_view text)
{
    Document doc;
    Section* current = nullptr;
    eachLine(stripBom(text), [&](std::string_view line, std::string_view) {
        const auto bracket = line.find_first_not_of(" \t");
        if (line.empty()) {
            return;
        } else if (bracket != std::string_view::npos && line[bracket] == '[') {
            line.remove_prefix(bracket);
            const auto close = line.find(']');
            // A header without its "]" names no section: it is a section of
            // its own, named by its whole text and a "]" (which no name of a
            // closed header holds), so that "[OverlayPack" is never taken
            // for [OverlayPack].
            current = &doc.sections[close == std::string_view::npos ? std::string(line.substr(1)) + "]"
                                                                    : std::string(line.substr(1, close - 1))];
            ++current->count;
        } else if (current) {
            current->lines.emplace_back(line);
        }
    });
    return doc;
}

// The number (1-based) of the first line whose break is not CR LF, or
// nullopt when every line ends with CR LF.
inline std::optional<std::size_t> firstLineWithoutCrLf(std::string_view text)
{
    std::optional<std::size_t> found;
    std::size_t n = 0;
    eachLine(text, [&](std::string_view, std::string_view end) {
        ++n;
        if (!found && end != "\r\n")
            found = n;
    });
    return found;
}

inline std::string keyOf(const std::string& line)
{
    const auto eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(0, eq);
}

inline std::string valueOf(const std::string& line)
{
    const auto eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(eq + 1);
}

// "digits=" and nothing after it.
inline bool namelessEntry(const std::string& line)
{
    const auto eq = line.find('=');
    return eq != std::string::npos && eq > 0 && eq + 1 == line.size() &&
           std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(eq),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Without the blanks around it: a key the reader takes with blanks is
// written without them, which changes no key.
inline std::string trimmed(const std::string& s)
{
    const auto from = s.find_first_not_of(" \t");
    if (from == std::string::npos)
        return "";
    return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

inline std::string joinedValues(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const auto& l : lines)
        if (l.find('=') != std::string::npos)
            joined += valueOf(l);
    return joined;
}

inline const std::set<std::string>& listSections()
{
    static const std::set<std::string> s = {"Houses", "VariableNames", "Units",       "Infantry",   "Aircraft",
                                            "Structures", "Tubes",     "ScriptTypes", "TaskForces", "TeamTypes"};
    return s;
}

inline const std::set<std::string>& packSections()
{
    static const std::set<std::string> s = {"IsoMapPack5", "PreviewPack", "OverlayPack", "OverlayDataPack"};
    return s;
}

// Sections the writer writes whatever the file held.
inline const std::set<std::string>& alwaysWritten()
{
    static const std::set<std::string> s = {
        "SpecialFlags", "Basic",       "VariableNames", "Lighting",   "Houses",   "Map",     "Waypoints",
        "CellTags",     "Terrain",     "Units",         "Infantry",   "Aircraft", "Structures", "Tubes",
        "ScriptTypes",  "TaskForces",  "TeamTypes",     "Triggers",   "Events",   "Actions", "Tags",
        "AITriggerTypes", "AITriggerTypesEnable"};
    return s;
}

inline const std::set<std::string>& fixedSections()
{
    static const std::set<std::string> s = [] {
        std::set<std::string> k = alwaysWritten();
        k.insert({"Preview", "PreviewPack", "IsoMapPack5", "OverlayPack", "OverlayDataPack", "Digest"});
        return k;
    }();
    return s;
}

inline std::vector<std::string> fieldsOf(const std::string& value)
{
    std::vector<std::string> out(1);
    for (char c : value) {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// A name of 1 to 8 base-16 digits starting with 0: the own section of a
// script type, task force or team type.
inline bool isIdName(const std::string& name)
{
    return !name.empty() && name.size() <= 8 && name.front() == '0' &&
           name.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}

// The names of the sections that the reader may take as a house's own: the
// houses [Houses] declares and those that objects, triggers, a team type's
// House or [Basic] Player name.
inline std::set<std::string> houseNames(const Document& d)
{
    std::set<std::string> names;
    auto lines = [&](const char* name) -> const std::vector<std::string>* {
        const auto it = d.sections.find(name);
        return it == d.sections.end() ? nullptr : &it->second.lines;
    };
    if (const auto* l = lines("Houses"))
        for (const auto& line : *l)
            names.insert(valueOf(line));
    for (const char* s : {"Units", "Infantry", "Aircraft", "Structures", "Triggers"})
        if (const auto* l = lines(s))
            for (const auto& line : *l)
            {
                const std::string value = valueOf(line);
                names.insert(value.substr(0, value.find(',')));
            }
    if (const auto* l = lines("Basic"))
        for (const auto& line : *l)
            if (keyOf(line) == "Player")
                names.insert(valueOf(line));
    for (const auto& [name, s] : d.sections)
        if (isIdName(name))
            for (const auto& line : s.lines)
                if (keyOf(line) == "House")
                    names.insert(valueOf(line));
    return names;
}

inline bool isNumbering(const std::string& key)
{
    return !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
}

struct Options {
    // Lines: every line (key and value) must come back, and nothing may be
    // added. Keys only: no key may vanish (the fuzz oracle, which sees
    // values the reader rightly normalises); blanks around a key and a key
    // read twice do not count.
    bool wholeLines = true;
    // Equality of two joined pack texts of `section`; null: equal texts.
    std::function<bool(const std::string& section, const std::string&, const std::string&)> samePack;
};

// Every difference beyond the documented ones, one text each.
inline std::vector<std::string> compare(const Document& before, const Document& after, const Options& o)
{
    std::vector<std::string> found;
    const std::set<std::string> houses = houseNames(before);
    auto known = [&](const std::string& name) {
        return fixedSections().count(name) || isIdName(name) || houses.count(name);
    };
    // One comparable text per line; list keys and house base-node keys are
    // numbering and left out.
    auto comparable = [&](const std::string& name, const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        const bool list = listSections().count(name) > 0;
        const bool house = houses.count(name) > 0 && !fixedSections().count(name);
        for (const auto& l : lines) {
            const bool numbered = l.find('=') != std::string::npos && (list || (house && isNumbering(keyOf(l))));
            if (o.wholeLines)
                out.push_back(numbered ? valueOf(l) : l);
            else if (!list && !(numbered && house))
                out.push_back(trimmed(keyOf(l)));
        }
        std::sort(out.begin(), out.end());
        if (!o.wholeLines) // a key read twice is one key
            out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    auto missing = [](const std::vector<std::string>& want, const std::vector<std::string>& got) {
        std::vector<std::string> d;
        std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(d));
        return d;
    };
    auto report = [&](const std::string& name, const char* what, const std::vector<std::string>& lines) {
        if (!lines.empty())
            found.push_back("[" + name + "] " + std::to_string(lines.size()) + " " + what + ", first: " + lines.front());
    };

    for (const auto& [name, s] : before.sections) {
        if (name == "Digest")
            continue;
        const auto it = after.sections.find(name);
        if (it == after.sections.end()) {
            found.push_back("[" + name + "] lost");
            continue;
        }
        const Section& a = it->second;
        if (packSections().count(name)) {
            const std::string x = joinedValues(s.lines), y = joinedValues(a.lines);
            if (!(o.samePack ? o.samePack(name, x, y) : x == y))
                found.push_back("[" + name + "] pack changed");
            continue;
        }
        if (!known(name)) {
            if (s.lines != a.lines || s.count != a.count)
                found.push_back("[" + name + "] (not a section the editor reads) did not come back line for line");
            continue;
        }
        if (!o.wholeLines && listSections().count(name)) {
            // Keys are numbering: as many distinct entries must come back. A
            // house entry without a name ("0=") declares no house and is
            // not written (kept, its number would clash with a written one).
            std::set<std::string> values;
            for (const auto& l : s.lines)
                if (!(name == "Houses" && namelessEntry(l)))
                    values.insert(valueOf(l));
            if (a.lines.size() < values.size())
                found.push_back("[" + name + "] " + std::to_string(values.size() - a.lines.size()) + " entries lost");
            continue;
        }
        const auto want = comparable(name, s.lines), got = comparable(name, a.lines);
        report(name, o.wholeLines ? "line(s) lost or changed" : "key(s) lost", missing(want, got));
        if (o.wholeLines)
            report(name, "line(s) added", missing(got, want));
        // The lines of a section whose keys are not numbering keep their
        // order (a diff would show them moved).
        if (o.wholeLines && want == got && !listSections().count(name) && !houses.count(name) && s.lines != a.lines)
            found.push_back("[" + name + "] lines in another order");
    }
    if (o.wholeLines)
        for (const auto& [name, a] : after.sections)
            if (!before.sections.count(name) && !(alwaysWritten().count(name) && a.lines.empty()))
                found.push_back("[" + name + "] added (" + std::to_string(a.lines.size()) + " lines)");
    return found;
}

// The whole check of a file against its save: `compare`, and every line of
// the save ends with CR LF.
inline std::vector<std::string> saveFindings(std::string_view file, std::string_view save, const Options& o)
{
    std::vector<std::string> found = compare(parse(file), parse(save), o);
    if (const auto line = firstLineWithoutCrLf(save))
        found.push_back("line " + std::to_string(*line) + " of the save does not end with CR LF");
    return found;
}

} // namespace quib::inidiff
