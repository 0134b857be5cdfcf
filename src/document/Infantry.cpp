#include "document/Infantry.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"
#include "typedb/ObjectInfo.h"

namespace quib {

namespace {

using Record = InfantryRecord;
const Record kResetRecord;

bool inTable(int i) { return i >= 0 && i < kInfantryCapacity; }

const Record& slot(const Infantry& r, int i)
{
    if (i >= 0 && static_cast<std::size_t>(i) < r.records.size())
        return r.records[static_cast<std::size_t>(i)];
    return kResetRecord;
}

Record& use(Infantry& r, int i)
{
    if (static_cast<std::size_t>(i) >= r.records.size())
        r.records.resize(static_cast<std::size_t>(i) + 1);
    Record& u = r.records[static_cast<std::size_t>(i)];
    u.active = 1;
    return u;
}

template <class F>
void set(Infantry& r, int i, F f)
{
    if (inTable(i))
        f(use(r, i));
}

bool validType(std::int16_t t) { return t >= 0 && t < objectInfo_numInfantry(); }
bool validAction(std::int16_t a) { return a >= 0 && a < objectInfo_numActions(); }

} // namespace

std::unique_ptr<Infantry> infantry_create() { return module_allocate<Infantry>("infantrys"); }

void infantry_reset(Infantry& r) { r = Infantry{}; }

void infantry_destroy(std::unique_ptr<Infantry>& r) { r.reset(); }

void infantry_resetSpecific(Infantry& r, int i)
{
    if (!inTable(i) || static_cast<std::size_t>(i) >= r.records.size())
        return;
    r.records[static_cast<std::size_t>(i)] = Record{};
    if (i < r.freeHint)
        r.freeHint = i;
}

int infantry_getFree(const Infantry& r)
{
    int i = r.freeHint;
    while (i < kInfantryCapacity && slot(r, i).active)
        ++i;
    r.freeHint = i;
    return i < kInfantryCapacity ? i : kInfantryNone;
}

std::int16_t infantry_isActive(const Infantry& r, int i) { return inTable(i) ? slot(r, i).active : 0; }

void infantry_setActive(Infantry& r, int i, std::int16_t flag)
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

void infantry_setPos(Infantry& r, int i, Coordinate v) { set(r, i, [&](Record& u) { u.pos = v; }); }
void infantry_setOwner(Infantry& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { if (u.owner != v) { u.owner = v; u.keptOwner.reset(); } }); }
void infantry_setType(Infantry& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { if (u.type != v) { u.type = v; u.keptType.clear(); } }); }
void infantry_setHealth(Infantry& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.health = v; }); }
void infantry_setRotation(Infantry& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.rotation = v; }); }
void infantry_setAction(Infantry& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { if (u.action != v) { u.action = v; u.keptAction.clear(); } }); }
void infantry_setTrigger(Infantry& r, int i, std::int32_t v) { set(r, i, [&](Record& u) { if (u.trigger != v) { u.trigger = v; u.keptTag.clear(); } }); }
void infantry_setSubtile(Infantry& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.subtile = v; }); }
void infantry_setUnknown2(Infantry& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.unknown2 = v; }); }
void infantry_setUnknown3(Infantry& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.unknown3 = v; }); }
void infantry_setUnknown4(Infantry& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.unknown4 = v; }); }
void infantry_setUnknown5(Infantry& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.unknown5 = v; }); }
void infantry_setUnknown6(Infantry& r, int i, std::int16_t v) { set(r, i, [&](Record& u) { u.unknown6 = v; }); }

