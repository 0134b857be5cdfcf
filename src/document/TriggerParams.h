#pragma once
// What the trigger window offers for the second parameter of an event or an
// action: the kind the type database gives the event or action type (1
// houses, 2 team types, 3 the numbers 0 to 99, 4 themes, 5 variables, any
// other a number typed in), and the choices of that list as (value stored,
// text shown). A value is what the record holds: a house index, a team type
// index, a variable's index (a variable delete moves the later ones down
// and re-aims these, see trigger_deleteVariable).
//
// The actions whose second parameter the file writes as a team type's or a
// trigger's ID (trigger_actionParam2Ref) hold a record index in memory:
// they are offered that table's records, whatever kind the database gives
// them, so that the number shown is never a bare index.
#include "document/Fields.h"
#include "document/Triggers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quib {

struct Map;
class TypeDatabase;

enum class TriggerParamList : std::uint8_t {
    Text,     // a number typed in
    House,    // the houses in use, by index
    Teamtype, // the team types in use, by index
    TeamtypeID, // the team types in use, by ID (an action that holds a number)
    Number,   // 0 to 99
    Theme,    // the database's themes, by index
    Variable, // the variables in use, by index
    Trigger,  // the triggers in use, by index
};

// The list of the second parameter of an event or action of this type (the
// number the file gives it; a type the database lacks is typed in).
TriggerParamList triggerParams_eventList(const TypeDatabase& db, std::int32_t eventType);
TriggerParamList triggerParams_actionList(const TypeDatabase& db, std::int32_t actionType);

// Calls visit(value, kept texts) for each second parameter of an event or
// action of `trigger` (a Trigger, const or not) that names a variable by
// index. The parameter's kept text is field 2 of those texts.
template <class TriggerRecord, class Visit>
void triggerParams_forEachVariable(const TypeDatabase& db, TriggerRecord& trigger, Visit&& visit)
{
    for (auto& e : trigger.events)
        if (triggerParams_eventList(db, e.type) == TriggerParamList::Variable)
            visit(e.param2, e.kept);
    for (auto& a : trigger.actions)
        if (triggerParams_actionList(db, a.type) == TriggerParamList::Variable)
            visit(a.params[1], a.kept);
}

// The entries of a list in the order shown; none for Text.
std::vector<Choice> triggerParams_choices(const Map& map, const TypeDatabase& db, TriggerParamList list);

} // namespace quib
