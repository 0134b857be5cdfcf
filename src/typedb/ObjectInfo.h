#pragma once
// The type database: sixteen read-only tables of game vocabulary (object
// types, colours, movies, themes, missions, trigger actions and events,
// script actions, attack targets, AI trigger types), filled once from
// "Quib.inf", and every lookup on them. Every lookup is safe for any index:
// an index outside a table gives a fixed default. The database is an object:
// loaded once and handed to whoever reads it by const reference, so that
// two documents may each use their own. It holds no pictures: the render
// layer loads those from the paths named here, on first use.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

class Shell;

// An object type: building, powerup, aircraft, unit, infantry, terrain
// object or overlay.
struct ObjectType {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t value = 0;        // overlay: the overlay value it draws
    std::int16_t powerups = 0;     // buildings: upgrade slots; powerups: building index
    std::int16_t bitmapWidth = 0;
    std::int16_t bitmapHeight = 0;
    std::int16_t hotX = 0;
    std::int16_t hotY = 0;
    std::int16_t owner = 0;        // palette bits: 1 GDI, 2 Nod, 4 Civilian
    std::int16_t picture = 0;      // overlay: the picture number of its bitmaps
    std::string name;
    std::string shortName;
};

// A movie, theme, unit action, trigger action or event, script action,
// attack target or AI trigger type.
struct VocabularyEntry {
    std::string name;
    std::string shortName;
    std::array<std::string, 7> params;
    std::int32_t id = 0;
    std::int32_t kind = 0;
};

// The seven tables of object types, in the order their bitmaps are kept.
enum class ObjectTable { Buildings, Powerups, Aircraft, Units, Infantry, Terrain, Overlay };
enum class BitmapRole { Picture, Mask, Icon };

// The sixteen tables. A new database has all of them empty (no storage,
// capacity 0, count 0). Maps keep a pointer to the database they were
// created with, so it neither copies nor moves.
class TypeDatabase {
public:
    TypeDatabase();
    ~TypeDatabase();
    TypeDatabase(const TypeDatabase&) = delete;
    TypeDatabase& operator=(const TypeDatabase&) = delete;

    // Empties all sixteen tables again.
    void clear();

    struct Tables; // defined where the lookups are
    const Tables& tables() const { return *tables_; }
    Tables& tables() { return *tables_; }

private:
    std::unique_ptr<Tables> tables_;
};

// Path of a type's bitmap relative to the working directory, as the loader
// reads it ("gfx/buildings/GAPAVEMASK.bmp").
std::string objectInfo_bitmapPath(ObjectTable table, std::string_view shortName, BitmapRole role);
// Path of an overlay picture ("gfx/overlay/0A.bmp", "gfx/overlay/0AMASK.bmp").
std::string objectInfo_overlayBitmapPath(int picture, BitmapRole role);

// The generic pictures, one per kind, drawn for an object whose type has no
// picture of its own (or that the database does not know): a block for
// buildings (drawn on the footprint), a vehicle, a figure, a wing, and a tree
// or a rock for terrain objects. Each is kGenericWidth x kGenericHeight with
// the cell centre at (kGenericHotX, kGenericHotY).
enum class GenericPicture { Building, Unit, Infantry, Aircraft, Tree, Rock };
inline constexpr int kGenericPictures = 6;
inline constexpr int kGenericWidth = 48, kGenericHeight = 48, kGenericHotX = 24, kGenericHotY = 36;
// "gfx/generic/TREE.bmp", "gfx/generic/TREEMASK.bmp".
std::string objectInfo_genericBitmapPath(GenericPicture picture, BitmapRole role);
// The generic picture of an object of `table` whose type is named `name`:
// for terrain a rock where the name says stone of some sort, else a tree.
GenericPicture objectInfo_genericPictureOf(ObjectTable table, std::string_view name);
// True when a terrain type's name names a rock, boulder, cliff, stone or
// the like (the generator draws those as rocks rather than trees).
bool objectInfo_namesStone(std::string_view name);

// ---- Tables, creation and insertion -------------------------------------

// The shell that takes the loader's messages for this database (not owned;
// null, as at first, drops them).
void objectInfo_setShell(TypeDatabase& db, Shell* shell);
Shell* objectInfo_shell(const TypeDatabase& db);

