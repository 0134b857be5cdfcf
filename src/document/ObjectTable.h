#pragma once
// The operations the object tables (units, infantry, aircraft, structures)
// share, under each module's prefix. A module header declares them with
// QUIB_OBJECT_TABLE_DECLARE(unit, Units), which gives unit_create,
// unit_getFree, unit_setOwner, unit_getKeptTag and the rest listed below;
// its source defines them with QUIB_OBJECT_TABLE_DEFINE. The tables that
// carry a mission add QUIB_OBJECT_ACTION_DECLARE / _DEFINE. Fields a table
// has of its own (the numbers at their places in its line, upgrades, the
// base flag) are written out in the module.
//
// Behaviour of the shared operations:
// - prefix_create allocates the record at its reset values; "Unable to
//   allocate enough memory for <what>" through crash when that fails.
//   prefix_resetSpecific puts one slot back to its reset values (free, no
//   kept texts).
// - prefix_getFree is the lowest free slot, the module's None constant when
//   every slot is active. Slots become active through any setter; deleting
//   clears the active flag (change it only through setActive: the free-slot
//   search relies on it).
// - Setters store the field and mark the slot active; one that changes the
//   value forgets the kept text of that field (setting the value a field has
//   keeps it, so that writing back an unchanged window loses nothing). An
//   index outside the table is ignored.
// - prefix_setHealth / prefix_getHealth: the health, third in every line.
// - Getters answer 0, (0, 0) and kTriggerNone for an index outside the
//   table; the kept texts are "" when the field is resolved.
// - prefix_getTypeShortName is the type's name as the file writes it: the
//   kept text, else the type database's short name ("None" outside its
//   table).
// - prefix_resolveTags (after reading) turns the tag IDs read into trigger
//   indices; a tag that names no trigger stays kept as read.
//   prefix_onTriggerDeleted: trigger `index` was deleted, later indices move
//   down by one and references to it become none.
#include "document/Coordinate.h"
#include "document/ObjectLine.h"
#include "document/RecordTable.h"
#include "document/Triggers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quib {

// The fields of every object record, the ones the shared operations work
// on; each table adds the fields of its own line.
struct ObjectHead {
    Coordinate pos;
    std::int16_t active = 0;
    std::int16_t owner = 0;
    std::int16_t type = 0;
    std::int16_t health = 256;
    std::int16_t rotation = 0;
    // Trigger index; kTriggerNone for none.
    std::int32_t trigger = kTriggerNone;
    // Texts kept as read (empty: the field's value is written).
    std::optional<std::string> keptOwner;
    std::optional<std::string> keptType;
    std::optional<std::string> keptTag;
    // Number texts kept as read, by position in the line.
    ObjectKeptNumbers keptNumbers;
    // Whatever followed the last field of a fully matched line.
    std::string tail;
    friend bool operator==(const ObjectHead&, const ObjectHead&) = default;
};

// A unit, an infantry or an aircraft record: the head and a mission.
struct MobileObject : ObjectHead {
    std::int16_t action = 0;
    std::optional<std::string> keptAction;
    friend bool operator==(const MobileObject&, const MobileObject&) = default;
};

} // namespace quib

#define QUIB_OBJECT_TABLE_DECLARE(prefix, Table)                                                        \
    std::unique_ptr<Table> prefix##_create();                                                           \
    void prefix##_reset(Table& r);                                                                      \
    void prefix##_destroy(std::unique_ptr<Table>& r);                                                   \
    void prefix##_resetSpecific(Table& r, int i);                                                       \
    int prefix##_getFree(const Table& r);                                                               \
    std::int16_t prefix##_isActive(const Table& r, int i);                                              \
    void prefix##_setActive(Table& r, int i, std::int16_t flag);                                        \
    void prefix##_setPos(Table& r, int i, Coordinate pos);                                              \
    void prefix##_setOwner(Table& r, int i, std::int16_t v);                                            \
    void prefix##_setType(Table& r, int i, std::int16_t v);                                             \
    void prefix##_setTrigger(Table& r, int i, std::int32_t v);                                          \
    void prefix##_setHealth(Table& r, int i, std::int16_t v);                                           \
    Coordinate prefix##_getPos(const Table& r, int i);                                                  \
    std::int16_t prefix##_getOwner(const Table& r, int i);                                              \
    std::int16_t prefix##_getType(const Table& r, int i);                                               \
    std::int32_t prefix##_getTrigger(const Table& r, int i);                                            \
    std::int16_t prefix##_getHealth(const Table& r, int i);                                             \
    std::string prefix##_getKeptOwner(const Table& r, int i);                                           \
    std::string prefix##_getKeptType(const Table& r, int i);                                            \
    std::string prefix##_getKeptTag(const Table& r, int i);                                             \
    std::string prefix##_getTypeShortName(const TypeDatabase& db, const Table& r, int i);               \
    void prefix##_resolveTags(Map& map);                                                                \
    void prefix##_onTriggerDeleted(Map& map, std::int32_t index)

