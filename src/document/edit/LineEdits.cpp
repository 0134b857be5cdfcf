// The line edits of script types and task forces.
#include "document/edit/Edits.h"

#include "document/edit/EditorAccess.h"

#include "document/Map.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"

namespace quib::edit {

namespace {

// How the edits reach the line list of one kind of record.
struct LineOps {
    // Must name the module that the functions below change: a step is given only this part and the
    // record as its target, so a change made elsewhere would not be covered by it.
    DocPart part;
    const char* noun; // in step texts: "Add command", "Delete command" ...
    int capacity;     // lines a record holds
    int none;         // the line count of a record not in use
    // Plain function pointers: the lambdas in the tables below capture nothing, so they convert to
    // these and the tables can be constexpr.
    int (*numLines)(const Map&, int record);
    int (*add)(Map&, int record);
    void (*remove)(Map&, int record, int line);
    bool (*move)(Map&, int record, int from, int to);
};

constexpr LineOps kScriptLines{
    DocPart::Scripttypes,
    "command",
    kScriptLineCapacity,
    kScriptLineNone,
    [](const Map& m, int r) { return scripttype_getNumLines(map_getScripttypes(m), r); },
    [](Map& m, int r) { return scripttype_getNewLine(map_getScripttypes(m), r); },
    [](Map& m, int r, int l) { scripttype_deleteLine(map_getScripttypes(m), r, l); },
    [](Map& m, int r, int from, int to) { return scripttype_moveLine(map_getScripttypes(m), r, from, to); },
};

constexpr LineOps kTaskforceLines{
    DocPart::Taskforces,
    "task force unit",
    kTaskforceLineCapacity,
    kTaskforceLineNone,
    [](const Map& m, int r) { return taskforce_getNumLines(map_getTaskforces(m), r); },
    [](Map& m, int r) { return taskforce_getNewLine(map_getTaskforces(m), r); },
    [](Map& m, int r, int l) { taskforce_deleteLine(map_getTaskforces(m), r, l); },
    [](Map& m, int r, int from, int to) { return taskforce_moveLine(map_getTaskforces(m), r, from, to); },
};

// A record not in use answers `none` as its line count.
bool lineInUse(const LineOps& ops, const Map& map, int record, int line)
{
    const int n = ops.numLines(map, record);
    // Lines count from 0: with three lines in the record, 0 to 2 pass while -1 and 3 fail. The
    // test against `none` comes first, so that value is never taken for a real count.
    return n != ops.none && line >= 0 && line < n;
}

std::optional<int> addLine(Document& doc, const LineOps& ops, int record)
{
    const int n = ops.numLines(doc.map(), record);
    // Checked before apply, so a refused add makes no step. A record with capacity - 1 lines still
    // takes one more; a full one does not.
    if (n == ops.none || n >= ops.capacity)
        return std::nullopt;
    int made = ops.none;
    // The lambda sets `made` by reference while apply runs, which is how the result of `add` gets
    // out of the step.
    apply(doc, std::string("Add ") + ops.noun, {{ops.part, record}}, [&](Map& m) { made = ops.add(m, record); });
    return made;
}

bool deleteLine(Document& doc, const LineOps& ops, int record, int line)
{
    if (!lineInUse(ops, doc.map(), record, line))
        return false;
    apply(doc, std::string("Delete ") + ops.noun, {{ops.part, record}}, [&](Map& m) { ops.remove(m, record, line); });
    return true;
}

bool moveLine(Document& doc, const LineOps& ops, int record, int from, int to)
{
    // Both ends must be existing lines, so `to` cannot be one past the last: with three lines, 0
    // to 2 is accepted and 0 to 3 refused. Equal ends would change nothing and are refused too.
    if (from == to || !lineInUse(ops, doc.map(), record, from) || !lineInUse(ops, doc.map(), record, to))
        return false;
    apply(doc, std::string("Move ") + ops.noun, {{ops.part, record}}, [&](Map& m) { ops.move(m, record, from, to); });
    return true;
}

} // namespace

// Gives nullopt when the script is not in use or already full.
std::optional<int> addScriptLine(Editor editor, int script)
{
    return addLine(documentOf(editor), kScriptLines, script);
}
bool deleteScriptLine(Editor editor, int script, int line)
{
    return deleteLine(documentOf(editor), kScriptLines, script, line);
}
bool moveScriptLine(Editor editor, int script, int from, int to)
{
    return moveLine(documentOf(editor), kScriptLines, script, from, to);
}

std::optional<int> addTaskforceLine(Editor editor, int taskforce)
{
    return addLine(documentOf(editor), kTaskforceLines, taskforce);
}
// Gives false, with the map untouched, when the task force is not in use or has no such line.
bool deleteTaskforceLine(Editor editor, int taskforce, int line)
{
    return deleteLine(documentOf(editor), kTaskforceLines, taskforce, line);
}
bool moveTaskforceLine(Editor editor, int taskforce, int from, int to)
{
    return moveLine(documentOf(editor), kTaskforceLines, taskforce, from, to);
}

} // namespace quib::edit
