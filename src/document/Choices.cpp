/*
 * Builds the lists for the scripting windows from the document's tables and the type database.
 * Most record lists go through inUse and the lines of a single record through lines, while houses
 * and type database entries have loops of their own. Each call builds a new list, so one made
 * before a table changed has to be built again. choices_position and choices_at translate between
 * a stored value and a place in the list.
 */
#include "document/Choices.h"

#include "core/Text.h"
#include "document/AITriggers.h"
#include "document/House.h"
#include "document/Map.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "document/VariableNames.h"
#include "typedb/ObjectInfo.h"

#include <algorithm>

namespace quib {

namespace {

// The records of a table with a `records` vector that are in use, labelled
// by `label`.
template <class T, class Label>
Choices inUse(const T& table, Label label)
{
    // With slots 0 and 2 in use, positions 0 and 1 hold the values 0 and 2.
    Choices out;
    for (std::size_t i = 0; i < table.records.size(); ++i)
        if (table.records[i].active)
            out.push_back({static_cast<int>(i), label(static_cast<int>(i))});
    return out;
}

// The `count` lines of a record in use, valued by position.
template <class Label>
Choices lines(bool inUse, int count, Label label)
{
    Choices out;
    // The flag is part of the loop condition, so label is never called for a record not in use.
    for (int k = 0; inUse && k < count; ++k)
        out.push_back({k, label(k)});
    return out;
}

} // namespace

int choices_position(const Choices& choices, std::int64_t value)
{
    // A linear search, because values can have gaps and script action IDs come in the database's
    // order.
    const auto it = std::find_if(choices.begin(), choices.end(), [value](const Choice& c) { return c.value == value; });
    return it == choices.end() ? -1 : static_cast<int>(it - choices.begin());
}

const Choice* choices_at(const Choices& choices, int position)
{
    // The pointer leads into the list itself and is valid only while that list exists unchanged.
    // The -1 of a failed choices_position gives nullptr.
    return position >= 0 && static_cast<std::size_t>(position) < choices.size()
               ? &choices[static_cast<std::size_t>(position)]
               : nullptr;
}

Choices choices_teamtypes(const Map& map)
{
    const Teamtypes& t = map_getTeamtypes(map);
    return inUse(t, [&](int i) { return teamtype_getName(t, i); });
}

Choices choices_scripttypes(const Map& map)
{
    const Scripttypes& t = map_getScripttypes(map);
    return inUse(t, [&](int i) { return scripttype_getName(t, i); });
}

Choices choices_taskforces(const Map& map)
{
    const Taskforces& t = map_getTaskforces(map);
    return inUse(t, [&](int i) { return taskforce_getName(t, i); });
}

Choices choices_aiTriggers(const Map& map)
{
    const AITriggers& t = map_getAITriggers(map);
    return inUse(t, [&](int i) { return aiTrigger_getName(map_getTypes(map), t, i); });
}

Choices choices_variables(const Map& map)
{
    const VariableNames& t = map_getVariableNames(map);
    // The index in the label tells variables with equal names apart.
    return inUse(t, [&](int i) { return text_format("%d: ", i) + variablename_getName(t, i); });
}

Choices choices_houses(const Map& map)
{
    const Houses& h = map_getHouses(map);
    Choices out;
    for (std::int16_t i = 0; i < kHouseSlots; ++i)
        if (!house_isFree(h, i))
            out.push_back({i, house_getName(h, i)});
    return out;
}

Choices choices_scriptLines(const Map& map, int script)
{
    const Scripttypes& t = map_getScripttypes(map);
    const TypeDatabase& db = map_getTypes(map);
    return lines(scripttype_isActive(t, script) != 0, scripttype_getNumLines(t, script), [&](int k) {
        // A line stores the action's ID, but names are looked up by database position, so the ID
        // is converted first.
        return objectInfo_getScriptActionName(db, objectInfo_getIDdScriptAction(db, scripttype_getCommand(t, script, k)));
    });
}

Choices choices_taskforceLines(const Map& map, int taskforce)
{
    const Taskforces& t = map_getTaskforces(map);
    const TypeDatabase& db = map_getTypes(map);
    return lines(taskforce_isActive(t, taskforce) != 0, taskforce_getNumLines(t, taskforce), [&](int k) {
        // The kept name goes first because the kind cannot name a type that the database lacks.
        const std::optional<std::string> kept = taskforce_getKeptTypeName(t, taskforce, k);
        const std::string name = kept ? *kept : taskforce_kindName(db, taskforce_getKind(t, taskforce, k));
        return text_format("%s (%d)", name.c_str(), taskforce_getCount(t, taskforce, k));
    });
}

Choices choices_scriptActions(const TypeDatabase& db)
{
    Choices out;
    const int n = objectInfo_numScriptActions(db);
    // The value is the ID that a script line stores as its command, so choices_position can find a
    // line's action in this list.
    for (int i = 0; i < n; ++i)
        out.push_back({objectInfo_getScriptActionID(db, i), objectInfo_getScriptActionName(db, i)});
    return out;
}

Choices choices_taskforceKinds(const TypeDatabase& db)
{
    Choices out;
    const int n = taskforce_kindCount(db);
    // Kinds run from 0 without gaps, so value and position are equal here.
    for (int k = 0; k < n; ++k)
        out.push_back({k, taskforce_kindName(db, k)});
    return out;
}

} // namespace quib