Coordinate infantry_getPos(const Infantry& r, int i) { return inTable(i) ? slot(r, i).pos : Coordinate{}; }
std::int16_t infantry_getOwner(const Infantry& r, int i) { return inTable(i) ? slot(r, i).owner : 0; }
std::int16_t infantry_getType(const Infantry& r, int i) { return inTable(i) ? slot(r, i).type : 0; }
std::int16_t infantry_getHealth(const Infantry& r, int i) { return inTable(i) ? slot(r, i).health : 0; }
std::int16_t infantry_getRotation(const Infantry& r, int i) { return inTable(i) ? slot(r, i).rotation : 0; }
std::int16_t infantry_getAction(const Infantry& r, int i) { return inTable(i) ? slot(r, i).action : 0; }
std::int32_t infantry_getTrigger(const Infantry& r, int i) { return inTable(i) ? slot(r, i).trigger : kTriggerNone; }
std::int16_t infantry_getSubtile(const Infantry& r, int i) { return inTable(i) ? slot(r, i).subtile : 0; }
std::int16_t infantry_getUnknown2(const Infantry& r, int i) { return inTable(i) ? slot(r, i).unknown2 : 0; }
std::int16_t infantry_getUnknown3(const Infantry& r, int i) { return inTable(i) ? slot(r, i).unknown3 : 0; }
std::int16_t infantry_getUnknown4(const Infantry& r, int i) { return inTable(i) ? slot(r, i).unknown4 : 0; }
std::int16_t infantry_getUnknown5(const Infantry& r, int i) { return inTable(i) ? slot(r, i).unknown5 : 0; }
std::int16_t infantry_getUnknown6(const Infantry& r, int i) { return inTable(i) ? slot(r, i).unknown6 : 0; }

std::string infantry_getKeptOwner(const Infantry& r, int i) { return slot(r, i).keptOwner.value_or(std::string()); }
std::string infantry_getKeptType(const Infantry& r, int i) { return slot(r, i).keptType; }
std::string infantry_getKeptAction(const Infantry& r, int i) { return slot(r, i).keptAction; }
std::string infantry_getKeptTag(const Infantry& r, int i) { return slot(r, i).keptTag; }

std::string infantry_getTypeShortName(const Infantry& r, int i)
{
    const Record& u = slot(r, i);
    return u.keptType.empty() ? objectInfo_getInfantryShortName(u.type) : u.keptType;
}

void infantry_readLine(Map& map, std::string_view line)
{
    Infantry& r = map_getInfantry(map);
    ObjectLineScan s{line};
    if (!objectLine_key(s)) {
        r.kept.push_back({false, std::string(line)});
        return;
    }
    const int i = infantry_getFree(r);
    if (i == kInfantryNone) {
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
        u.type = objectInfo_getShortNamedInfantry(text);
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
        u.subtile = text_to16(n);
    if (objectLine_comma(s) && objectLine_text(s, text)) {
        u.action = objectInfo_getShortNamedAction(text);
        if (!validAction(u.action))
            u.keptAction = text;
    }
    if (objectLine_comma(s) && objectLine_number(s, n))
        u.rotation = text_to16(n);
    if (objectLine_comma(s) && objectLine_text(s, text) && text != "None")
        u.keptTag = text;
    std::int16_t* const numbers[] = {&u.unknown2, &u.unknown3, &u.unknown4, &u.unknown5, &u.unknown6};
    for (std::int16_t* f : numbers)
        if (objectLine_comma(s) && objectLine_number(s, n))
            *f = text_to16(n);
    if (s.ok)
        u.tail = std::string(objectLine_rest(s));
    use(r, i) = std::move(u);
}

void infantry_write(const Map& map, std::string& out)
{
    const Infantry& r = map_getInfantry(map);
    long number = 0;
    for (const Record& u : r.records) {
        if (!u.active)
            continue;
        out += text_format("%ld=%s,%s,%d,%d,%d,%d,%s,%d,%s,%d,%d,%d,%d,%d", number++,
                           objectLine_ownerName(map, u.owner, u.keptOwner).c_str(),
                           (u.keptType.empty() ? objectInfo_getInfantryShortName(u.type) : u.keptType).c_str(),
                           u.health, u.pos.u, u.pos.v, u.subtile,
                           (u.keptAction.empty() ? objectInfo_getActionShortName(u.action) : u.keptAction).c_str(),
                           u.rotation, objectLine_tagName(map, u.trigger, u.keptTag).c_str(), u.unknown2,
                           u.unknown3, u.unknown4, u.unknown5, u.unknown6);
        text_appendLine(out, u.tail);
    }
    objectLine_writeKept(r.kept, number, out);
}

void infantry_resolveTags(Map& map)
{
    for (Record& u : map_getInfantry(map).records)
        if (u.active)
            objectLine_resolveTag(map, u.trigger, u.keptTag);
}

void infantry_onTriggerDeleted(Map& map, std::int32_t index)
{
    for (Record& u : map_getInfantry(map).records)
        u.trigger = objectLine_afterTriggerDeleted(u.trigger, index);
}

} // namespace quib
