/*
 * Loads a text file of bracketed sections into the tables of a TypeDatabase.
 * INF_loadInformationFrom reads the whole file into memory and wraps it in InfText, which knows
 * line ends and comment lines. parse then walks it, looks each header up in kSections, counts the
 * section's lines, calls the create function with that count and hands each line to the matching
 * reader. A reader pulls fields out with a LineScanner and inserts one entry even when the line is
 * incomplete. Sections are handled in file order, which matters because powerups look up buildings
 * already inserted.
 */
#include "typedb/INF.h"

#include "core/Fatal.h"
#include "core/Shell.h"
#include "core/Text.h"
#include "typedb/ObjectInfo.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string_view>

namespace quib {

namespace {

// The loader's non-fatal messages go to the database's shell.
void report(const TypeDatabase& db, const std::string& text)
{
    // Without a shell the message is dropped and loading goes on.
    if (Shell* shell = objectInfo_shell(db))
        shell->error(text);
}


constexpr int kMaxEntries = 32767; // counts are 16-bit
// Longest text kept from one field or section name, in characters.
constexpr std::size_t kTextLimit = 255;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
// Lower-case letters end such a token: "GApowr 2" yields "GA", and the number expected next then
// fails on 'p'.
bool isUpperToken(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }
bool isAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool isMovieToken(char c) { return isAlnum(c) || c == '_' || c == '<' || c == '>'; }
// Blanks belong to the token, so a theme's short name may hold several words and keeps trailing
// blanks.
bool isThemeToken(char c) { return isAlnum(c) || c == '_' || c == ' '; }

// Reads the fields of one entry line the way formatted input does, but never
// past the end of the line. Each step answers false once the line no longer
// matches; the fields read so far stay, the rest keep their defaults.
class LineScanner {
public:
    // Only a view is held, so the text behind the line must outlive the scanner.
    explicit LineScanner(std::string_view line) : s_(line) {}

    // "%[^,]": at least one character up to the next comma.
    bool upToComma(std::string& out) { return run(out, [](char c) { return c != ','; }); }
    // "%[^\r]": the rest of the line (at least one character).
    bool rest(std::string& out) { return run(out, [](char) { return true; }); }
    template <class Pred>
    bool token(std::string& out, Pred allowed) { return run(out, allowed); }
    // ", ": a comma and any white space after it.
    bool comma()
    {
        // The assignment both records the failure and yields false. Since ok_ is never set back,
        // later steps on the same scanner fail too.
        if (!ok_ || i_ >= s_.size() || s_[i_] != ',')
            return ok_ = false;
        ++i_;
        space();
        return true;
    }
    bool literal(char c)
    {
        if (!ok_ || i_ >= s_.size() || s_[i_] != c)
            return ok_ = false;
        ++i_;
        return true;
    }
    // " ": any white space, none included.
    bool space()
    {
        // Finding no white space is no failure; the result merely passes on whether earlier steps
        // succeeded.
        while (ok_ && i_ < s_.size() && isSpace(s_[i_]))
            ++i_;
        return ok_;
    }
    // "%d": white space, a sign, decimal digits; kept modulo 2^32.
    bool decimal(int& out)
    {
        space();
        if (!ok_)
            return false;
        // Digits are scanned with a separate index, so i_ moves past the number only once at least
        // one digit was found.
        std::size_t j = i_;
        bool negative = false;
        if (j < s_.size() && (s_[j] == '+' || s_[j] == '-'))
            negative = s_[j++] == '-';
        // Unsigned arithmetic makes overflow wrap instead of being undefined: 4294967295 ends up
        // as -1 in out.
        std::uint32_t v = 0;
        const std::size_t digitsAt = j;
        while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9')
            v = v * 10u + static_cast<std::uint32_t>(s_[j++] - '0');
        if (j == digitsAt)
            return ok_ = false;
        i_ = j;
        // Negating in unsigned form is defined for all values: "-5" gives 0 - 5 = 4294967291,
        // which converts to -5.
        out = static_cast<int>(negative ? 0u - v : v);
        return true;
    }
    // "%X": white space and base-16 digits; all 32 bits kept.
    bool hex(std::uint32_t& out)
    {
        space();
        if (!ok_)
            return false;
        std::size_t j = i_;
        std::uint32_t v = 0;
        while (j < s_.size()) {
            const char c = s_[j];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else
                break;
            // Each digit shifts the earlier ones up by four bits, and those beyond 32 bits fall
            // off the top: "1A" gives 1 * 16 + 10 = 26, "123456789" keeps 0x23456789.
            v = v * 16u + static_cast<std::uint32_t>(d);
            ++j;
        }
        if (j == i_)
            return ok_ = false;
        i_ = j;
        out = v;
        return true;
    }

private:
    // Common core of the text steps: takes the longest run of allowed characters. An empty run is
    // a failure, so two commas in a row stop the scan at the missing field.
    template <class Pred>
    bool run(std::string& out, Pred allowed)
    {
        if (!ok_)
            return false;
        std::size_t j = i_;
        while (j < s_.size() && allowed(s_[j]))
            ++j;
        if (j == i_)
            return ok_ = false;
        // Only the stored copy is cut. The position moves past the full run, so after a
        // 300-character name 255 characters are kept and the next step still finds the comma.
        out.assign(s_.substr(i_, std::min(j - i_, kTextLimit)));
        i_ = j;
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    bool ok_ = true;
};

// The file's text with the loader's line rule: from a position, step past
// the line end and then past every comment line (first character ';').
class InfText {
public:
    explicit InfText(std::string text) : t_(std::move(text)) {}