// Fresh storage for n entries; capacity becomes n and count 0. A failure to
// get storage ends the program with the table's message.
void objectInfo_createBuildings(TypeDatabase& db, int n);
void objectInfo_createPowerups(TypeDatabase& db, int n);
void objectInfo_createAircraft(TypeDatabase& db, int n);
void objectInfo_createUnits(TypeDatabase& db, int n);
void objectInfo_createInfantry(TypeDatabase& db, int n);
void objectInfo_createTerrain(TypeDatabase& db, int n);
void objectInfo_createOverlay(TypeDatabase& db, int n);
void objectInfo_createColors(TypeDatabase& db, int n);
void objectInfo_createMovies(TypeDatabase& db, int n);
void objectInfo_createThemes(TypeDatabase& db, int n);
void objectInfo_createActions(TypeDatabase& db, int n);
void objectInfo_createTriggerActions(TypeDatabase& db, int n);
void objectInfo_createTriggerEvents(TypeDatabase& db, int n);
void objectInfo_createScriptActions(TypeDatabase& db, int n);
void objectInfo_createAttackTargets(TypeDatabase& db, int n);
void objectInfo_createAiTriggers(TypeDatabase& db, int n);

// Appends an entry; a full table reports its "OOPS!" message and adds
// nothing.
void objectInfo_insertBuilding(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int owner);
void objectInfo_insertAircraft(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner);
void objectInfo_insertUnit(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups,
                           int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner);
void objectInfo_insertInfantry(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner);
void objectInfo_insertTerrain(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups,
                              int bitmapWidth, int bitmapHeight, int hotX, int hotY);
void objectInfo_insertOverlay(TypeDatabase& db, int value, int picture, int bitmapWidth, int bitmapHeight, int hotX, int hotY);
void objectInfo_insertPowerup(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups);
void objectInfo_insertColor(TypeDatabase& db, std::string_view name);
void objectInfo_insertMovie(TypeDatabase& db, std::string_view name, std::string_view shortName, int number);
void objectInfo_insertTheme(TypeDatabase& db, std::string_view name, std::string_view shortName, int number);
void objectInfo_insertAction(TypeDatabase& db, std::string_view name, std::string_view shortName);
void objectInfo_insertTriggerAction(TypeDatabase& db, std::string_view name, int id, int kind, const std::array<std::string, 7>& params);
void objectInfo_insertTriggerEvent(TypeDatabase& db, std::string_view name, int id, int kind, std::string_view param1,
                                   std::string_view param2);
void objectInfo_insertScriptAction(TypeDatabase& db, std::string_view name, int id);
void objectInfo_insertAttackTarget(TypeDatabase& db, std::string_view name, int id);
void objectInfo_insertAiTrigger(TypeDatabase& db, std::string_view name, std::int32_t id);

// Read-only access to the entries of the object type tables (for the
// bitmap generator and the palettes).
const std::vector<ObjectType>& objectInfo_types(const TypeDatabase& db, ObjectTable table);

// ---- Counts --------------------------------------------------------------

std::int16_t objectInfo_numBuildings(const TypeDatabase& db);
std::int16_t objectInfo_numPowerups(const TypeDatabase& db);
std::int16_t objectInfo_numAircraft(const TypeDatabase& db);
std::int16_t objectInfo_numUnits(const TypeDatabase& db);
std::int16_t objectInfo_numInfantry(const TypeDatabase& db);
std::int16_t objectInfo_numTerrain(const TypeDatabase& db);
std::int16_t objectInfo_numOverlay(const TypeDatabase& db);
std::int16_t objectInfo_numColors(const TypeDatabase& db);
std::int16_t objectInfo_numMovies(const TypeDatabase& db);
std::int16_t objectInfo_numThemes(const TypeDatabase& db);
std::int16_t objectInfo_numActions(const TypeDatabase& db);
std::int16_t objectInfo_numTriggerActions(const TypeDatabase& db);
std::int16_t objectInfo_numTriggerEvents(const TypeDatabase& db);
std::int16_t objectInfo_numScriptActions(const TypeDatabase& db);
std::int16_t objectInfo_numAttackTargets(const TypeDatabase& db);
std::int16_t objectInfo_numAiTriggers(const TypeDatabase& db);

