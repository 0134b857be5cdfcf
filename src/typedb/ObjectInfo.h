#pragma once
// The type database: sixteen read-only tables of game vocabulary (object
// types, colours, movies, themes, missions, trigger actions and events,
// script actions, attack targets, AI trigger types), filled once from
// "Quib.inf", and every lookup on them. Every lookup is safe for any index:
// an index outside a table gives a fixed default.
#include "core/Bitmap.h"

#include <array>
#include <cstdint>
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
    BitmapPtr bitmap;
    BitmapPtr mask;
    BitmapPtr icon;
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

// Path of a type's bitmap relative to the working directory, as the loader
// reads it ("gfx/buildings/GAPAVEMASK.bmp").
std::string objectInfo_bitmapPath(ObjectTable table, std::string_view shortName, BitmapRole role);
// Path of an overlay picture ("gfx/overlay/0A.bmp", "gfx/overlay/0AMASK.bmp").
std::string objectInfo_overlayBitmapPath(int picture, BitmapRole role);

// ---- Tables, creation and insertion -------------------------------------

// Empties all sixteen tables (no storage, capacity 0, count 0).
void objectInfo_initialize();
// Releases the tables and their bitmaps.
void objectInfo_deinitialize();
// The shell that takes the loader's messages and loads the bitmaps the
// tables name (not owned; null drops the messages and loads no bitmaps).
void objectInfo_setShell(Shell* shell);
Shell* objectInfo_shell();

// Fresh storage for n entries; capacity becomes n and count 0. A failure to
// get storage ends the program with the table's message.
void objectInfo_createBuildings(int n);
void objectInfo_createPowerups(int n);
void objectInfo_createAircraft(int n);
void objectInfo_createUnits(int n);
void objectInfo_createInfantry(int n);
void objectInfo_createTerrain(int n);
void objectInfo_createOverlay(int n);
void objectInfo_createColors(int n);
void objectInfo_createMovies(int n);
void objectInfo_createThemes(int n);
void objectInfo_createActions(int n);
void objectInfo_createTriggerActions(int n);
void objectInfo_createTriggerEvents(int n);
void objectInfo_createScriptActions(int n);
void objectInfo_createAttackTargets(int n);
void objectInfo_createAiTriggers(int n);

// Appends an entry; a full table reports its "OOPS!" message and adds
// nothing. Object types load their bitmaps.
void objectInfo_insertBuilding(std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int owner);
void objectInfo_insertAircraft(std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner);
void objectInfo_insertUnit(std::string_view name, int width, int height, std::string_view shortName, int powerups,
                           int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner);
void objectInfo_insertInfantry(std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner);
void objectInfo_insertTerrain(std::string_view name, int width, int height, std::string_view shortName, int powerups,
                              int bitmapWidth, int bitmapHeight, int hotX, int hotY);
void objectInfo_insertOverlay(int value, int picture, int bitmapWidth, int bitmapHeight, int hotX, int hotY);
void objectInfo_insertPowerup(std::string_view name, int width, int height, std::string_view shortName, int powerups);
void objectInfo_insertColor(std::string_view name);
void objectInfo_insertMovie(std::string_view name, std::string_view shortName, int number);
void objectInfo_insertTheme(std::string_view name, std::string_view shortName, int number);
void objectInfo_insertAction(std::string_view name, std::string_view shortName);
void objectInfo_insertTriggerAction(std::string_view name, int id, int kind, const std::array<std::string, 7>& params);
void objectInfo_insertTriggerEvent(std::string_view name, int id, int kind, std::string_view param1,
                                   std::string_view param2);
void objectInfo_insertScriptAction(std::string_view name, int id);
void objectInfo_insertAttackTarget(std::string_view name, int id);
void objectInfo_insertAiTrigger(std::string_view name, std::int32_t id);

// Read-only access to the entries of the object type tables (for the
// bitmap generator and the palettes).
const std::vector<ObjectType>& objectInfo_types(ObjectTable table);

// ---- Counts --------------------------------------------------------------

