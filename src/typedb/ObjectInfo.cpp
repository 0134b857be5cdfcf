#include "typedb/ObjectInfo.h"

#include "core/Fatal.h"
#include "core/Shell.h"
#include "core/Text.h"

#include <new>
#include <unordered_map>

namespace quib {

namespace {

template <class Entry>
struct Table {
    Table(const char* alloc, const char* full) : allocMessage(alloc), fullMessage(full) {}

    std::vector<Entry> entries;   // count = entries.size()
    std::int16_t capacity = 0;
    const char* allocMessage;
    const char* fullMessage;

    // First index of each short name, so that a search by name costs the
    // same for any table size (powerups look up their building per line).
    std::unordered_map<std::string, std::int16_t> byShortName;

    std::int16_t count() const { return static_cast<std::int16_t>(entries.size()); }
    const Entry* at(int index) const
    {
        return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[static_cast<std::size_t>(index)]
                                                                      : nullptr;
    }
    std::int16_t notFound() const { return static_cast<std::int16_t>(capacity + 1); }
};

struct Tables {
    Table<ObjectType> buildings{"Unable to allocate memory for building types", "OOPS! Tried to add too many buildings"};
    Table<ObjectType> powerups{"Unable to allocate memory for building types", "OOPS! Tried to add too many powerups"};
    Table<ObjectType> aircraft{"Unable to allocate memory for aircraft types", "OOPS! Tried to add too many aircraft"};
    Table<ObjectType> units{"Unable to allocate memory for unit types", "OOPS! Tried to add too many units"};
    Table<ObjectType> infantry{"Unable to allocate memory for infantry types", "OOPS! Tried to add too many infantry"};
    Table<ObjectType> terrain{"Unable to allocate memory for terrain types", "OOPS! Tried to add too many terrain types"};
    Table<ObjectType> overlay{"Unable to allocate memory for overlay types", "OOPS! Tried to add too many overlay types"};
    Table<VocabularyEntry> colors{"Unable to allocate memory for color names", "OOPS! Tried to add too many colors"};
    Table<VocabularyEntry> movies{"Unable to allocate memory for movie information", "OOPS! Tried to add too many movies"};
    Table<VocabularyEntry> themes{"Unable to allocate memory for music information", "OOPS! Tried to add too many music scores"};
    Table<VocabularyEntry> actions{"Unable to allocate memory for action information", "OOPS! Tried to add too many unit actions"};
    Table<VocabularyEntry> triggerActions{"Unable to allocate memory for trigger action information", "OOPS! Tried to add too many trigger actions"};
    Table<VocabularyEntry> triggerEvents{"Unable to allocate memory for trigger event information", "OOPS! Tried to add too many trigger events"};
    Table<VocabularyEntry> scriptActions{"Unable to allocate memory for script action information", "OOPS! Tried to add too many script actions"};
    Table<VocabularyEntry> attackTargets{"Unable to allocate memory for target attack information", "OOPS! Tried to add too many attack targets"};
    Table<VocabularyEntry> aiTriggers{"Unable to allocate memory for AITriggerTypes information", "OOPS! Tried to add too many ai triggers"};
    // Where the loader's messages and bitmap loads go (null: messages are
    // dropped and no bitmap is loaded).
    Shell* shell = nullptr;
};

Tables tables;

void report(std::string_view text)
{
    if (tables.shell)
        tables.shell->error(text);
}

BitmapPtr loadBitmap(const std::string& path) { return tables.shell ? tables.shell->loadBitmap(path) : nullptr; }


constexpr std::size_t kTextLimit = 255;

std::string cut(std::string_view s) { return std::string(s.substr(0, kTextLimit)); }

template <class Entry>
void create(Table<Entry>& t, int n)
{
    t.entries.clear();
    t.entries.shrink_to_fit();
    t.byShortName.clear();
    if (n < 0)
        n = 0;
    try {
        t.entries.reserve(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        crash(t.allocMessage);
    }
    t.capacity = static_cast<std::int16_t>(n);
}

// The slot for a new entry, or null (after the "OOPS!" message) when full.
template <class Entry>
Entry* append(Table<Entry>& t)
{
    if (t.count() >= t.capacity) {
        report(t.fullMessage);
        return nullptr;
    }
    return &t.entries.emplace_back();
}

const char* folder(ObjectTable table)
{
    switch (table) {
    case ObjectTable::Buildings: return "buildings";
    case ObjectTable::Aircraft: return "aircraft";
    case ObjectTable::Units: return "units";
    case ObjectTable::Infantry: return "infantry";
    case ObjectTable::Terrain: return "terrain";
    case ObjectTable::Powerups: return "powerups";
    case ObjectTable::Overlay: return "overlay";
    }
    return "";
}

const char* suffix(BitmapRole role)
{
    switch (role) {
    case BitmapRole::Picture: return "";
    case BitmapRole::Mask: return "MASK";
    case BitmapRole::Icon: return "ICON";
    }
    return "";
}

ObjectType* insertObject(Table<ObjectType>& t, ObjectTable kind, std::string_view name, int width, int height,
                         std::string_view shortName, int powerups, int bitmapWidth, int bitmapHeight, int hotX,
                         int hotY, int owner, bool loadBitmaps)
{
    ObjectType* e = append(t);
    if (!e)
        return nullptr;
    e->name = cut(name);
    e->shortName = cut(shortName);
    t.byShortName.emplace(e->shortName, static_cast<std::int16_t>(t.entries.size() - 1)); // the first one wins
    e->width = text_to16(width);
    e->height = text_to16(height);
    e->powerups = text_to16(powerups);
    e->bitmapWidth = text_to16(bitmapWidth);
    e->bitmapHeight = text_to16(bitmapHeight);
    e->hotX = text_to16(hotX);
    e->hotY = text_to16(hotY);
    e->owner = text_to16(owner);
    if (loadBitmaps) {
        e->bitmap = loadBitmap(objectInfo_bitmapPath(kind, e->shortName, BitmapRole::Picture));
        e->mask = loadBitmap(objectInfo_bitmapPath(kind, e->shortName, BitmapRole::Mask));
        e->icon = loadBitmap(objectInfo_bitmapPath(kind, e->shortName, BitmapRole::Icon));
    }
    return e;
}

VocabularyEntry* insertWord(Table<VocabularyEntry>& t, std::string_view name, std::string_view shortName = {},
                            std::int32_t id = 0)
{
    VocabularyEntry* e = append(t);
    if (!e)
        return nullptr;
    e->name = cut(name);
    e->shortName = cut(shortName);
    e->id = id;
    return e;
}

// The low 16 bits, widened with their sign.
std::int32_t low16(std::int32_t v) { return text_to16(v); }

template <class Entry, class Pred>
std::int16_t search(const Table<Entry>& t, Pred pred)
{
    for (std::size_t i = 0; i < t.entries.size(); ++i)
        if (pred(t.entries[i]))
            return static_cast<std::int16_t>(i);
    return t.notFound();
}

std::int16_t byShortName(const Table<ObjectType>& t, std::string_view s)
{
    const auto it = t.byShortName.find(std::string(s));
    return it == t.byShortName.end() ? t.notFound() : it->second;
}
std::int16_t byShortWord(const Table<VocabularyEntry>& t, std::string_view s)
{
    return search(t, [s](const VocabularyEntry& e) { return e.shortName == s; });
}
std::int16_t byLowId(const Table<VocabularyEntry>& t, std::int32_t id)
{
    const std::int32_t want = low16(id);
    return search(t, [want](const VocabularyEntry& e) { return e.id == want; });
}

std::string nameOf(const Table<ObjectType>& t, int i, const char* fallback = "None")
{
    const ObjectType* e = t.at(i);
    return e ? e->name : fallback;
}
std::string shortNameOf(const Table<ObjectType>& t, int i)
{
    const ObjectType* e = t.at(i);
    return e ? e->shortName : "None";
}
std::string wordName(const Table<VocabularyEntry>& t, int i, const char* fallback = "None")
{
    const VocabularyEntry* e = t.at(i);
    return e ? e->name : fallback;
}
std::string wordShortName(const Table<VocabularyEntry>& t, int i, const char* fallback = "None")
{
    const VocabularyEntry* e = t.at(i);
    return e ? e->shortName : fallback;
}

template <class Field>
std::int16_t number(const Table<ObjectType>& t, int i, Field field, std::int16_t fallback)
{
    const ObjectType* e = t.at(i);
    return e ? e->*field : fallback;
}

const Bitmap* bitmapOf(const Table<ObjectType>& t, int i, BitmapPtr ObjectType::*field)
{
    const ObjectType* e = t.at(i);
    return e ? (e->*field).get() : nullptr;
}

const ObjectType* overlayByValue(int value)
{
    const std::int16_t want = text_to16(value);
    for (const auto& e : tables.overlay.entries)
        if (e.value == want)
            return &e;
    return nullptr;
}

} // namespace

std::string objectInfo_bitmapPath(ObjectTable table, std::string_view shortName, BitmapRole role)
{
    std::string path = "gfx/";
    path += folder(table);
    path += '/';
    path += shortName;
    path += suffix(role);
    path += ".bmp";
    return path;
}

std::string objectInfo_overlayBitmapPath(int picture, BitmapRole role)
{
    return text_format("gfx/overlay/%.2X%s.bmp", static_cast<unsigned>(picture) & 0xFFFFu,
                       role == BitmapRole::Mask ? "MASK" : "");
}

void objectInfo_initialize()
{
    for (auto* t : {&tables.buildings, &tables.powerups, &tables.aircraft, &tables.units, &tables.infantry,
                    &tables.terrain, &tables.overlay})
        create(*t, 0);
    for (auto* t : {&tables.colors, &tables.movies, &tables.themes, &tables.actions, &tables.triggerActions,
                    &tables.triggerEvents, &tables.scriptActions, &tables.attackTargets, &tables.aiTriggers})
        create(*t, 0);
}

void objectInfo_deinitialize() { objectInfo_initialize(); }

void objectInfo_setShell(Shell* shell) { tables.shell = shell; }
Shell* objectInfo_shell() { return tables.shell; }

void objectInfo_createBuildings(int n) { create(tables.buildings, n); }
void objectInfo_createPowerups(int n) { create(tables.powerups, n); }
void objectInfo_createAircraft(int n) { create(tables.aircraft, n); }
void objectInfo_createUnits(int n) { create(tables.units, n); }
void objectInfo_createInfantry(int n) { create(tables.infantry, n); }
void objectInfo_createTerrain(int n) { create(tables.terrain, n); }
void objectInfo_createOverlay(int n) { create(tables.overlay, n); }
void objectInfo_createColors(int n) { create(tables.colors, n); }
void objectInfo_createMovies(int n) { create(tables.movies, n); }
void objectInfo_createThemes(int n) { create(tables.themes, n); }
void objectInfo_createActions(int n) { create(tables.actions, n); }
void objectInfo_createTriggerActions(int n) { create(tables.triggerActions, n); }
void objectInfo_createTriggerEvents(int n) { create(tables.triggerEvents, n); }
void objectInfo_createScriptActions(int n) { create(tables.scriptActions, n); }
void objectInfo_createAttackTargets(int n) { create(tables.attackTargets, n); }
void objectInfo_createAiTriggers(int n) { create(tables.aiTriggers, n); }

void objectInfo_insertBuilding(std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int owner)
{
    insertObject(tables.buildings, ObjectTable::Buildings, name, width, height, shortName, powerups, bitmapWidth,
                 bitmapHeight, 0, 0, owner, true);
}

void objectInfo_insertAircraft(std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner)
{
    insertObject(tables.aircraft, ObjectTable::Aircraft, name, width, height, shortName, powerups, bitmapWidth,
                 bitmapHeight, hotX, hotY, owner, true);
}

void objectInfo_insertUnit(std::string_view name, int width, int height, std::string_view shortName, int powerups,
                           int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner)
{
    insertObject(tables.units, ObjectTable::Units, name, width, height, shortName, powerups, bitmapWidth,
                 bitmapHeight, hotX, hotY, owner, true);
}

void objectInfo_insertInfantry(std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner)
{
    insertObject(tables.infantry, ObjectTable::Infantry, name, width, height, shortName, powerups, bitmapWidth,
                 bitmapHeight, hotX, hotY, owner, true);
}

void objectInfo_insertTerrain(std::string_view name, int width, int height, std::string_view shortName, int powerups,
                              int bitmapWidth, int bitmapHeight, int hotX, int hotY)
{
    insertObject(tables.terrain, ObjectTable::Terrain, name, width, height, shortName, powerups, bitmapWidth,
                 bitmapHeight, hotX, hotY, 0, true);
}

void objectInfo_insertOverlay(int value, int picture, int bitmapWidth, int bitmapHeight, int hotX, int hotY)
{
    ObjectType* e = insertObject(tables.overlay, ObjectTable::Overlay, "", 0, 0, "", 0, bitmapWidth, bitmapHeight,
                                 hotX, hotY, 0, false);
    if (!e)
        return;
    e->value = text_to16(value);
    e->picture = text_to16(picture);
    e->bitmap = loadBitmap(objectInfo_overlayBitmapPath(picture, BitmapRole::Picture));
    e->mask = loadBitmap(objectInfo_overlayBitmapPath(picture, BitmapRole::Mask));
}

void objectInfo_insertPowerup(std::string_view name, int width, int height, std::string_view shortName, int powerups)
{
    insertObject(tables.powerups, ObjectTable::Powerups, name, width, height, shortName, powerups, 0, 0, 0, 0, 0,
                 false);
}

void objectInfo_insertColor(std::string_view name) { insertWord(tables.colors, name); }

void objectInfo_insertMovie(std::string_view name, std::string_view shortName, int number)
{
    insertWord(tables.movies, name, shortName, text_to16(number));
}

void objectInfo_insertTheme(std::string_view name, std::string_view shortName, int number)
{
    insertWord(tables.themes, name, shortName, text_to16(number));
}

void objectInfo_insertAction(std::string_view name, std::string_view shortName)
{
    insertWord(tables.actions, name, shortName);
}

void objectInfo_insertTriggerAction(std::string_view name, int id, int kind, const std::array<std::string, 7>& params)
{
    if (VocabularyEntry* e = insertWord(tables.triggerActions, name, {}, low16(id))) {
        e->kind = low16(kind);
        for (std::size_t i = 0; i < params.size(); ++i)
            e->params[i] = cut(params[i]);
    }
}

void objectInfo_insertTriggerEvent(std::string_view name, int id, int kind, std::string_view param1,
                                   std::string_view param2)
{
    if (VocabularyEntry* e = insertWord(tables.triggerEvents, name, {}, low16(id))) {
        e->kind = low16(kind);
        e->params[0] = cut(param1);
        e->params[1] = cut(param2);
    }
}

void objectInfo_insertScriptAction(std::string_view name, int id) { insertWord(tables.scriptActions, name, {}, low16(id)); }
void objectInfo_insertAttackTarget(std::string_view name, int id) { insertWord(tables.attackTargets, name, {}, low16(id)); }
void objectInfo_insertAiTrigger(std::string_view name, std::int32_t id) { insertWord(tables.aiTriggers, name, {}, id); }

const std::vector<ObjectType>& objectInfo_types(ObjectTable table)
{
    switch (table) {
    case ObjectTable::Buildings: return tables.buildings.entries;
    case ObjectTable::Powerups: return tables.powerups.entries;
    case ObjectTable::Aircraft: return tables.aircraft.entries;
    case ObjectTable::Units: return tables.units.entries;
    case ObjectTable::Infantry: return tables.infantry.entries;
    case ObjectTable::Terrain: return tables.terrain.entries;
    case ObjectTable::Overlay: return tables.overlay.entries;
    }
    return tables.overlay.entries;
}

std::int16_t objectInfo_numBuildings() { return tables.buildings.count(); }
std::int16_t objectInfo_numPowerups() { return tables.powerups.count(); }
std::int16_t objectInfo_numAircraft() { return tables.aircraft.count(); }
std::int16_t objectInfo_numUnits() { return tables.units.count(); }
std::int16_t objectInfo_numInfantry() { return tables.infantry.count(); }
std::int16_t objectInfo_numTerrain() { return tables.terrain.count(); }
std::int16_t objectInfo_numOverlay() { return tables.overlay.count(); }
std::int16_t objectInfo_numColors() { return tables.colors.count(); }
std::int16_t objectInfo_numMovies() { return tables.movies.count(); }
std::int16_t objectInfo_numThemes() { return tables.themes.count(); }
std::int16_t objectInfo_numActions() { return tables.actions.count(); }
std::int16_t objectInfo_numTriggerActions() { return tables.triggerActions.count(); }
std::int16_t objectInfo_numTriggerEvents() { return tables.triggerEvents.count(); }
std::int16_t objectInfo_numScriptActions() { return tables.scriptActions.count(); }
std::int16_t objectInfo_numAttackTargets() { return tables.attackTargets.count(); }
std::int16_t objectInfo_numAiTriggers() { return tables.aiTriggers.count(); }

std::int16_t objectInfo_getShortNamedBuilding(std::string_view s) { return byShortName(tables.buildings, s); }
std::int16_t objectInfo_getShortNamedPowerup(std::string_view s)
{
    const std::int16_t i = byShortName(tables.powerups, s);
    return i == tables.powerups.notFound() ? static_cast<std::int16_t>(-1) : i;
}
std::int16_t objectInfo_getShortNamedAircraft(std::string_view s) { return byShortName(tables.aircraft, s); }
std::int16_t objectInfo_getShortNamedUnit(std::string_view s) { return byShortName(tables.units, s); }
std::int16_t objectInfo_getShortNamedInfantry(std::string_view s) { return byShortName(tables.infantry, s); }
std::int16_t objectInfo_getShortNamedTerrain(std::string_view s) { return byShortName(tables.terrain, s); }
std::int16_t objectInfo_getNamedColor(std::string_view s)
{
    return search(tables.colors, [s](const VocabularyEntry& e) { return e.name == s; });
}
std::int16_t objectInfo_getShortNamedMovie(std::string_view s) { return byShortWord(tables.movies, s); }
std::int16_t objectInfo_getShortNamedTheme(std::string_view s) { return byShortWord(tables.themes, s); }
std::int16_t objectInfo_getShortNamedAction(std::string_view s) { return byShortWord(tables.actions, s); }
std::int16_t objectInfo_getIDdTriggerAction(std::int32_t id) { return byLowId(tables.triggerActions, id); }
std::int16_t objectInfo_getIDdTriggerEvent(std::int32_t id) { return byLowId(tables.triggerEvents, id); }
std::int16_t objectInfo_getIDdScriptAction(std::int32_t id) { return byLowId(tables.scriptActions, id); }
std::int16_t objectInfo_getIDdAiTrigger(std::int32_t id)
{
    return search(tables.aiTriggers, [id](const VocabularyEntry& e) { return e.id == id; });
}

std::string objectInfo_getBuildingName(int i) { return nameOf(tables.buildings, i); }
std::string objectInfo_getPowerupName(int i) { return nameOf(tables.powerups, i); }
std::string objectInfo_getAircraftName(int i) { return nameOf(tables.aircraft, i); }
std::string objectInfo_getUnitName(int i) { return nameOf(tables.units, i); }
std::string objectInfo_getInfantryName(int i) { return nameOf(tables.infantry, i); }
std::string objectInfo_getTerrainName(int i) { return nameOf(tables.terrain, i); }
std::string objectInfo_getBuildingShortName(int i) { return shortNameOf(tables.buildings, i); }
std::string objectInfo_getPowerupShortName(int i) { return shortNameOf(tables.powerups, i); }
std::string objectInfo_getAircraftShortName(int i) { return shortNameOf(tables.aircraft, i); }
std::string objectInfo_getUnitShortName(int i) { return shortNameOf(tables.units, i); }
std::string objectInfo_getInfantryShortName(int i) { return shortNameOf(tables.infantry, i); }
std::string objectInfo_getTerrainShortName(int i) { return shortNameOf(tables.terrain, i); }
std::string objectInfo_getColorName(int i) { return wordName(tables.colors, i); }
std::string objectInfo_getMovieName(int i) { return wordName(tables.movies, i, "No movie"); }
std::string objectInfo_getMovieShortName(int i) { return wordShortName(tables.movies, i, "<none>"); }
std::string objectInfo_getThemeName(int i) { return wordName(tables.themes, i, "No theme"); }
std::string objectInfo_getThemeShortName(int i) { return wordShortName(tables.themes, i, "No theme"); }
std::string objectInfo_getActionName(int i) { return wordName(tables.actions, i); }
std::string objectInfo_getActionShortName(int i) { return wordShortName(tables.actions, i); }
std::string objectInfo_getTriggerActionName(int i) { return wordName(tables.triggerActions, i); }
std::string objectInfo_getTriggerEventName(int i) { return wordName(tables.triggerEvents, i); }
std::string objectInfo_getScriptActionName(int i) { return wordName(tables.scriptActions, i); }
std::string objectInfo_getAiTriggerName(int i) { return wordName(tables.aiTriggers, i); }

std::string objectInfo_getTriggerActionParam(int i, int n)
{
    const VocabularyEntry* e = tables.triggerActions.at(i);
    return e && n >= 1 && n <= 7 ? e->params[static_cast<std::size_t>(n - 1)] : "None";
}

std::string objectInfo_getTriggerEventParam(int i, int n)
{
    const VocabularyEntry* e = tables.triggerEvents.at(i);
    return e && n >= 1 && n <= 2 ? e->params[static_cast<std::size_t>(n - 1)] : "None";
}

std::int16_t objectInfo_getBuildingWidth(int i) { return number(tables.buildings, i, &ObjectType::width, 1); }
std::int16_t objectInfo_getUnitWidth(int i) { return number(tables.units, i, &ObjectType::width, 1); }
std::int16_t objectInfo_getInfantryWidth(int i) { return number(tables.infantry, i, &ObjectType::width, 1); }
std::int16_t objectInfo_getTerrainWidth(int i) { return number(tables.terrain, i, &ObjectType::width, 1); }
std::int16_t objectInfo_getAircraftWidth(int i) { return number(tables.aircraft, i, &ObjectType::width, 0); }
std::int16_t objectInfo_getBuildingHeight(int i) { return number(tables.buildings, i, &ObjectType::height, 1); }
std::int16_t objectInfo_getAircraftHeight(int i) { return number(tables.aircraft, i, &ObjectType::height, 1); }
std::int16_t objectInfo_getUnitHeight(int i) { return number(tables.units, i, &ObjectType::height, 1); }
std::int16_t objectInfo_getInfantryHeight(int i) { return number(tables.infantry, i, &ObjectType::height, 1); }
std::int16_t objectInfo_getTerrainHeight(int i) { return number(tables.terrain, i, &ObjectType::height, 1); }
std::int16_t objectInfo_getBuildingPowerups(int i) { return number(tables.buildings, i, &ObjectType::powerups, 0); }
std::int16_t objectInfo_getPowerupPowerups(int i) { return number(tables.powerups, i, &ObjectType::powerups, 0); }
std::int16_t objectInfo_getBuildingBitmapWidth(int i) { return number(tables.buildings, i, &ObjectType::bitmapWidth, 0); }
std::int16_t objectInfo_getUnitBitmapWidth(int i) { return number(tables.units, i, &ObjectType::bitmapWidth, 0); }
std::int16_t objectInfo_getAircraftBitmapWidth(int i) { return number(tables.aircraft, i, &ObjectType::bitmapWidth, 0); }
std::int16_t objectInfo_getInfantryBitmapWidth(int i) { return number(tables.infantry, i, &ObjectType::bitmapWidth, 0); }
std::int16_t objectInfo_getTerrainBitmapWidth(int i) { return number(tables.terrain, i, &ObjectType::bitmapWidth, 0); }
std::int16_t objectInfo_getBuildingBitmapHeight(int i) { return number(tables.buildings, i, &ObjectType::bitmapHeight, 0); }
std::int16_t objectInfo_getUnitBitmapHeight(int i) { return number(tables.units, i, &ObjectType::bitmapHeight, 0); }
std::int16_t objectInfo_getAircraftBitmapHeight(int i) { return number(tables.aircraft, i, &ObjectType::bitmapHeight, 0); }
std::int16_t objectInfo_getInfantryBitmapHeight(int i) { return number(tables.infantry, i, &ObjectType::bitmapHeight, 0); }
std::int16_t objectInfo_getTerrainBitmapHeight(int i) { return number(tables.terrain, i, &ObjectType::bitmapHeight, 0); }
std::int16_t objectInfo_getUnitBitmapHotX(int i) { return number(tables.units, i, &ObjectType::hotX, 0); }
std::int16_t objectInfo_getAircraftBitmapHotX(int i) { return number(tables.aircraft, i, &ObjectType::hotX, 0); }
std::int16_t objectInfo_getInfantryBitmapHotX(int i) { return number(tables.infantry, i, &ObjectType::hotX, 0); }
std::int16_t objectInfo_getTerrainBitmapHotX(int i) { return number(tables.terrain, i, &ObjectType::hotX, 0); }
std::int16_t objectInfo_getUnitBitmapHotY(int i) { return number(tables.units, i, &ObjectType::hotY, 0); }
std::int16_t objectInfo_getAircraftBitmapHotY(int i) { return number(tables.aircraft, i, &ObjectType::hotY, 0); }
std::int16_t objectInfo_getInfantryBitmapHotY(int i) { return number(tables.infantry, i, &ObjectType::hotY, 0); }
std::int16_t objectInfo_getTerrainBitmapHotY(int i) { return number(tables.terrain, i, &ObjectType::hotY, 0); }
std::int16_t objectInfo_getBuildingOwner(int i) { return number(tables.buildings, i, &ObjectType::owner, 0); }
std::int16_t objectInfo_getUnitOwner(int i) { return number(tables.units, i, &ObjectType::owner, 0); }
std::int16_t objectInfo_getAircraftOwner(int i) { return number(tables.aircraft, i, &ObjectType::owner, 0); }
std::int16_t objectInfo_getInfantryOwner(int i) { return number(tables.infantry, i, &ObjectType::owner, 0); }

namespace {
std::int16_t wordNumber(const Table<VocabularyEntry>& t, int i, std::int32_t VocabularyEntry::*field)
{
    const VocabularyEntry* e = t.at(i);
    return e ? text_to16(e->*field) : static_cast<std::int16_t>(-1);
}
} // namespace

std::int16_t objectInfo_getTriggerActionID(int i) { return wordNumber(tables.triggerActions, i, &VocabularyEntry::id); }
std::int16_t objectInfo_getTriggerEventID(int i) { return wordNumber(tables.triggerEvents, i, &VocabularyEntry::id); }
std::int16_t objectInfo_getScriptActionID(int i) { return wordNumber(tables.scriptActions, i, &VocabularyEntry::id); }
std::int16_t objectInfo_getTriggerActionKind(int i) { return wordNumber(tables.triggerActions, i, &VocabularyEntry::kind); }
std::int16_t objectInfo_getTriggerEventKind(int i) { return wordNumber(tables.triggerEvents, i, &VocabularyEntry::kind); }
std::int32_t objectInfo_getAiTriggerID(int i)
{
    const VocabularyEntry* e = tables.aiTriggers.at(i);
    return e ? e->id : -1;
}

const Bitmap* objectInfo_getBuildingBitmap(int i) { return bitmapOf(tables.buildings, i, &ObjectType::bitmap); }
const Bitmap* objectInfo_getUnitBitmap(int i) { return bitmapOf(tables.units, i, &ObjectType::bitmap); }
const Bitmap* objectInfo_getAircraftBitmap(int i) { return bitmapOf(tables.aircraft, i, &ObjectType::bitmap); }
const Bitmap* objectInfo_getInfantryBitmap(int i) { return bitmapOf(tables.infantry, i, &ObjectType::bitmap); }
const Bitmap* objectInfo_getTerrainBitmap(int i) { return bitmapOf(tables.terrain, i, &ObjectType::bitmap); }
const Bitmap* objectInfo_getBuildingMask(int i) { return bitmapOf(tables.buildings, i, &ObjectType::mask); }
const Bitmap* objectInfo_getUnitMask(int i) { return bitmapOf(tables.units, i, &ObjectType::mask); }
const Bitmap* objectInfo_getAircraftMask(int i) { return bitmapOf(tables.aircraft, i, &ObjectType::mask); }
const Bitmap* objectInfo_getInfantryMask(int i) { return bitmapOf(tables.infantry, i, &ObjectType::mask); }
const Bitmap* objectInfo_getTerrainMask(int i) { return bitmapOf(tables.terrain, i, &ObjectType::mask); }
const Bitmap* objectInfo_getBuildingIcon(int i) { return bitmapOf(tables.buildings, i, &ObjectType::icon); }
const Bitmap* objectInfo_getUnitIcon(int i) { return bitmapOf(tables.units, i, &ObjectType::icon); }
const Bitmap* objectInfo_getAircraftIcon(int i) { return bitmapOf(tables.aircraft, i, &ObjectType::icon); }
const Bitmap* objectInfo_getInfantryIcon(int i) { return bitmapOf(tables.infantry, i, &ObjectType::icon); }
const Bitmap* objectInfo_getTerrainIcon(int i) { return bitmapOf(tables.terrain, i, &ObjectType::icon); }

const Bitmap* objectInfo_getOverlayBitmap(int value)
{
    const ObjectType* e = overlayByValue(value);
    return e ? e->bitmap.get() : nullptr;
}
const Bitmap* objectInfo_getOverlayMask(int value)
{
    const ObjectType* e = overlayByValue(value);
    return e ? e->mask.get() : nullptr;
}
std::int16_t objectInfo_getOverlayBitmapWidth(int value)
{
    const ObjectType* e = overlayByValue(value);
    return e ? e->bitmapWidth : 0;
}
std::int16_t objectInfo_getOverlayBitmapHeight(int value)
{
    const ObjectType* e = overlayByValue(value);
    return e ? e->bitmapHeight : 0;
}
std::int16_t objectInfo_getOverlayBitmapHotX(int value)
{
    const ObjectType* e = overlayByValue(value);
    return e ? e->hotX : 0;
}
std::int16_t objectInfo_getOverlayBitmapHotY(int value)
{
    const ObjectType* e = overlayByValue(value);
    return e ? e->hotY : 0;
}

} // namespace quib
