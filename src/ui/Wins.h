#pragma once
// The window module: the main window, its interaction state and the one map
// document, created at start-up and taken down at shutdown.
#include "document/Map.h"
#include "platform/Menus.h"

#include <memory>

class QWidget;

namespace quib {

class MainWindow;
class QtShell;

struct WinsState {
    MainWindow* mainWindow = nullptr;
    QWidget* aboutWindow = nullptr;
    std::unique_ptr<Map> mainMap;
    bool settingUp = false;
    // The view toggles of the "View settings" menu, in menu order.
    bool showBuildings = true, showUnits = true, showInfantry = true, showAircraft = true, showTerrain = true,
         showWaypoints = true, showTubes = true, showCelltags = true, showOverlay = true, showTransparent = true;
};

WinsState& wins();

// Creates the map document, the main window with its menus and the other
// windows. The type database must be loaded; the map document uses it until
// wins_deinitialize.
void wins_initialize(QtShell& shell, const std::vector<MenuDef>& menuBar, const TypeDatabase& types);
// Destroys the windows and then the map document.
void wins_deinitialize();
QWidget* wins_getMainWindowHandle();
// Hides every window that shows parts of the document.
void wins_closeNonMainWindows();
// Recomputes the scroll ranges from the map size.
void wins_calcMainWindowScrollBars();
// Carries out a menu command.
void wins_doCommand(int command);

} // namespace quib
