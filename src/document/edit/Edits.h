#pragma once
// The edit layer: the only way the editor changes a document. Every
// operation here is one undoable step (or joins the open transaction) and
// sends change notices; undo swaps back exactly what the step replaced.
// The operations take an Editor (a Document converts to one); the two
// building blocks that hand a change a mutable Map (apply, editRecord) take
// the Document itself, which the user interface never holds.
#include "document/Coordinate.h"
#include "document/Document.h"
#include "document/edit/Editor.h"
#include "document/edit/Held.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quib {
struct Map;
}

namespace quib::edit {

// Makes `change` to the document as one step named `text`. `targets` names
// every record and module the change may touch: what they hold before is
// kept for undo, and observers are told of each. With a merge key the step
// folds into the step before it when that one has the same key.
// For the edit layer's operations, the core and the tests.
void apply(Document& doc, std::string text, std::vector<Target> targets, const std::function<void(Map&)>& change,
           std::optional<MergeKey> key = std::nullopt);

// Groups the steps of one drag, paint stroke or window store into one.
// Commit makes them one step; a transaction that is not committed takes
// its changes back when it ends. Transactions nest: only the outermost one
// becomes a step.
class Transaction {
public:
    Transaction(Editor editor, std::string text);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Document& doc_;
    bool open_ = true;
};

// The kinds of placed objects, numbered as the picking answers them.
enum class ObjectKind : int {
    None = 0,
    Structure = 1,
    Unit = 2,
    Infantry = 3,
    Aircraft = 4,
    Waypoint = 5,
    Terrain = 6,
    Tube = 7,
    Celltag = 8,
};

DocPart partOf(ObjectKind kind);
// The kind's name in step texts: "building", "unit", "terrain object" ...
std::string objectKindName(ObjectKind kind);
// Where the object stands (a tunnel: its start cell); nothing when the slot
// is not in use.
std::optional<Coordinate> objectPosition(const Map& map, ObjectKind kind, int slot);

// Places a new object of `kind` in its table's first free slot at `cell`;
// `type` and `house` are used by the kinds that have them. Answers the
// slot, or nothing when the table is full.
std::optional<int> placeObject(Editor editor, ObjectKind kind, Coordinate cell, std::int16_t type = 0,
                               std::int16_t house = 0);
// Moves the object (a tunnel by its start cell); false when the slot is not
// in use or the object is there already.
bool moveObject(Editor editor, ObjectKind kind, int slot, Coordinate cell);
// Deletes the object; false when the slot is not in use.
bool deleteObject(Editor editor, ObjectKind kind, int slot);
// Gives waypoint `from` the number `to` (it takes over the cell; a waypoint
// that had that number is replaced). False when nothing changes.
bool renumberWaypoint(Editor editor, int from, int to);

// Tunnel steps; `step` is the entry that starts at the chosen cell.
bool insertTubeSegment(Editor editor, int tube, int step);
bool deleteTubeSegment(Editor editor, int tube, int step);
bool turnTubeSegment(Editor editor, int tube, int step, bool clockwise);

// One cell of both overlay layers; a paint stroke is a transaction of such
// cells. False when the cell lies outside the layers or holds them already.
bool setOverlay(Editor editor, Coordinate cell, std::uint8_t type, std::uint8_t data);

// Changes one record (or module) through `change`: the store of a settings
// window or a property window. Consecutive edits with the same `field` of
// the same record fold into one step. For the edit layer's operations, the
// core and the tests, as apply.
void editRecord(Document& doc, Target target, std::string text, const std::function<void(Map&)>& change,
                int field = -1);

// Scripting records. Creating answers the new index, or nothing when the
// table is full; deleting re-aims the references that other records hold,
// and undo puts them back.
std::optional<int> createTrigger(Editor editor);
bool deleteTrigger(Editor editor, int index);
// The events and actions of trigger `trigger`: a new one is appended (the
// type database's first kind, parameters 0) and its position answered, or
// nothing when the trigger is not in use or its list is full; a delete
// answers false for a position not in use. Each is one step that holds the
// one trigger.
std::optional<int> addTriggerEvent(Editor editor, int trigger);
bool deleteTriggerEvent(Editor editor, int trigger, int position);
std::optional<int> addTriggerAction(Editor editor, int trigger);
bool deleteTriggerAction(Editor editor, int trigger, int position);
std::optional<int> createTeamtype(Editor editor);
bool deleteTeamtype(Editor editor, int index);
std::optional<int> createScripttype(Editor editor);
bool deleteScripttype(Editor editor, int index);
std::optional<int> createTaskforce(Editor editor);
bool deleteTaskforce(Editor editor, int index);
std::optional<int> createVariable(Editor editor, const std::string& name);
bool deleteVariable(Editor editor, int index);

// The lines of a script type (its commands) and of a task force (its units),
// each edit one step that holds the one record. Adding appends a cleared
// line and answers its position, or nothing when the record is not in use
// or its lines are full; deleting and moving answer false, and make no
// step, for a line not in use or a move onto itself.
std::optional<int> addScriptLine(Editor editor, int script);
bool deleteScriptLine(Editor editor, int script, int line);
bool moveScriptLine(Editor editor, int script, int from, int to);
std::optional<int> addTaskforceLine(Editor editor, int taskforce);
bool deleteTaskforceLine(Editor editor, int taskforce, int line);
bool moveTaskforceLine(Editor editor, int taskforce, int from, int to);

// Every module back to its reset values, as one step; the file stays.
void newMap(Editor editor);

// The size of a new map: its Size width and height and the tiles its
// LocalSize shows (leftmost, topmost, rightmost, bottommost).
struct NewMapSize {
    int width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
};
// The largest width and height of a map (its overlay layers' side).
inline constexpr int kNewMapMaxSide = 512;
// "" when the size makes a map, else what is wrong with it.
std::string newMapSizeProblem(const NewMapSize& size);
// A new, empty, untitled map of that size replaces the document's map (its
// history goes with the old one; the document is unmodified). False, and
// nothing changes, for a size newMapSizeProblem refuses.
bool newDocument(Editor editor, const NewMapSize& size);

} // namespace quib::edit