std::int16_t objectInfo_numBuildings();
std::int16_t objectInfo_numPowerups();
std::int16_t objectInfo_numAircraft();
std::int16_t objectInfo_numUnits();
std::int16_t objectInfo_numInfantry();
std::int16_t objectInfo_numTerrain();
std::int16_t objectInfo_numOverlay();
std::int16_t objectInfo_numColors();
std::int16_t objectInfo_numMovies();
std::int16_t objectInfo_numThemes();
std::int16_t objectInfo_numActions();
std::int16_t objectInfo_numTriggerActions();
std::int16_t objectInfo_numTriggerEvents();
std::int16_t objectInfo_numScriptActions();
std::int16_t objectInfo_numAttackTargets();
std::int16_t objectInfo_numAiTriggers();

// ---- Searches: the first entry that matches, else capacity + 1 ------------

std::int16_t objectInfo_getShortNamedBuilding(std::string_view shortName);
std::int16_t objectInfo_getShortNamedPowerup(std::string_view shortName); // -1 when not found
std::int16_t objectInfo_getShortNamedAircraft(std::string_view shortName);
std::int16_t objectInfo_getShortNamedUnit(std::string_view shortName);
std::int16_t objectInfo_getShortNamedInfantry(std::string_view shortName);
std::int16_t objectInfo_getShortNamedTerrain(std::string_view shortName);
std::int16_t objectInfo_getNamedColor(std::string_view name);
std::int16_t objectInfo_getShortNamedMovie(std::string_view shortName);
std::int16_t objectInfo_getShortNamedTheme(std::string_view shortName);
std::int16_t objectInfo_getShortNamedAction(std::string_view shortName);
// Trigger actions, events and script actions compare the low 16 bits of the
// ID; AI trigger types compare all 32 bits.
std::int16_t objectInfo_getIDdTriggerAction(std::int32_t id);
std::int16_t objectInfo_getIDdTriggerEvent(std::int32_t id);
std::int16_t objectInfo_getIDdScriptAction(std::int32_t id);
std::int16_t objectInfo_getIDdAiTrigger(std::int32_t id);

// ---- Texts (default "None" unless noted) ----------------------------------

std::string objectInfo_getBuildingName(int index);
std::string objectInfo_getPowerupName(int index);
std::string objectInfo_getAircraftName(int index);
std::string objectInfo_getUnitName(int index);
std::string objectInfo_getInfantryName(int index);
std::string objectInfo_getTerrainName(int index);
std::string objectInfo_getBuildingShortName(int index);
std::string objectInfo_getPowerupShortName(int index);
std::string objectInfo_getAircraftShortName(int index);
std::string objectInfo_getUnitShortName(int index);
std::string objectInfo_getInfantryShortName(int index);
std::string objectInfo_getTerrainShortName(int index);
std::string objectInfo_getColorName(int index);
std::string objectInfo_getMovieName(int index);       // "No movie"
std::string objectInfo_getMovieShortName(int index);  // "<none>"
std::string objectInfo_getThemeName(int index);       // "No theme"
std::string objectInfo_getThemeShortName(int index);  // "No theme"
std::string objectInfo_getActionName(int index);
std::string objectInfo_getActionShortName(int index);
std::string objectInfo_getTriggerActionName(int index);
std::string objectInfo_getTriggerEventName(int index);
std::string objectInfo_getScriptActionName(int index);
std::string objectInfo_getAiTriggerName(int index);
// Parameter captions: n is 1 to 7 for actions, 1 or 2 for events.
std::string objectInfo_getTriggerActionParam(int index, int n);
std::string objectInfo_getTriggerEventParam(int index, int n);

// ---- Numbers ---------------------------------------------------------------

