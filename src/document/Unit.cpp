#include "document/Unit.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"
#include "typedb/ObjectInfo.h"

namespace quib {

namespace {

const Unit kResetUnit;

bool inTable(int i) { return i >= 0 && i < kUnitCapacity; }

const Unit& slot(const Units& r, int i)
{
    if (i >= 0 && static_cast<std::size_t>(i) < r.records.size())
        return r.records[static_cast<std::size_t>(i)];
    return kResetUnit;
}

// The slot for a setter, grown on demand, marked active.
Unit& use(Units& r, int i)
{
    if (static_cast<std::size_t>(i) >= r.records.size())
        r.records.resize(static_cast<std::size_t>(i) + 1);
    Unit& u = r.records[static_cast<std::size_t>(i)];
    u.active = 1;
    return u;
}

template <class F>
void set(Units& r, int i, F f)
{
    if (inTable(i))
        f(use(r, i));
}

bool validType(std::int16_t t) { return t >= 0 && t < objectInfo_numUnits(); }
bool validAction(std::int16_t a) { return a >= 0 && a < objectInfo_numActions(); }

} // namespace

std::unique_ptr<Units> unit_create() { return module_allocate<Units>("units"); }

void unit_reset(Units& r) { r = Units{}; }

void unit_destroy(std::unique_ptr<Units>& r) { r.reset(); }

void unit_resetSpecific(Units& r, int i)
{
    if (!inTable(i) || static_cast<std::size_t>(i) >= r.records.size())
        return;
    r.records[static_cast<std::size_t>(i)] = Unit{};
    if (i < r.freeHint)
        r.freeHint = i;
}

int unit_getFree(const Units& r)
{
    int i = r.freeHint;
    while (i < kUnitCapacity && slot(r, i).active)
        ++i;
    r.freeHint = i;
    return i < kUnitCapacity ? i : kUnitNone;
}

std::int16_t unit_isActive(const Units& r, int i) { return inTable(i) ? slot(r, i).active : 0; }

void unit_setActive(Units& r, int i, std::int16_t flag)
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

void unit_setPos(Units& r, int i, Coordinate v) { set(r, i, [&](Unit& u) { u.pos = v; }); }
void unit_setOwner(Units& r, int i, std::int16_t v) { set(r, i, [&](Unit& u) { if (u.owner != v) { u.owner = v; u.keptOwner.reset(); } }); }
void unit_setType(Units& r, int i, std::int16_t v) { set(r, i, [&](Unit& u) { if (u.type != v) { u.type = v; u.keptType.clear(); } }); }
void unit_setHealth(Units& r, int i, std::int16_t v) { set(r, i, [&](Unit& u) { u.health = v; }); }
void unit_setRotation(Units& r, int i, std::int16_t v) { set(r, i, [&](Unit& u) { u.rotation = v; }); }
void unit_setAction(Units& r, int i, std::int16_t v) { set(r, i, [&](Unit& u) { if (u.action != v) { u.action = v; u.keptAction.clear(); } }); }
void unit_setTrigger(Units& r, int i, std::int32_t v) { set(r, i, [&](Unit& u) { if (u.trigger != v) { u.trigger = v; u.keptTag.clear(); } }); }
void unit_setUnknown1(Units& r, int i, std::int16_t v) { set(r, i, [&](Unit& u) { u.unknown1 = v; }); }
void unit_setUnknown2(Units& r, int i, std::int16_t v) { set(r, i, [&](Unit& u) { u.unknown2 = v; }); }
void unit_setUnknown3(Units& r, int i, std::int16_t v) { set(r, i, [&](Unit& u) { u.unknown3 = v; }); }
void unit_setUnknown4(Units& r, int i, std::int16_t v) { set(r, i, [&](Unit& u) { u.unknown4 = v; }); }
void unit_setUnknown5(Units& r, int i, std::int16_t v) { set(r, i, [&](Unit& u) { u.unknown5 = v; }); }
void unit_setUnknown6(Units& r, int i, std::int16_t v) { set(r, i, [&](Unit& u) { u.unknown6 = v; }); }

Coordinate unit_getPos(const Units& r, int i) { return inTable(i) ? slot(r, i).pos : Coordinate{}; }
std::int16_t unit_getOwner(const Units& r, int i) { return inTable(i) ? slot(r, i).owner : 0; }
std::int16_t unit_getType(const Units& r, int i) { return inTable(i) ? slot(r, i).type : 0; }
std::int16_t unit_getHealth(const Units& r, int i) { return inTable(i) ? slot(r, i).health : 0; }
std::int16_t unit_getRotation(const Units& r, int i) { return inTable(i) ? slot(r, i).rotation : 0; }
std::int16_t unit_getAction(const Units& r, int i) { return inTable(i) ? slot(r, i).action : 0; }
std::int32_t unit_getTrigger(const Units& r, int i) { return inTable(i) ? slot(r, i).trigger : kTriggerNone; }
std::int16_t unit_getUnknown1(const Units& r, int i) { return inTable(i) ? slot(r, i).unknown1 : 0; }
std::int16_t unit_getUnknown2(const Units& r, int i) { return inTable(i) ? slot(r, i).unknown2 : 0; }
std::int16_t unit_getUnknown3(const Units& r, int i) { return inTable(i) ? slot(r, i).unknown3 : 0; }
std::int16_t unit_getUnknown4(const Units& r, int i) { return inTable(i) ? slot(r, i).unknown4 : 0; }
std::int16_t unit_getUnknown5(const Units& r, int i) { return inTable(i) ? slot(r, i).unknown5 : 0; }
std::int16_t unit_getUnknown6(const Units& r, int i) { return inTable(i) ? slot(r, i).unknown6 : 0; }

std::string unit_getKeptOwner(const Units& r, int i) { return slot(r, i).keptOwner.value_or(std::string()); }
std::string unit_getKeptType(const Units& r, int i) { return slot(r, i).keptType; }
std::string unit_getKeptAction(const Units& r, int i) { return slot(r, i).keptAction; }
std::string unit_getKeptTag(const Units& r, int i) { return slot(r, i).keptTag; }

std::string unit_getTypeShortName(const Units& r, int i)
{
    const Unit& u = slot(r, i);
    return u.keptType.empty() ? objectInfo_getUnitShortName(u.type) : u.keptType;
}

void unit_readLine(Map& map, std::string_view line)
{
    Units& r = map_getUnits(map);
    ObjectLineScan s{line};
    if (!objectLine_key(s)) {
        r.kept.push_back({false, std::string(line)});
        return;
    }
    const int i = unit_getFree(r);
    if (i == kUnitNone) {
        r.kept.push_back({true, std::string(objectLine_rest(s))});
        return;
    }
    Unit u;
    u.active = 1;
    std::string text;
    long long n = 0;
    if (objectLine_text(s, text))
        u.owner = objectLine_readOwner(map, text, u.keptOwner);
    if (objectLine_comma(s) && objectLine_text(s, text)) {
        u.type = objectInfo_getShortNamedUnit(text);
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
    std::int16_t* const numbers[] = {&u.unknown1, &u.unknown2, &u.unknown3, &u.unknown4, &u.unknown5, &u.unknown6};
    for (std::int16_t* f : numbers)
        if (objectLine_comma(s) && objectLine_number(s, n))
            *f = text_to16(n);
    if (s.ok)
        u.tail = std::string(objectLine_rest(s));
    use(r, i) = std::move(u);
}

void unit_write(const Map& map, std::string& out)
{
    const Units& r = map_getUnits(map);
    long number = 0;
    for (const Unit& u : r.records) {
        if (!u.active)
            continue;
        out += text_format("%ld=%s,%s,%d,%d,%d,%d,%s,%s,%d,%d,%d,%d,%d,%d", number++,
                           objectLine_ownerName(map, u.owner, u.keptOwner).c_str(),
                           (u.keptType.empty() ? objectInfo_getUnitShortName(u.type) : u.keptType).c_str(),
                           u.health, u.pos.u, u.pos.v, u.rotation,
                           (u.keptAction.empty() ? objectInfo_getActionShortName(u.action) : u.keptAction).c_str(),
                           objectLine_tagName(map, u.trigger, u.keptTag).c_str(), u.unknown1, u.unknown2,
                           u.unknown3, u.unknown4, u.unknown5, u.unknown6);
        text_appendLine(out, u.tail);
    }
    objectLine_writeKept(r.kept, number, out);
}

void unit_resolveTags(Map& map)
{
    for (Unit& u : map_getUnits(map).records)
        if (u.active)
            objectLine_resolveTag(map, u.trigger, u.keptTag);
}

void unit_onTriggerDeleted(Map& map, std::int32_t index)
{
    for (Unit& u : map_getUnits(map).records)
        u.trigger = objectLine_afterTriggerDeleted(u.trigger, index);
}

// ---------------------------------------------------------------------------

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
} // namespace

bool objectLine_key(ObjectLineScan& s)
{
    std::size_t i = s.pos;
    while (i < s.line.size() && isDigit(s.line[i]))
        ++i;
    if (i == s.pos || i >= s.line.size() || s.line[i] != '=') {
        s.ok = false;
        return false;
    }
    s.pos = i + 1;
    return true;
}

bool objectLine_text(ObjectLineScan& s, std::string& out)
{
    if (!s.ok)
        return false;
    const std::size_t end = std::min(s.line.find(',', s.pos), s.line.size());
    if (end == s.pos)
        return s.ok = false;
    out.assign(s.line.substr(s.pos, end - s.pos));
    s.pos = end;
    return true;
}

bool objectLine_number(ObjectLineScan& s, long long& out)
{
    if (!s.ok)
        return false;
    std::size_t i = s.pos;
    while (i < s.line.size() && isSpace(s.line[i]))
        ++i;
    const std::size_t start = i;
    if (i < s.line.size() && (s.line[i] == '+' || s.line[i] == '-'))
        ++i;
    const std::size_t digits = i;
    while (i < s.line.size() && isDigit(s.line[i]))
        ++i;
    if (i == digits)
        return s.ok = false;
    out = text_toLong(s.line.substr(start, i - start)).value_or(0);
    s.pos = i;
    return true;
}

bool objectLine_comma(ObjectLineScan& s)
{
    if (!s.ok)
        return false;
    if (s.pos >= s.line.size() || s.line[s.pos] != ',')
        return s.ok = false;
    ++s.pos;
    return true;
}

std::string_view objectLine_rest(const ObjectLineScan& s) { return s.line.substr(std::min(s.pos, s.line.size())); }

std::int16_t objectLine_readOwner(Map& map, std::string_view name, std::optional<std::string>& kept)
{
    const std::int16_t owner = house_getNamedOrDeclare(map, name);
    kept = house_keepName(map_getHouses(map), owner, name);
    return owner;
}

std::string objectLine_ownerName(const Map& map, std::int16_t owner, const std::optional<std::string>& kept)
{
    std::string name = house_writeName(map_getHouses(map), owner, kept);
    // A slot without a name (a house the user removed) would leave the
    // field empty and the line unreadable.
    if (name.empty())
        name = house_getName(map_getHouses(map), kNoHouse);
    return name;
}

std::string objectLine_tagName(const Map& map, std::int32_t trigger, const std::string& kept)
{
    if (trigger >= 0 && trigger < kTriggerCapacity) {
        // A trigger without a tag cannot be named in the file.
        const std::uint32_t id = trigger_getTagID(map_getTriggers(map), trigger);
        if (id != 0)
            return text_format("%.8X", static_cast<unsigned>(id));
        return "None";
    }
    return kept.empty() ? std::string("None") : kept;
}

void objectLine_resolveTag(const Map& map, std::int32_t& trigger, std::string& kept)
{
    if (kept.empty())
        return;
    const auto hex = text_toHex(kept);
    if (!hex)
        return;
    const auto id = static_cast<std::uint32_t>(*hex);
    // Tag ID 0 is what a trigger without a tag carries; it names nothing.
    if (id == 0)
        return;
    const std::int32_t t = trigger_getTagIDd(map_getTriggers(map), id);
    if (t >= 0 && t < kTriggerCapacity) {
        trigger = t;
        kept.clear();
    }
}

std::int32_t objectLine_afterTriggerDeleted(std::int32_t trigger, std::int32_t index)
{
    if (trigger < 0 || trigger >= kTriggerCapacity || trigger < index)
        return trigger;
    return trigger == index ? kTriggerNone : trigger - 1;
}

void objectLine_writeKept(const std::vector<ObjectKeptLine>& kept, long next, std::string& out)
{
    for (const ObjectKeptLine& k : kept) {
        if (k.renumber)
            out += text_format("%ld=", next++);
        text_appendLine(out, k.text);
    }
}

} // namespace quib
