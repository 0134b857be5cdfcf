#pragma once
// The main window: the map view with its scroll bars and the menu bar. It
// shows the document the program's start-up made, through the edit layer's
// handle on it: the window and everything in it read the document as const
// and change it only through the edit layer. It owns the view state; every
// menu command and accelerator arrives as a command number. The title
// follows the document (its name) and shows the progress of reading and
// packing.
#include "document/Document.h"
#include "document/RecordKind.h"
#include "document/edit/Edits.h"
#include "platform/Menus.h"
#include "ui/Palettes.h"

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QTimer;

namespace quib {

class MapView;
class QtShell;
class SettingsWindows;
class TypeDatabase;
struct FileResult;
struct Finding;
struct RecoveryEntry;
class Autosave;
class CheckDock;

// The view toggles of the "View settings" menu, in menu order.
struct ViewToggles {
    bool showBuildings = true, showUnits = true, showInfantry = true, showAircraft = true, showTerrain = true,
         showWaypoints = true, showTubes = true, showCelltags = true, showOverlay = true, showTransparent = true;
    bool showGround = true; // "Toggle terrain": the terrain heights
    bool previewColours = true; // "Ground colours from preview"

    // The toggle of a command (cmdToggleFirst .. cmdToggleLast,
    // cmdToggleGround and cmdTogglePreviewColours), or null.
    bool* flag(int command);
};

// The caption: "Quib 0.45(beta) - " followed by `text`, cut at 255
// characters.
std::string mainWindow_title(std::string_view text);

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // A window on the document of `editor` (which must outlive the
    // window), whose type database must be loaded. Boxes and file questions
    // go through `shell`; the pictures are read from gfx/ under `root` (the
    // type database's folder).
    MainWindow(QtShell& shell, const std::vector<MenuDef>& menus, edit::Editor editor,
               const std::filesystem::path& root = ".");
    ~MainWindow() override;

    MapView* mapView() const { return view_; }
    // The minimap's dock window (hidden until Windows / Minimap) and the
    // minimap in it.
    QDockWidget* minimapDock() const { return minimapDock_; }
    class Minimap* minimap() const { return minimap_; }
    // The zoom shown in the status bar ("25 %").
    QString zoomShown() const;
    // The menu action of a command number, or null.
    QAction* action(int command) const;

    const Document& document() const { return doc_; }
    // The edit layer's handle on the document.
    edit::Editor editor() const { return editor_; }
    const ViewToggles& toggles() const { return toggles_; }
    // The settings and property windows.
    SettingsWindows& settingsWindows() { return *windows_; }

    // The palettes (made when first asked for) and the selection they
    // share with the map view.
    Palettes& palettes();
    PaletteSelection& paletteSelection() { return selection_; }
    // The popup menu of a kind (see MapView), built on first use.
    QMenu* popupMenu(int which);
    // The house new buildings, units, infantry and aircraft belong to (the
    // one the houses window shows).
    int houseDisplayed() const { return houseDisplayed_; }

    // Carries out a menu command.
    void doCommand(int command);
    // The map check's dock (hidden until Map settings / Check map; made
    // when first asked for).
    CheckDock* checkDock();
    // Opens the window on record `slot` of a kind (a building, a trigger,
    // a team type …), where the program has a window for that kind; false
    // where it has none. The one way the editor opens a record's window:
    // a double click on an object or on a finding about a record.
    bool openRecordWindow(RecordKind kind, int slot);

    // The autosave of the document.
    Autosave& autosave() { return *autosave_; }
    // At start: asks about each recovery file a run that ended abnormally
    // left ("Recover unsaved changes to NAME from TIME?"); Recover opens it
    // as an unsaved document under its original name, Discard removes it,
    // Later keeps it for the next start. True when a document was
    // recovered.
    bool offerRecovery();

    // Opens the file at `path` as File / Open would (a file that cannot be
    // read: the error box, then the untitled map).
    void openFile(const std::string& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void runCommand(int command);
    void open();
    void save();
    void saveAs();
    // Writes the document to `path`; the title shows the packing meanwhile.
    void saveTo(const std::string& path);
    // Tells the failure or the warnings of a load or save.
    void report(const FileResult& result);
    void showTitle(std::string_view text);
    // The title of the document's name.
    void showName();
    // Hides every window that shows parts of the document.
    void closeNonMainWindows();
    // The connects to a settings window, once it is made.
    void windowMade(class SettingsWindow& window);
    // The minimap dock, the second zoom-in shortcut and the lighting checks.
    void setUpViewExtras();
    // The zoom, lighting and minimap commands; false for any other.
    bool runViewCommand(int command);

    // Editing commands.
    void setUpEditing(const std::filesystem::path& root);
    // The commands of the map, the palettes and Undo/Redo; false for a
    // command that is not one of them.
    bool runEditCommand(int command);
    QMenu* buildPopup(int which);
    // Undo and redo name their steps; gray when there is none.
    void updateEditItems();
    // Before unsaved work would go: asks, and saves when told to. True when
    // the work may go (saved, discarded or unchanged).
    bool mayDropWork();
    // "Create new map" of the New map window.
    void newMap(const edit::NewMapSize& size);
    void create(int command);
    void objectAtCursor(int command);
    void tubeAtCursor(int command);
    void renumberAtCursor(int number);
    // "Change ID to": the numbers in use marked, before the menu shows.
    void markWaypointNumbers();
    // The property window of an object: opens it on the object (a window
    // on a deleted object closes unstored when it hears the delete).
    void openPropertyWindow(edit::ObjectKind kind, int slot);

    // Selection and clipboard (MainWindowClipboard.cpp).
    void setUpClipboard();
    // Cut, Copy, Paste and Clear; false for any other command.
    bool runClipboardCommand(int command);
    // The view's selection, or the object under the cursor when there is
    // none.
    struct Selection effectiveSelection() const;
    // What the selection holds, in the status bar.
    void showSelection();
    // Paste is gray while the system clipboard holds no clip.
    void updateClipboardItems();
    bool copySelection();
    void clearSelection(const char* text);
    void pasteClip();

    QtShell& shell_;
    edit::Editor editor_;
    const Document& doc_;
    const TypeDatabase& types_;
    ViewToggles toggles_;
    MapView* view_;
    QLabel* zoomLabel_ = nullptr;
    QWidget* aboutWindow_ = nullptr; // made when first shown
    QDockWidget* minimapDock_ = nullptr;
    class Minimap* minimap_ = nullptr;
    std::vector<QAction*> actions_;
    int observer_ = 0;
    PaletteSelection selection_;
    Palettes* palettes_ = nullptr;
    std::filesystem::path root_; // the run folder, for the palettes' pictures
    std::array<QMenu*, 5> popups_{};
    std::vector<QAction*> waypointNumberItems_; // "Change ID to", by number
    int houseDisplayed_ = 0;
    QLabel* selectionLabel_ = nullptr;

    // The map check (MainWindowCheck.cpp).
    void setUpCheck();
    bool runCheckCommand(int command);
    void refreshCheck();
    // After a save: the list anew, and the problems counted in the status
    // bar.
    void checkAfterSave();
    void goToFinding(const Finding& finding);
    CheckDock* checkDock_ = nullptr;

    // Autosave and recovery (MainWindowRecovery.cpp).
    void setUpAutosave();
    bool recover(const RecoveryEntry& entry);
    // It observes the document (which outlives the window).
    std::unique_ptr<Autosave> autosave_;
    QTimer* checkTimer_ = nullptr;
    int checkObserver_ = 0;
    // The windows go first (the destructor ends them).
    std::unique_ptr<SettingsWindows> windows_;
};

} // namespace quib
