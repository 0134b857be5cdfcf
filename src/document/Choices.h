#pragma once
// The entries of the lists that the scripting windows offer, as (value,
// label) pairs: a list's position maps to a value (a record's index, a
// script action's ID, a combined unit kind), never to the position itself,
// so that a window still names the record the user chose when the table
// has gaps (a deleted variable) or a record is not listed.
#include "document/Fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quib {

struct Map;
class TypeDatabase;

using Choices = std::vector<Choice>;

// The position of the first entry with `value`, or -1 when none has it.
int choices_position(const Choices& choices, std::int64_t value);
// The value at a position, or nothing outside the list.
const Choice* choices_at(const Choices& choices, int position);

// The records in use, in index order, each labelled with its name.
Choices choices_teamtypes(const Map& map);
Choices choices_scripttypes(const Map& map);
Choices choices_taskforces(const Map& map);
// AI trigger types in use: a map AI trigger's name, a global one's database
// name followed by " (Global)".
Choices choices_aiTriggers(const Map& map);
// Variables in use: "%d: %s" with the index and the name.
Choices choices_variables(const Map& map);
// The house slots in use, by name.
Choices choices_houses(const Map& map);

// The lines of a script type (value: the position), each labelled with the
// name of its command's script action; empty for a record not in use.
Choices choices_scriptLines(const Map& map, int script);
// The lines of a task force (value: the position), "%s (%d)" with the
// full name of the line's type (a short name kept as read where the type
// database lacks it) and the count.
Choices choices_taskforceLines(const Map& map, int taskforce);

// The type database's script actions in order, valued by their IDs.
Choices choices_scriptActions(const TypeDatabase& db);
// Every unit, then infantry, then aircraft type by full name, valued by
// the combined kind of a task force line.
Choices choices_taskforceKinds(const TypeDatabase& db);

} // namespace quib
