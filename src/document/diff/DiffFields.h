#pragma once
// The map comparison's one way into the field tables: the fields of a
// record kind as columns, each value as a text that means the same in
// every map (a house by its name, a trigger, team type, script type or task
// force by its ID, a type by its short name), and the copy of a field from
// one map's record to another's through the field's own setter, with the
// references turned from the one map's indices into the other's.
#include "document/Fields.h"

#include <string>

namespace quib {

struct Map;

namespace diff {

// The fields of the kind compared: every field of the kind's table but a
// placed object's cell, which the comparison treats as its position.
int fieldCount(RecordKind kind);
// The field's name as the comparison prints it ("health", "owner").
std::string fieldName(RecordKind kind, int field);
// True for the field that is the object's cell.
bool isPositionField(RecordKind kind, int field);

// The value's text; a field with sub positions (a tunnel's steps, a house's
// allies) gives all of them in one text.
std::string fieldText(const Map& map, RecordKind kind, int slot, int field, int sub = 0);

// Stores the field of record `fromSlot` of `from` in record `toSlot` of
// `to` through the field's setter; false when the setter refuses it.
bool copyField(const Map& from, int fromSlot, Map& to, int toSlot, RecordKind kind, int field, int sub = 0);

} // namespace diff
} // namespace quib
