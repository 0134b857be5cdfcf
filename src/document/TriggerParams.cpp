/*
 * Decides which list the second parameter of a trigger event or action is picked from, and builds
 * that list. The type number from the file becomes a database ID, the ID gives a kind number, and
 * ofKind turns that into a TriggerParamList. triggerParams_choices then walks the table behind the
 * list, in the map or in the database, and copies out what is there at that moment, so the list
 * has to be asked for again after records change.
 */
#include "document/TriggerParams.h"

#include "document/House.h"
#include "document/Map.h"
#include "document/TeamTypes.h"
#include "document/Triggers.h"
#include "document/VariableNames.h"
#include "typedb/ObjectInfo.h"

namespace quib {

namespace {

TriggerParamList ofKind(std::int16_t kind, bool action)
{
    switch (kind) {
    case 1: return TriggerParamList::House;
    // An action that gets here with kind 2 stores a plain number, so its choices carry the team
    // type's ID. The actions that store an index were already answered in
    // triggerParams_actionList.
    case 2: return action ? TriggerParamList::TeamtypeID : TriggerParamList::Teamtype;
    case 3: return TriggerParamList::Number;
    case 4: return TriggerParamList::Theme;
    case 5: return TriggerParamList::Variable;
    default: return TriggerParamList::Text;
    }
}

} // namespace

TriggerParamList triggerParams_eventList(const TypeDatabase& db, std::int32_t eventType)
{
    return ofKind(objectInfo_getTriggerEventKind(db, objectInfo_getIDdTriggerEvent(db, eventType)), false);
}

TriggerParamList triggerParams_actionList(const TypeDatabase& db, std::int32_t actionType)
{
    switch (trigger_actionParam2Ref(actionType)) {
    case TriggerRef::Teamtype: return TriggerParamList::Teamtype;
    case TriggerRef::Trigger: return TriggerParamList::Trigger;
    case TriggerRef::Number: break;
    }
    return ofKind(objectInfo_getTriggerActionKind(db, objectInfo_getIDdTriggerAction(db, actionType)), true);
}

std::vector<Choice> triggerParams_choices(const Map& map, const TypeDatabase& db, TriggerParamList list)
{
    std::vector<Choice> out;
    switch (list) {
    case TriggerParamList::Text: break;
    case TriggerParamList::House: {
        const Houses& h = map_getHouses(map);
        for (std::int16_t i = 0; i < kHouseSlots; ++i)
            if (!house_isFree(h, i))
                out.push_back({i, house_getName(h, i)});
        break;
    }
    case TriggerParamList::Teamtype:
    case TriggerParamList::TeamtypeID: {
        const Teamtypes& t = map_getTeamtypes(map);
        const bool byID = list == TriggerParamList::TeamtypeID;
        // Free slots are skipped but not counted out: with slots 0 and 2 in use, the Teamtype list
        // offers the values 0 and 2. The position in the list is therefore not the value to store.
        for (int i = 0; i < kTeamtypeCapacity && i < static_cast<int>(t.records.size()); ++i)
            if (teamtype_isActive(t, i))
                out.push_back({byID ? std::int64_t{teamtype_getID(t, i)} : i, teamtype_getName(t, i)});
        break;
    }
    case TriggerParamList::Number:
        for (int i = 0; i < 100; ++i)
            out.push_back({i, std::to_string(i)});
        break;
    case TriggerParamList::Theme:
        for (int i = 0; i < objectInfo_numThemes(db); ++i)
            out.push_back({i, objectInfo_getThemeName(db, i)});
        break;
    case TriggerParamList::Variable: {
        const VariableNames& v = map_getVariableNames(map);
        for (int i = 0; i < static_cast<int>(v.records.size()); ++i)
            if (variablename_isActive(v, i))
                out.push_back({i, variablename_getName(v, i)});
        break;
    }
    case TriggerParamList::Trigger: {
        const Triggers& t = map_getTriggers(map);
        for (int i = 0; i < static_cast<int>(t.records.size()); ++i)
            if (trigger_isActive(t, i))
                out.push_back({i, trigger_getName(t, i)});
        break;
    }
    }
    return out;
}

} // namespace quib