    // A zero byte ends the text just as its real end does, so whatever follows one is ignored.
    bool atEnd(std::size_t p) const { return p >= t_.size() || t_[p] == '\0'; }
    // Answers '\0' at the end, which lets callers compare characters without a bounds check of
    // their own.
    char at(std::size_t p) const { return atEnd(p) ? '\0' : t_[p]; }
    bool emptyLine(std::size_t p) const { return isLineEnd(at(p)); }

    std::size_t lineEnd(std::size_t p) const
    {
        while (!atEnd(p) && !isLineEnd(t_[p]))
            ++p;
        return p;
    }
    // The view points into t_, so it is valid only while this object lives. The line end is not
    // included.
    std::string_view line(std::size_t p) const
    {
        const std::size_t e = lineEnd(p);
        return std::string_view(t_).substr(p, e - p);
    }
    // Moves forward by at least one character unless already at the end, so loops built on it
    // finish. It stops at an empty line, which parse needs to see as the end of a section.
    std::size_t next(std::size_t p) const
    {
        p = stepLine(p);
        while (at(p) == ';')
            p = stepLine(p);
        return p;
    }

private:
    std::size_t stepLine(std::size_t p) const
    {
        // "\r\n", a lone "\n" and a lone "\r" each count as one line end. The order of the two
        // tests matters: swapped, "\r\n" would leave its "\n" behind as an extra empty line.
        p = lineEnd(p);
        if (at(p) == '\r')
            ++p;
        if (at(p) == '\n')
            ++p;
        return p;
    }
    std::string t_;
};

using EntryReader = void (*)(TypeDatabase& db, std::string_view line);

// The && chain stops at the first field that does not match, but the insert below it runs
// regardless, so the number of inserts equals the count given to create. "Plant, 1 2 3 0 0 0 PLNT
// 2 48 36" gives owner 1, width 2, height 3, short name PLNT, powerups 2, bw 48 and bh 36.
void readBuilding(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::string name, shortName;
    // One variable takes all the skipped numbers; they must still be scanned to reach the fields
    // behind them.
    int owner = 0, width = 0, height = 0, unused = 0, powerups = 0, bw = 0, bh = 0;
    s.upToComma(name) && s.comma() && s.decimal(owner) && s.decimal(width) && s.decimal(height) &&
        s.decimal(unused) && s.decimal(unused) && s.decimal(unused) && s.space() && s.token(shortName, isUpperToken) &&
        s.decimal(powerups) && s.decimal(bw) && s.decimal(bh);
    objectInfo_insertBuilding(db, name, width, height, shortName, powerups, bw, bh, owner);
}

// [Aircraft], [Units] and [Infantry] share one line form.
template <void (*Insert)(TypeDatabase&, std::string_view, int, int, std::string_view, int, int, int, int, int, int)>
void readMobile(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::string name, shortName;
    int owner = 0, unused = 0, bw = 0, bh = 0, hx = 0, hy = 0;
    s.upToComma(name) && s.comma() && s.decimal(owner) && s.decimal(unused) && s.space() &&
        s.token(shortName, isUpperToken) && s.decimal(bw) && s.decimal(bh) && s.decimal(hx) && s.decimal(hy);
    // This line form has no size fields, so 1 and 1 go where the terrain reader passes width and
    // height.
    Insert(db, name, 1, 1, shortName, 0, bw, bh, hx, hy, owner);
}

// The entire line is the name, commas included.
void readColor(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::string name;
    s.rest(name);
    objectInfo_insertColor(db, name);
}

void readPowerup(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::string name, shortName, building;
    int unused = 0;
    s.upToComma(name) && s.comma() && s.decimal(unused) && s.decimal(unused) && s.decimal(unused) && s.space() &&
        s.token(shortName, isUpperToken) && s.space() && s.token(building, isUpperToken);
    // The building is looked up as the line is read, so [Buildings] must
    // come first; otherwise the index lies outside the building table.
    // A line without a building name fits no building (an empty name would
    // otherwise match a building whose own name did not parse).
    const int index = building.empty() ? objectInfo_numBuildings(db) + 1 : objectInfo_getShortNamedBuilding(db, building);
    // With 10 buildings in the table, a line lacking a building name passes 11 here.
    objectInfo_insertPowerup(db, name, 1, 1, shortName, index);
}

void readTerrain(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::string name, shortName;
    int width = 0, height = 0, bw = 0, bh = 0, hx = 0, hy = 0;
    // Unlike in a building line, the short name comes directly after the comma and the size
    // follows it. comma() has already passed the blanks between them.
    s.upToComma(name) && s.comma() && s.token(shortName, isUpperToken) && s.decimal(width) && s.decimal(height) &&
        s.decimal(bw) && s.decimal(bh) && s.decimal(hx) && s.decimal(hy);
    objectInfo_insertTerrain(db, name, width, height, shortName, 0, bw, bh, hx, hy);
}

// These lines have no name and no commas, only fields parted by white space, the first two in base
// 16: "1A 2F 10 20 0 0" gives value 26, picture 47, bw 10 and bh 20.
void readOverlay(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::uint32_t value = 0, picture = 0;
    int bw = 0, bh = 0, hx = 0, hy = 0;
    s.hex(value) && s.hex(picture) && s.decimal(bw) && s.decimal(bh) && s.decimal(hx) && s.decimal(hy);
    objectInfo_insertOverlay(db, static_cast<int>(value), static_cast<int>(picture), bw, bh, hx, hy);
}

void readMovie(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::string name, shortName;
    int number = 0;
    s.upToComma(name) && s.comma() && s.token(shortName, isMovieToken) && s.decimal(number);
    objectInfo_insertMovie(db, name, shortName, number);
}

void readTheme(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::string name, shortName;
    int number = 0;
    // The space() step is needed because the theme token accepts blanks itself and would otherwise
    // start with the one after the number.
    s.upToComma(name) && s.comma() && s.decimal(number) && s.space() && s.token(shortName, isThemeToken);
    objectInfo_insertTheme(db, name, shortName, number);
}

void readAction(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::string name, shortName;
    // The second field runs to the end of the line, so it may contain commas; the first may not.
    s.upToComma(name) && s.comma() && s.rest(shortName);
    objectInfo_insertAction(db, name, shortName);
}

void readTriggerAction(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::string name;
    int id = 0, kind = 0;
    std::array<std::string, 7> params;
    bool ok = s.upToComma(name) && s.comma() && s.decimal(id) && s.comma() && s.decimal(kind) && s.comma();
    // Six parameters end at a comma and the seventh takes the rest of the line. A shorter line
    // keeps what was read: "Text, 11, 4, 0, 7" gives id 11, kind 4, params "0" and "7", and five
    // empty strings.
    for (std::size_t i = 0; ok && i < 6; ++i)
        ok = s.upToComma(params[i]) && s.comma();
    if (ok)
        s.rest(params[6]);
    objectInfo_insertTriggerAction(db, name, id, kind, params);
}

void readTriggerEvent(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::string name, p1, p2;
    int id = 0, kind = 0;
    // A line ending after its first parameter still fills p1; the missing comma then leaves p2
    // empty.
    s.upToComma(name) && s.comma() && s.decimal(id) && s.comma() && s.decimal(kind) && s.comma() &&
        s.upToComma(p1) && s.comma() && s.rest(p2);
    objectInfo_insertTriggerEvent(db, name, id, kind, p1, p2);
}

// The insert function is a template argument, so each instance is a plain function that fits
// EntryReader.
template <void (*Insert)(TypeDatabase&, std::string_view, int)>
void readNamedNumber(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::string name;
    int id = 0;
    s.upToComma(name) && s.comma() && s.decimal(id);
    Insert(db, name, id);
}

void readAiTrigger(TypeDatabase& db, std::string_view line)
{
    LineScanner s(line);
    std::uint32_t id = 0;
    std::string name;
    // '=' must follow the digits directly, and blanks after it become part of the name.
    // "01000000=Rush" gives id 16777216 and name "Rush".
    s.hex(id) && s.literal('=') && s.rest(name);
    objectInfo_insertAiTrigger(db, name, static_cast<std::int32_t>(id));
}

// Binds a section name to its table: create is called once per section found, with the entry
// count, before read is called for its lines.
struct SectionKind {
    std::string_view name;
    void (*create)(TypeDatabase&, int);
    EntryReader read;
};

// Names are matched exactly, including case and inner blanks. The order of rows here does not
// affect the order of loading.
const SectionKind kSections[] = {
    {"Buildings", objectInfo_createBuildings, readBuilding},
    {"Aircraft", objectInfo_createAircraft, readMobile<objectInfo_insertAircraft>},
    {"Units", objectInfo_createUnits, readMobile<objectInfo_insertUnit>},
    {"Infantry", objectInfo_createInfantry, readMobile<objectInfo_insertInfantry>},
    {"Colors", objectInfo_createColors, readColor},
    {"Powerups", objectInfo_createPowerups, readPowerup},
    {"Terrain", objectInfo_createTerrain, readTerrain},
    {"Overlay", objectInfo_createOverlay, readOverlay},
    {"Movies", objectInfo_createMovies, readMovie},
    {"Themes", objectInfo_createThemes, readTheme},
    {"Unit actions", objectInfo_createActions, readAction},
    {"Trigger actions", objectInfo_createTriggerActions, readTriggerAction},
    {"Trigger events", objectInfo_createTriggerEvents, readTriggerEvent},
    {"Script actions", objectInfo_createScriptActions, readNamedNumber<objectInfo_insertScriptAction>},
    {"Attack targets", objectInfo_createAttackTargets, readNamedNumber<objectInfo_insertAttackTarget>},
    {"AITriggerTypes", objectInfo_createAiTriggers, readAiTrigger},
};

// Walks the text: recognised sections fill their tables, everything else
// is passed over.
void parse(TypeDatabase& db, const InfText& text, const std::string& path)
{
    std::size_t p = 0;
    while (!text.atEnd(p)) {
        // Passes over empty lines, text before the first header and the entries of unrecognised
        // sections.
        if (text.at(p) != '[') {
            p = text.next(p);
            continue;
        }
        // p is on a '[', so p + 1 is at most the text's length and the view is valid even if the
        // bracket is the last character.
        std::string_view header = text.line(p + 1);
        const auto close = header.find(']');
        // Without a ']' close is npos, the minimum becomes the limit, and the name is the rest of
        // the line, at most 255 characters.
        const std::string_view name = header.substr(0, std::min(close, kTextLimit));
        const SectionKind* kind = nullptr;
        for (const auto& k : kSections)
            if (k.name == name)
                kind = &k;
        if (!kind) {
            // The name is a view without a terminating zero, hence the explicit length in the
            // format.
            report(db, text_format("\"%s\" contains a section ( [%.*s] ) which is not recognized.\n\nThis is a "
                              "minor problem, which probably won't affect editing, but you should contact the "
                              "author about it.",
                              path.c_str(), static_cast<int>(name.size()), name.data()));
            // The rest of the header line is passed over too: a line of many
            // brackets is one unrecognised header, not one per bracket.
            p = text.next(p);
            continue;
        }
        const std::size_t first = text.next(p);
        int n = 0;
        // Counts first because create needs the size. Only an empty line or the end of the text
        // closes a section: comment lines are neither counted nor a break, while a line of blanks,
        // or one starting with '[', counts as an entry.
        for (std::size_t q = first; !text.atEnd(q) && !text.emptyLine(q); q = text.next(q))
            ++n;
        const int taken = std::min(n, kMaxEntries);
        kind->create(db, taken);
        std::size_t q = first;
        // Steps over all n lines even when fewer are taken, so that p ends up behind the section.
        // Of 40000 entries, 32767 are read and 7233 passed over.
        for (int i = 0; i < n; ++i, q = text.next(q))
            if (i < taken)
                kind->read(db, text.line(q));
        p = q;
    }
}

// True when not one of the sixteen tables holds an entry.
bool allTablesEmpty(const TypeDatabase& db)
{
    const int counts[] = {
        objectInfo_numBuildings(db),      objectInfo_numAircraft(db),      objectInfo_numUnits(db),
        objectInfo_numInfantry(db),       objectInfo_numColors(db),        objectInfo_numPowerups(db),
        objectInfo_numTerrain(db),        objectInfo_numOverlay(db),       objectInfo_numMovies(db),
        objectInfo_numThemes(db),         objectInfo_numActions(db),       objectInfo_numTriggerActions(db),
        objectInfo_numTriggerEvents(db),  objectInfo_numScriptActions(db), objectInfo_numAttackTargets(db),
        objectInfo_numAiTriggers(db),
    };
    return std::all_of(std::begin(counts), std::end(counts), [](int n) { return n == 0; });
}

} // namespace

// Returns false only when the file was read but left all tables empty; a file that cannot be found
// or fully read goes to crash instead.
bool INF_loadInformationFrom(TypeDatabase& db, const std::string& path)
{
    const char* name = path.c_str();
    std::error_code ec;
    std::ifstream in;
    // Opening a directory as a stream can succeed on some platforms, so it is ruled out first.
    // Binary mode keeps line ends as they are, so the bytes read can be compared with the file
    // size.
    if (!std::filesystem::is_directory(path, ec))
        in.open(path, std::ios::binary);
    if (!in.is_open() || !in)
        crash(INF_notFoundText(path));
    // On failure the size is meaningless, so it is used only while ec is clear. The text then
    // starts empty and the loop below reads everything.
    const auto size = std::filesystem::file_size(path, ec);
    std::string text;
    try {
        // In one read of the size the file has, then whatever it grew by.
        if (!ec)
            text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Cuts off the unread tail before anything is appended; otherwise zero bytes would stay in
        // the middle and end the text early.
        text.resize(static_cast<std::size_t>(in.gcount()));
        char more[1 << 12];
        // A read that got exactly the requested bytes has not yet seen the end of the file, so at
        // least one more is tried. A short read sets the end flag and skips the loop.
        while (in && !in.eof()) {
            in.read(more, sizeof more);
            text.append(more, static_cast<std::size_t>(in.gcount()));
        }
    } catch (const std::bad_alloc&) {
        crash(text_format("Unable to load required file \"%s\".\nExiting.", name));
    } catch (const std::exception&) {
        // Catches, for one, the length error that resize throws for a size beyond what a string
        // can hold.
        crash(text_format("Unable to load entire required file \"%s\".\nExiting.", name));
    }
    // Tests bad() and not fail(), because the last short read sets the fail flag in a normal load
    // too. The size test catches a file that delivered fewer bytes than it reported.
    if (in.bad() || (!ec && text.size() < size))
        crash(text_format("Unable to load entire required file \"%s\".\nExiting.", name));
    // The temporary InfText lives until parse returns, which keeps the line views handed to the
    // readers valid.
    parse(db, InfText(std::move(text)), path);
    if (allTablesEmpty(db)) {
        report(db, text_format("The type database \"%s\" holds no entries: every one of its tables is empty, so there "
                          "is nothing to place on a map or to choose in the settings windows.",
                          name));
        return false;
    }
    return true;
}

std::string INF_notFoundText(const std::string& path)
{
    return text_format("Unable to find required file \"%s\".\nExiting.", path.c_str());
}

// The name is relative, so the file is looked for in the current working directory.
bool INF_loadInformation(TypeDatabase& db) { return INF_loadInformationFrom(db, "Quib.inf"); }

} // namespace quib