std::int16_t objectInfo_getBuildingWidth(int index);   // default 1
std::int16_t objectInfo_getUnitWidth(int index);       // 1
std::int16_t objectInfo_getInfantryWidth(int index);   // 1
std::int16_t objectInfo_getTerrainWidth(int index);    // 1
std::int16_t objectInfo_getAircraftWidth(int index);   // 0
std::int16_t objectInfo_getBuildingHeight(int index);  // 1 for all heights
std::int16_t objectInfo_getAircraftHeight(int index);
std::int16_t objectInfo_getUnitHeight(int index);
std::int16_t objectInfo_getInfantryHeight(int index);
std::int16_t objectInfo_getTerrainHeight(int index);
std::int16_t objectInfo_getBuildingPowerups(int index); // 0
std::int16_t objectInfo_getPowerupPowerups(int index);  // 0
std::int16_t objectInfo_getBuildingBitmapWidth(int index);
std::int16_t objectInfo_getUnitBitmapWidth(int index);
std::int16_t objectInfo_getAircraftBitmapWidth(int index);
std::int16_t objectInfo_getInfantryBitmapWidth(int index);
std::int16_t objectInfo_getTerrainBitmapWidth(int index);
std::int16_t objectInfo_getBuildingBitmapHeight(int index);
std::int16_t objectInfo_getUnitBitmapHeight(int index);
std::int16_t objectInfo_getAircraftBitmapHeight(int index);
std::int16_t objectInfo_getInfantryBitmapHeight(int index);
std::int16_t objectInfo_getTerrainBitmapHeight(int index);
std::int16_t objectInfo_getUnitBitmapHotX(int index);
std::int16_t objectInfo_getAircraftBitmapHotX(int index);
std::int16_t objectInfo_getInfantryBitmapHotX(int index);
std::int16_t objectInfo_getTerrainBitmapHotX(int index);
std::int16_t objectInfo_getUnitBitmapHotY(int index);
std::int16_t objectInfo_getAircraftBitmapHotY(int index);
std::int16_t objectInfo_getInfantryBitmapHotY(int index);
std::int16_t objectInfo_getTerrainBitmapHotY(int index);
std::int16_t objectInfo_getBuildingOwner(int index);
std::int16_t objectInfo_getUnitOwner(int index);
std::int16_t objectInfo_getAircraftOwner(int index);
std::int16_t objectInfo_getInfantryOwner(int index);
std::int16_t objectInfo_getTriggerActionID(int index);   // -1
std::int16_t objectInfo_getTriggerEventID(int index);    // -1
std::int16_t objectInfo_getScriptActionID(int index);    // -1
std::int16_t objectInfo_getTriggerActionKind(int index); // -1
std::int16_t objectInfo_getTriggerEventKind(int index);  // -1
std::int32_t objectInfo_getAiTriggerID(int index);       // -1, all 32 bits

// ---- Bitmaps (null when outside the table or not loaded) -------------------

const Bitmap* objectInfo_getBuildingBitmap(int index);
const Bitmap* objectInfo_getUnitBitmap(int index);
const Bitmap* objectInfo_getAircraftBitmap(int index);
const Bitmap* objectInfo_getInfantryBitmap(int index);
const Bitmap* objectInfo_getTerrainBitmap(int index);
const Bitmap* objectInfo_getBuildingMask(int index);
const Bitmap* objectInfo_getUnitMask(int index);
const Bitmap* objectInfo_getAircraftMask(int index);
const Bitmap* objectInfo_getInfantryMask(int index);
const Bitmap* objectInfo_getTerrainMask(int index);
const Bitmap* objectInfo_getBuildingIcon(int index);
const Bitmap* objectInfo_getUnitIcon(int index);
const Bitmap* objectInfo_getAircraftIcon(int index);
const Bitmap* objectInfo_getInfantryIcon(int index);
const Bitmap* objectInfo_getTerrainIcon(int index);

// ---- Overlay, by overlay value (the first entry with that value; 0/null
// when none has it) ----------------------------------------------------------

const Bitmap* objectInfo_getOverlayBitmap(int value);
const Bitmap* objectInfo_getOverlayMask(int value);
std::int16_t objectInfo_getOverlayBitmapWidth(int value);
std::int16_t objectInfo_getOverlayBitmapHeight(int value);
std::int16_t objectInfo_getOverlayBitmapHotX(int value);
std::int16_t objectInfo_getOverlayBitmapHotY(int value);

} // namespace quib
