#include "document/Aircraft.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"
#include "typedb/ObjectInfo.h"

namespace quib {

namespace {

using Record = Aircraft;
const Record kResetRecord;

bool inTable(int i) { return i >= 0 && i < kAircraftCapacity; }

const Record& slot(const Aircrafts& r, int i)
{
    if (i >= 0 && static_cast<std::size_t>(i) < r.records.size())
        return r.records[static_cast<std::size_t>(i)];
    return kResetRecord;
}

Record& use(Aircrafts& r, int i)
{
    if (static_cast<std::size_t>(i) >= r.records.size())
        r.records.resize(static_cast<std::size_t>(i) + 1);
    Record& u = r.records[static_cast<std::size_t>(i)];
    u.active = 1;
    return u;
}

template <class F>
void set(Aircrafts& r, int i, F f)
{
    if (inTable(i))
        f(use(r, i));
}

bool validType(std::int16_t t) { return t >= 0 && t < objectInfo_numAircraft(); }
bool validAction(std::int16_t a) { return a >= 0 && a < objectInfo_numActions(); }

} // namespace

std::unique_ptr<Aircrafts> aircraft_create() { return module_allocate<Aircrafts>("aircrafts"); }

void aircraft_reset(Aircrafts& r) { r = Aircrafts{}; }

void aircraft_destroy(std::unique_ptr<Aircrafts>& r) { r.reset(); }

void aircraft_resetSpecific(Aircrafts& r, int i)
{
    if (!inTable(i) || static_cast<std::size_t>(i) >= r.records.size())
        return;
    r.records[static_cast<std::size_t>(i)] = Record{};
    if (i < r.freeHint)
        r.freeHint = i;
}

int aircraft_getFree(const Aircrafts& r)
{
    int i = r.freeHint;
    while (i < kAircraftCapacity && slot(r, i).active)
        ++i;
    r.freeHint = i;
    return i < kAircraftCapacity ? i : kAircraftNone;
}

std::int16_t aircraft_isActive(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).active : 0; }

void aircraft_setActive(Aircrafts& r, int i, std::int16_t flag)
{
    if (!inTable(i))
        return;
    if (flag) {
        use(r, i).active = flag;
    } else if (static_cast<std::size_t>(i) < r.records.size()) {
        r.records[static_cast<std::size_t>(i)].active = 0;
        if (i < r.freeHint)
            r.freeHint = i;
    }
}

void aircraft_setPos(Aircrafts& r, int i, Coordinate v) { set(r, i, [&](Record& u) { u.pos = v; }); }
void aircraft_setOwner(Aircrafts& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { if (u.owner != v) { u.owner = v; u.keptOwner.reset(); } }); }
void aircraft_setType(Aircrafts& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { if (u.type != v) { u.type = v; u.keptType.clear(); } }); }
void aircraft_setHealth(Aircrafts& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.health = v; }); }
void aircraft_setRotation(Aircrafts& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.rotation = v; }); }
void aircraft_setAction(Aircrafts& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { if (u.action != v) { u.action = v; u.keptAction.clear(); } }); }
void aircraft_setTrigger(Aircrafts& r, int i, std::int32_t v) { set(r, i, [&](Record& u) { if (u.trigger != v) { u.trigger = v; u.keptTag.clear(); } }); }
void aircraft_setUnknown1(Aircrafts& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.unknown1 = v; }); }
void aircraft_setUnknown2(Aircrafts& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.unknown2 = v; }); }
void aircraft_setUnknown3(Aircrafts& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.unknown3 = v; }); }
void aircraft_setUnknown4(Aircrafts& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.unknown4 = v; }); }

Coordinate aircraft_getPos(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).pos : Coordinate{}; }
std::int16_t aircraft_getOwner(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).owner : 0; }
std::int16_t aircraft_getType(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).type : 0; }
std::int16_t aircraft_getHealth(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).health : 0; }
std::int16_t aircraft_getRotation(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).rotation : 0; }
std::int16_t aircraft_getAction(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).action : 0; }
std::int32_t aircraft_getTrigger(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).trigger : kTriggerNone; }
std::int16_t aircraft_getUnknown1(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).unknown1 : 0; }
std::int16_t aircraft_getUnknown2(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).unknown2 : 0; }
std::int16_t aircraft_getUnknown3(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).unknown3 : 0; }
std::int16_t aircraft_getUnknown4(const Aircrafts& r, int i) { return inTable(i) ? slot(r, i).unknown4 : 0; }