// ---- Searches: the first entry that matches, else capacity + 1 ------------

std::int16_t objectInfo_getShortNamedBuilding(const TypeDatabase& db, std::string_view shortName);
std::int16_t objectInfo_getShortNamedPowerup(const TypeDatabase& db, std::string_view shortName); // -1 when not found
std::int16_t objectInfo_getShortNamedAircraft(const TypeDatabase& db, std::string_view shortName);
std::int16_t objectInfo_getShortNamedUnit(const TypeDatabase& db, std::string_view shortName);
std::int16_t objectInfo_getShortNamedInfantry(const TypeDatabase& db, std::string_view shortName);
std::int16_t objectInfo_getShortNamedTerrain(const TypeDatabase& db, std::string_view shortName);
std::int16_t objectInfo_getNamedColor(const TypeDatabase& db, std::string_view name);
std::int16_t objectInfo_getShortNamedMovie(const TypeDatabase& db, std::string_view shortName);
std::int16_t objectInfo_getShortNamedTheme(const TypeDatabase& db, std::string_view shortName);
std::int16_t objectInfo_getShortNamedAction(const TypeDatabase& db, std::string_view shortName);
// Trigger actions, events and script actions compare the low 16 bits of the
// ID; AI trigger types compare all 32 bits.
std::int16_t objectInfo_getIDdTriggerAction(const TypeDatabase& db, std::int32_t id);
std::int16_t objectInfo_getIDdTriggerEvent(const TypeDatabase& db, std::int32_t id);
std::int16_t objectInfo_getIDdScriptAction(const TypeDatabase& db, std::int32_t id);
std::int16_t objectInfo_getIDdAiTrigger(const TypeDatabase& db, std::int32_t id);

// ---- Texts (default "None" unless noted) ----------------------------------

std::string objectInfo_getBuildingName(const TypeDatabase& db, int index);
std::string objectInfo_getPowerupName(const TypeDatabase& db, int index);
std::string objectInfo_getAircraftName(const TypeDatabase& db, int index);
std::string objectInfo_getUnitName(const TypeDatabase& db, int index);
std::string objectInfo_getInfantryName(const TypeDatabase& db, int index);
std::string objectInfo_getTerrainName(const TypeDatabase& db, int index);
std::string objectInfo_getBuildingShortName(const TypeDatabase& db, int index);
std::string objectInfo_getPowerupShortName(const TypeDatabase& db, int index);
std::string objectInfo_getAircraftShortName(const TypeDatabase& db, int index);
std::string objectInfo_getUnitShortName(const TypeDatabase& db, int index);
std::string objectInfo_getInfantryShortName(const TypeDatabase& db, int index);
std::string objectInfo_getTerrainShortName(const TypeDatabase& db, int index);
std::string objectInfo_getColorName(const TypeDatabase& db, int index);
std::string objectInfo_getMovieName(const TypeDatabase& db, int index);       // "No movie"
std::string objectInfo_getMovieShortName(const TypeDatabase& db, int index);  // "<none>"
std::string objectInfo_getThemeName(const TypeDatabase& db, int index);       // "No theme"
std::string objectInfo_getThemeShortName(const TypeDatabase& db, int index);  // "No theme"
std::string objectInfo_getActionName(const TypeDatabase& db, int index);
std::string objectInfo_getActionShortName(const TypeDatabase& db, int index);
std::string objectInfo_getTriggerActionName(const TypeDatabase& db, int index);
std::string objectInfo_getTriggerEventName(const TypeDatabase& db, int index);
std::string objectInfo_getScriptActionName(const TypeDatabase& db, int index);
std::string objectInfo_getAiTriggerName(const TypeDatabase& db, int index);
// Parameter captions: n is 1 to 7 for actions, 1 or 2 for events.
std::string objectInfo_getTriggerActionParam(const TypeDatabase& db, int index, int n);
std::string objectInfo_getTriggerEventParam(const TypeDatabase& db, int index, int n);

// ---- Numbers ---------------------------------------------------------------

