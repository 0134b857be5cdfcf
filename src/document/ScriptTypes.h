#pragma once
// Script types: numbered lists of script commands, each with one parameter,
// that a team carries out. The [ScriptTypes] list section enumerates their
// IDs; each script type has its own section named by its ID, holding its
// name and one "position=command,parameter" line per command.
#include "core/KeptLines.h"
#include "document/IdSections.h"
#include "document/TeamTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quib {

struct Map;

inline constexpr int kScripttypeCapacity = 5000;
// The no-record index: getFree on a full table, getIDd when nothing matches,
// a team type's reference that names no script type.
inline constexpr int kScripttypeNone = kScripttypeCapacity + 1;
inline constexpr int kScriptLineCapacity = 50;
// Answer of getNewLine / getNumLines when no line can be had.
inline constexpr int kScriptLineNone = kScriptLineCapacity + 1;

struct ScriptLine {
    // The script action's number as the game numbers it; kept even when the
    // type database does not list it.
    std::int32_t command = 0;
    // Real files pack a kind into the upper half (131089 = 0x20011), so
    // the parameter holds all 32 bits.
    std::int32_t parameter = 0;
    friend bool operator==(const ScriptLine&, const ScriptLine&) = default;
};

// How a line stood in the file: its key ("8" where line 7 was left out) and
// any text after the parameter (a comment such as "\t;24"). Written back
// until the line list or the line is changed.
struct ScriptLineText {
    std::string key;
    std::string tail;
    // The command's text, and the parameter's with the comma before it,
    // when their numbers would not write them back as read ("1=21," keeps
    // "," and "1=21" keeps ""); written until that field changes.
    std::optional<std::string> command;
    std::optional<std::string> parameter;
    friend bool operator==(const ScriptLineText&, const ScriptLineText&) = default;
};

struct Scripttype {
    std::int16_t active = 0;
    std::string name;
    std::uint32_t id = 0;
    std::int16_t numLines = 0;
    std::array<ScriptLine, kScriptLineCapacity> lines{};
    // Per line as read (empty when the lines are numbered by position).
    std::vector<ScriptLineText> lineText;
    // Lines of the section that the reader does not take (keys it does not
    // know, a second Name, lines beyond the line capacity). keptAt[i] and
    // nameAt count the script lines read before the kept line / Name, so
    // that each is written back where it stood.
    KeptLines kept;
    std::vector<int> keptAt;
    int nameAt = 0;
    std::size_t keptBeforeName = 0;
    // The section's Name was read (or set); a record declared by a file
    // (fromFile) is written without a key its section lacked, and not at
    // all when the file gave it no section.
    bool nameSeen = false;
    bool fromFile = false;
    // The file had a section of the record's ID for it (even an empty one).
    bool sectionRead = false;
    friend bool operator==(const Scripttype&, const Scripttype&) = default;
};

struct Scripttypes : IdRecords<Scripttype, kScripttypeCapacity> {};

// scripttype_create, _getFree, _delete, _readListLine for [ScriptTypes] and the rest
// (document/IdSections.h).
QUIB_ID_TABLE_DECLARE(scripttype, Scripttypes);

// Appends a line: returns its position, or kScriptLineNone when the record
// is full or the index invalid. Changing the line list numbers the lines by
// position from then on.
int scripttype_getNewLine(Scripttypes& t, int index);
// numLines, or kScriptLineNone for a free record.
int scripttype_getNumLines(const Scripttypes& t, int index);
// Setting a line's field to another value drops the text kept after its
// parameter; setting the value it holds changes nothing.
void scripttype_setCommand(Scripttypes& t, int index, int position, std::int32_t v);
void scripttype_setParameter(Scripttypes& t, int index, int position, std::int32_t v);
// 0 for a free record or an invalid position.
std::int32_t scripttype_getCommand(const Scripttypes& t, int index, int position);
std::int32_t scripttype_getParameter(const Scripttypes& t, int index, int position);
// Removes the line at a position below numLines; later lines move up.
void scripttype_deleteLine(Scripttypes& t, int index, int position);
// Moves the line at `from` to `to` (both below numLines), the lines between
// shifting by one; each line keeps its texts as read. False when nothing
// moves.
bool scripttype_moveLine(Scripttypes& t, int index, int from, int to);

// Every record in use, in index order: "\r\n[%.8X]\r\n", Name, one
// "%d=%d,%d" per line, the kept lines; a record the file declared is
// written the way its section stood (see Scripttype), and not at all when
// the file gave it no section.
void scripttype_writeSections(const Map& map, std::string& out);

} // namespace quib