std::string aircraft_getKeptOwner(const Aircrafts& r, int i) { return slot(r, i).keptOwner.value_or(std::string()); }
std::string aircraft_getKeptType(const Aircrafts& r, int i) { return slot(r, i).keptType; }
std::string aircraft_getKeptAction(const Aircrafts& r, int i) { return slot(r, i).keptAction; }
std::string aircraft_getKeptTag(const Aircrafts& r, int i) { return slot(r, i).keptTag; }

std::string aircraft_getTypeShortName(const Aircrafts& r, int i)
{
    const Record& u = slot(r, i);
    return u.keptType.empty() ? objectInfo_getAircraftShortName(u.type) : u.keptType;
}

void aircraft_readLine(Map& map, std::string_view line)
{
    Aircrafts& r = map_getAircrafts(map);
    ObjectLineScan s{line};
    if (!objectLine_key(s)) {
        r.kept.push_back({false, std::string(line)});
        return;
    }
    const int i = aircraft_getFree(r);
    if (i == kAircraftNone) {
        r.kept.push_back({true, std::string(objectLine_rest(s))});
        return;
    }
    Record u;
    u.active = 1;
    std::string text;
    long long n = 0;
    if (objectLine_text(s, text))
        u.owner = objectLine_readOwner(map, text, u.keptOwner);
    if (objectLine_comma(s) && objectLine_text(s, text)) {
        u.type = objectInfo_getShortNamedAircraft(text);
        if (!validType(u.type))
            u.keptType = text;
    }
    if (objectLine_comma(s) && objectLine_number(s, n))
        u.health = text_to16(n);
    if (objectLine_comma(s) && objectLine_number(s, n))
        u.pos.u = static_cast<std::int32_t>(n);
    if (objectLine_comma(s) && objectLine_number(s, n))
        u.pos.v = static_cast<std::int32_t>(n);
    if (objectLine_comma(s) && objectLine_number(s, n))
        u.rotation = text_to16(n);
    if (objectLine_comma(s) && objectLine_text(s, text)) {
        u.action = objectInfo_getShortNamedAction(text);
        if (!validAction(u.action))
            u.keptAction = text;
    }
    if (objectLine_comma(s) && objectLine_text(s, text) && text != "None")
        u.keptTag = text;
    std::int16_t* const numbers[] = {&u.unknown1, &u.unknown2, &u.unknown3, &u.unknown4};
    for (std::int16_t* f : numbers)
        if (objectLine_comma(s) && objectLine_number(s, n))
            *f = text_to16(n);
    if (s.ok)
        u.tail = std::string(objectLine_rest(s));
    use(r, i) = std::move(u);
}

void aircraft_write(const Map& map, std::string& out)
{
    const Aircrafts& r = map_getAircrafts(map);
    long number = 0;
    for (const Record& u : r.records) {
        if (!u.active)
            continue;
        out += text_format("%ld=%s,%s,%d,%d,%d,%d,%s,%s,%d,%d,%d,%d", number++,
                           objectLine_ownerName(map, u.owner, u.keptOwner).c_str(),
                           (u.keptType.empty() ? objectInfo_getAircraftShortName(u.type) : u.keptType).c_str(),
                           u.health, u.pos.u, u.pos.v, u.rotation,
                           (u.keptAction.empty() ? objectInfo_getActionShortName(u.action) : u.keptAction).c_str(),
                           objectLine_tagName(map, u.trigger, u.keptTag).c_str(), u.unknown1, u.unknown2,
                           u.unknown3, u.unknown4);
        text_appendLine(out, u.tail);
    }
    objectLine_writeKept(r.kept, number, out);
}

void aircraft_resolveTags(Map& map)
{
    for (Record& u : map_getAircrafts(map).records)
        if (u.active)
            objectLine_resolveTag(map, u.trigger, u.keptTag);
}

void aircraft_onTriggerDeleted(Map& map, std::int32_t index)
{
    for (Record& u : map_getAircrafts(map).records)
        u.trigger = objectLine_afterTriggerDeleted(u.trigger, index);
}

} // namespace quib