// `capacity` is the table's slot count, `what` the name in the allocation
// message, `shortName` the type database's short name of a type, `mapGet`
// the map's accessor of the table.
#define QUIB_OBJECT_TABLE_DEFINE(prefix, Table, capacity, what, shortName, mapGet)                       \
    std::unique_ptr<Table> prefix##_create() { return module_allocate<Table>(what); }                   \
    void prefix##_reset(Table& r) { r = Table{}; }                                                      \
    void prefix##_destroy(std::unique_ptr<Table>& r) { r.reset(); }                                     \
    void prefix##_resetSpecific(Table& r, int i) { recordTable_resetSpecific<capacity>(r, i); }         \
    int prefix##_getFree(const Table& r) { return recordTable_getFree<capacity>(r); }                   \
    std::int16_t prefix##_isActive(const Table& r, int i) { return recordTable_isActive<capacity>(r, i); } \
    void prefix##_setActive(Table& r, int i, std::int16_t flag) { recordTable_setActive<capacity>(r, i, flag); } \
    void prefix##_setPos(Table& r, int i, Coordinate v) { objectLine_setPos<capacity>(r, i, v); }       \
    void prefix##_setOwner(Table& r, int i, std::int16_t v) { objectLine_setOwner<capacity>(r, i, v); } \
    void prefix##_setType(Table& r, int i, std::int16_t v) { objectLine_setType<capacity>(r, i, v); }   \
    void prefix##_setTrigger(Table& r, int i, std::int32_t v) { objectLine_setTrigger<capacity>(r, i, v); } \
    void prefix##_setHealth(Table& r, int i, std::int16_t v)                                            \
    {                                                                                                   \
        objectLine_setNumber<capacity>(r, i, &ObjectHead::health, v, 2);                            \
    }                                                                                                   \
    Coordinate prefix##_getPos(const Table& r, int i)                                                   \
    {                                                                                                   \
        return recordTable_get<capacity>(r, i, &RecordOf<Table>::pos);                                  \
    }                                                                                                   \
    std::int16_t prefix##_getOwner(const Table& r, int i)                                               \
    {                                                                                                   \
        return recordTable_get<capacity>(r, i, &RecordOf<Table>::owner);                                \
    }                                                                                                   \
    std::int16_t prefix##_getType(const Table& r, int i)                                                \
    {                                                                                                   \
        return recordTable_get<capacity>(r, i, &RecordOf<Table>::type);                                 \
    }                                                                                                   \
    std::int32_t prefix##_getTrigger(const Table& r, int i)                                             \
    {                                                                                                   \
        return recordTable_get<capacity>(r, i, &RecordOf<Table>::trigger, kTriggerNone);                \
    }                                                                                                   \
    std::int16_t prefix##_getHealth(const Table& r, int i)                                              \
    {                                                                                                   \
        return recordTable_get<capacity>(r, i, &ObjectHead::health);                                    \
    }                                                                                                   \
    std::string prefix##_getKeptOwner(const Table& r, int i) { return objectLine_keptOwner(r, i); }     \
    std::string prefix##_getKeptType(const Table& r, int i)                                             \
    {                                                                                                   \
        return objectLine_kept(r, i, &RecordOf<Table>::keptType);                                       \
    }                                                                                                   \
    std::string prefix##_getKeptTag(const Table& r, int i)                                              \
    {                                                                                                   \
        return objectLine_kept(r, i, &RecordOf<Table>::keptTag);                                        \
    }                                                                                                   \
    std::string prefix##_getTypeShortName(const TypeDatabase& db, const Table& r, int i)                \
    {                                                                                                   \
        const RecordOf<Table>& o = recordTable_slot(r, i);                                              \
        return objectLine_typeName(db, o.type, o.keptType, shortName);                                  \
    }                                                                                                   \
    void prefix##_resolveTags(Map& map) { objectLine_resolveTags(map, mapGet(map)); }                   \
    void prefix##_onTriggerDeleted(Map& map, std::int32_t index) { objectLine_onTriggerDeleted(mapGet(map), index); }

// The mission ("action") of the tables that carry one, with its kept text.
#define QUIB_OBJECT_ACTION_DECLARE(prefix, Table)                                                       \
    void prefix##_setAction(Table& r, int i, std::int16_t v);                                           \
    std::int16_t prefix##_getAction(const Table& r, int i);                                             \
    std::string prefix##_getKeptAction(const Table& r, int i)

#define QUIB_OBJECT_ACTION_DEFINE(prefix, Table, capacity)                                              \
    void prefix##_setAction(Table& r, int i, std::int16_t v) { objectLine_setAction<capacity>(r, i, v); } \
    std::int16_t prefix##_getAction(const Table& r, int i)                                              \
    {                                                                                                   \
        return recordTable_get<capacity>(r, i, &RecordOf<Table>::action);                               \
    }                                                                                                   \
    std::string prefix##_getKeptAction(const Table& r, int i)                                           \
    {                                                                                                   \
        return objectLine_kept(r, i, &RecordOf<Table>::keptAction);                                     \
    }
