/*
 * Translates between record kinds, document parts and the two object kind enums using plain
 * switches, with no state. The mapping from kind to part is many to one, so going back from a part
 * gives the owning record's kind, not the sub-record's. Object kinds map one way through a switch,
 * and the reverse is found by searching that same switch, which keeps the two directions in
 * agreement.
 */
#include "document/RecordKind.h"

#include "document/edit/Edits.h"
#include "document/view/Picking.h"

namespace quib {

// Sub-records share their owner's part, so a change to a TriggerEvent falls under Triggers. A new
// kind needs a case here, or it falls through to DocPart::All.
DocPart recordKind_part(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Basic: return DocPart::Basic;
    case RecordKind::SpecialFlags: return DocPart::SpecialFlags;
    case RecordKind::Lighting: return DocPart::Lighting;
    case RecordKind::House: return DocPart::Houses;
    case RecordKind::Unit: return DocPart::Units;
    case RecordKind::Infantry: return DocPart::Infantry;
    case RecordKind::Structure: return DocPart::Structures;
    case RecordKind::Aircraft: return DocPart::Aircraft;
    case RecordKind::Terrain: return DocPart::Terrain;
    case RecordKind::Waypoint: return DocPart::Waypoints;
    case RecordKind::Celltag: return DocPart::Celltags;
    case RecordKind::Tube: return DocPart::Tubes;
    case RecordKind::Trigger:
    case RecordKind::TriggerEvent:
    case RecordKind::TriggerAction: return DocPart::Triggers;
    case RecordKind::Teamtype: return DocPart::Teamtypes;
    case RecordKind::Scripttype:
    case RecordKind::ScriptLine: return DocPart::Scripttypes;
    case RecordKind::Taskforce:
    case RecordKind::TaskforceLine: return DocPart::Taskforces;
    case RecordKind::AITrigger: return DocPart::AITriggers;
    case RecordKind::VariableName: return DocPart::VariableNames;
    }
    return DocPart::All;
}

// Undoes recordKind_part for all but the four sub-record kinds: TaskforceLine gives Taskforces
// there, and Taskforces gives Taskforce here.
std::optional<RecordKind> recordKind_ofPart(DocPart part)
{
    switch (part) {
    case DocPart::Basic: return RecordKind::Basic;
    case DocPart::SpecialFlags: return RecordKind::SpecialFlags;
    case DocPart::Lighting: return RecordKind::Lighting;
    case DocPart::Houses: return RecordKind::House;
    case DocPart::Units: return RecordKind::Unit;
    case DocPart::Infantry: return RecordKind::Infantry;
    case DocPart::Structures: return RecordKind::Structure;
    case DocPart::Aircraft: return RecordKind::Aircraft;
    case DocPart::Terrain: return RecordKind::Terrain;
    case DocPart::Waypoints: return RecordKind::Waypoint;
    case DocPart::Celltags: return RecordKind::Celltag;
    case DocPart::Tubes: return RecordKind::Tube;
    case DocPart::Triggers: return RecordKind::Trigger;
    case DocPart::Teamtypes: return RecordKind::Teamtype;
    case DocPart::Scripttypes: return RecordKind::Scripttype;
    case DocPart::Taskforces: return RecordKind::Taskforce;
    case DocPart::AITriggers: return RecordKind::AITrigger;
    case DocPart::VariableNames: return RecordKind::VariableName;
    // These parts are spelled out instead of using a default, so a compiler that warns about
    // unhandled enumerators can point out a newly added part.
    case DocPart::All:
    case DocPart::File:
    case DocPart::MapPack:
    case DocPart::OverlayPack:
    case DocPart::OverlayDataPack:
    case DocPart::PreviewPack:
    case DocPart::Unknown: break;
    }
    return std::nullopt;
}

// None and any number without an enumerator both end in nullopt, so callers must test the result
// before using it.
std::optional<RecordKind> recordKind_ofObject(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::None: break;
    case ObjectKind::Structure: return RecordKind::Structure;
    case ObjectKind::Unit: return RecordKind::Unit;
    case ObjectKind::Infantry: return RecordKind::Infantry;
    case ObjectKind::Aircraft: return RecordKind::Aircraft;
    case ObjectKind::Waypoint: return RecordKind::Waypoint;
    case ObjectKind::Terrain: return RecordKind::Terrain;
    case ObjectKind::Tube: return RecordKind::Tube;
    case ObjectKind::Celltag: return RecordKind::Celltag;
    }
    return std::nullopt;
}

std::optional<RecordKind> recordKind_ofObject(edit::ObjectKind kind)
{
    // The cast carries the number across unchanged and selects the other overload, so this does
    // not call itself. Both enums must therefore give a kind the same number; renumbering one
    // means renumbering the other. The assertions below check this for Celltag, Structure and
    // Tube.
    return recordKind_ofObject(static_cast<ObjectKind>(kind));
}

// The two object kinds number alike, so that one maps into the other.
static_assert(static_cast<int>(edit::ObjectKind::Celltag) == static_cast<int>(ObjectKind::Celltag) &&
              static_cast<int>(edit::ObjectKind::Structure) == static_cast<int>(ObjectKind::Structure) &&
              static_cast<int>(edit::ObjectKind::Tube) == static_cast<int>(ObjectKind::Tube));

ObjectKind recordKind_toObject(RecordKind kind)
{
    // Tries each placed kind until one maps to `kind`. For Unit, Structure misses and the second
    // try matches; for Trigger all eight miss and None is returned. A new placed kind must be
    // added to this list as well as to the switch it searches.
    for (const ObjectKind o : {ObjectKind::Structure, ObjectKind::Unit, ObjectKind::Infantry, ObjectKind::Aircraft,
                               ObjectKind::Waypoint, ObjectKind::Terrain, ObjectKind::Tube, ObjectKind::Celltag})
        if (recordKind_ofObject(o) == kind)
            return o;
    return ObjectKind::None;
}

bool recordKind_isSubRecord(RecordKind kind)
{
    // These are the four kinds that do not survive a trip through recordKind_part and
    // recordKind_ofPart, which turns them into their owner's kind. A new sub-record kind has to be
    // added here too, or it is treated as a record of its own.
    return kind == RecordKind::TriggerEvent || kind == RecordKind::TriggerAction || kind == RecordKind::ScriptLine ||
           kind == RecordKind::TaskforceLine;
}

} // namespace quib
