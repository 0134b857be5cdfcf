#pragma once
// The kinds of records the editor shows and edits, one name for each: the
// field descriptors, the settings windows and the change notices they
// listen to all speak of records by (kind, slot). The kinds of placed
// objects that picking answers, the edit layer's object kinds and the parts
// of the document map into it.
#include "document/Change.h"

#include <cstdint>
#include <optional>

namespace quib {

enum class ObjectKind : std::int16_t;
namespace edit {
enum class ObjectKind : int;
}

enum class RecordKind : std::uint8_t {
    Basic,
    SpecialFlags,
    Lighting,
    House,
    Unit,
    Infantry,
    Structure,
    Aircraft,
    Terrain,
    Waypoint,
    Celltag,
    Tube,
    Trigger,
    TriggerEvent,
    TriggerAction,
    Teamtype,
    Scripttype,
    ScriptLine,
    Taskforce,
    TaskforceLine,
    AITrigger,
    VariableName,
};
inline constexpr int kRecordKindCount = 22;

// The part of the document a kind of record lives in (events and actions in
// the triggers, lines in their script types and task forces).
DocPart recordKind_part(RecordKind kind);
// The kind of record a part holds (the triggers part: Trigger); nothing for
// the parts that hold no records (the file, the packs, the kept sections).
std::optional<RecordKind> recordKind_ofPart(DocPart part);
// The kind of a picked or edited object; nothing for None.
std::optional<RecordKind> recordKind_ofObject(ObjectKind kind);
std::optional<RecordKind> recordKind_ofObject(edit::ObjectKind kind);
// The placed-object kind of a record kind (ObjectKind::None for the kinds
// that are no placed objects).
ObjectKind recordKind_toObject(RecordKind kind);
// True for the kinds that live inside a record of another kind (events,
// actions, script lines, task force lines): their slot is the owner's and
// a position picks the sub-record.
bool recordKind_isSubRecord(RecordKind kind);

} // namespace quib