std::int16_t objectInfo_getBuildingWidth(const TypeDatabase& db, int index);   // default 1
std::int16_t objectInfo_getUnitWidth(const TypeDatabase& db, int index);       // 1
std::int16_t objectInfo_getInfantryWidth(const TypeDatabase& db, int index);   // 1
std::int16_t objectInfo_getTerrainWidth(const TypeDatabase& db, int index);    // 1
std::int16_t objectInfo_getAircraftWidth(const TypeDatabase& db, int index);   // 0
std::int16_t objectInfo_getBuildingHeight(const TypeDatabase& db, int index);  // 1 for all heights
std::int16_t objectInfo_getAircraftHeight(const TypeDatabase& db, int index);
std::int16_t objectInfo_getUnitHeight(const TypeDatabase& db, int index);
std::int16_t objectInfo_getInfantryHeight(const TypeDatabase& db, int index);
std::int16_t objectInfo_getTerrainHeight(const TypeDatabase& db, int index);
std::int16_t objectInfo_getBuildingPowerups(const TypeDatabase& db, int index); // 0
std::int16_t objectInfo_getPowerupPowerups(const TypeDatabase& db, int index);  // 0
std::int16_t objectInfo_getBuildingBitmapWidth(const TypeDatabase& db, int index);
std::int16_t objectInfo_getUnitBitmapWidth(const TypeDatabase& db, int index);
std::int16_t objectInfo_getAircraftBitmapWidth(const TypeDatabase& db, int index);
std::int16_t objectInfo_getInfantryBitmapWidth(const TypeDatabase& db, int index);
std::int16_t objectInfo_getTerrainBitmapWidth(const TypeDatabase& db, int index);
std::int16_t objectInfo_getBuildingBitmapHeight(const TypeDatabase& db, int index);
std::int16_t objectInfo_getUnitBitmapHeight(const TypeDatabase& db, int index);
std::int16_t objectInfo_getAircraftBitmapHeight(const TypeDatabase& db, int index);
std::int16_t objectInfo_getInfantryBitmapHeight(const TypeDatabase& db, int index);
std::int16_t objectInfo_getTerrainBitmapHeight(const TypeDatabase& db, int index);
std::int16_t objectInfo_getUnitBitmapHotX(const TypeDatabase& db, int index);
std::int16_t objectInfo_getAircraftBitmapHotX(const TypeDatabase& db, int index);
std::int16_t objectInfo_getInfantryBitmapHotX(const TypeDatabase& db, int index);
std::int16_t objectInfo_getTerrainBitmapHotX(const TypeDatabase& db, int index);
std::int16_t objectInfo_getUnitBitmapHotY(const TypeDatabase& db, int index);
std::int16_t objectInfo_getAircraftBitmapHotY(const TypeDatabase& db, int index);
std::int16_t objectInfo_getInfantryBitmapHotY(const TypeDatabase& db, int index);
std::int16_t objectInfo_getTerrainBitmapHotY(const TypeDatabase& db, int index);
std::int16_t objectInfo_getBuildingOwner(const TypeDatabase& db, int index);
std::int16_t objectInfo_getUnitOwner(const TypeDatabase& db, int index);
std::int16_t objectInfo_getAircraftOwner(const TypeDatabase& db, int index);
std::int16_t objectInfo_getInfantryOwner(const TypeDatabase& db, int index);
std::int16_t objectInfo_getTriggerActionID(const TypeDatabase& db, int index);   // -1
std::int16_t objectInfo_getTriggerEventID(const TypeDatabase& db, int index);    // -1
std::int16_t objectInfo_getScriptActionID(const TypeDatabase& db, int index);    // -1
std::int16_t objectInfo_getTriggerActionKind(const TypeDatabase& db, int index); // -1
std::int16_t objectInfo_getTriggerEventKind(const TypeDatabase& db, int index);  // -1
std::int32_t objectInfo_getAiTriggerID(const TypeDatabase& db, int index);       // -1, all 32 bits

// ---- Overlay, by overlay value (the first entry with that value; 0 when
// none has it) ----------------------------------------------------------

std::int16_t objectInfo_getOverlayBitmapWidth(const TypeDatabase& db, int value);
std::int16_t objectInfo_getOverlayBitmapHeight(const TypeDatabase& db, int value);
std::int16_t objectInfo_getOverlayBitmapHotX(const TypeDatabase& db, int value);
std::int16_t objectInfo_getOverlayBitmapHotY(const TypeDatabase& db, int value);

} // namespace quib
