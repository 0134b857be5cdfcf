// The main window's editing commands: the popup menus, creating, moving
// and deleting objects at the cursor, waypoint numbers, tunnel steps, the
// overlay mode and its tools, the palettes, undo and redo, and the question
// before unsaved work would go.
#include "ui/MainWindow.h"
#include "ui/StatusTexts.h"

#include "ui/OverlayMenu.h"
#include "ui/Resources.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/Infantry.h"
#include "document/Map.h"
#include "document/Structure.h"
#include "document/Terrain.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Waypoint.h"
#include "document/check/MapCheck.h"
#include "document/edit/OverlayPaint.h"
#include "platform/QtShell.h"
#include "ui/Autosave.h"
#include "ui/Commands.h"
#include "ui/MapView.h"
#include "ui/windows/NewMapWindow.h"
#include "ui/windows/SettingsWindows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace quib {

namespace {

using edit::ObjectKind;

// What each create command makes, whether it has an owner, and its table's
// size for the message of a full table.
struct CreateKind {
    int command;
    ObjectKind kind;
    bool owned;
    int capacity;
    const char* table;  // "The %s table is full"
    const char* plural; // "(16,384 %s)"
};

constexpr CreateKind kCreates[] = {
    {cmdCreateBuilding, ObjectKind::Structure, true, kStructureCapacity, "building", "buildings"},
    {cmdCreateUnit, ObjectKind::Unit, true, kUnitCapacity, "unit", "units"},
    {cmdCreateInfantry, ObjectKind::Infantry, true, kInfantryCapacity, "infantry", "infantry"},
    {cmdCreateAircraft, ObjectKind::Aircraft, true, kAircraftCapacity, "aircraft", "aircraft"},
    {cmdCreateWaypoint, ObjectKind::Waypoint, false, kWaypointCapacity, "waypoint", "waypoints"},
    {cmdCreateTerrain, ObjectKind::Terrain, false, kTerrainCapacity, "terrain object", "terrain objects"},
    {cmdCreateTube, ObjectKind::Tube, false, kTubeCapacity, "tunnel", "tunnels"},
    {cmdCreateCelltag, ObjectKind::Celltag, false, kCelltagCapacity, "cell tag", "cell tags"},
};

// The kinds that have a property window.
bool hasPropertyWindow(ObjectKind kind)
{
    return kind != ObjectKind::None && kind != ObjectKind::Waypoint && kind != ObjectKind::Tube;
}

// A step's text as a menu item shows it ("&" doubled).
QString itemText(const char* verb, const std::string& step, const char* key)
{
    QString text = QString::fromLatin1(verb);
    if (!step.empty())
        text += QLatin1Char(' ') + QString::fromStdString(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text + QLatin1Char('\t') + QString::fromLatin1(key);
}

} // namespace

void MainWindow::setUpEditing(const std::filesystem::path& root)
{
    root_ = root;
    view_->setPaletteSelection(&selection_);
    connect(view_, &MapView::command, this, [this](int c) { doCommand(c); });
    connect(view_, &MapView::gestureEnded, this, [this] { updateEditItems(); });
    view_->setPopups([this](MapPopup which) { return popupMenu(static_cast<int>(which)); });
    // An opened menu of the menu bar: its items are brought up to date, and
    // the press that closes it does not act on the map.
    for (QAction* top : menuBar()->actions())
        if (QMenu* menu = top->menu()) {
            connect(menu, &QMenu::aboutToShow, this, [this] {
                view_->menuOpened();
                updateEditItems();
            });
            connect(menu, &QMenu::aboutToHide, view_, &MapView::menuClosed);
        }
    setUpClipboard();
    setUpCheck();
    setUpAutosave();
    updateEditItems();
}

Palettes& MainWindow::palettes()
{
    if (!palettes_) {
        palettes_ = new Palettes(types_, selection_, this, root_);
        // Palettes open over the map's right edge, never over the menu bar.
        palettes_->setPlace([this] {
            const QWidget* port = view_->viewport();
            return QRect(port->mapToGlobal(QPoint(0, 0)), port->size());
        });
    }
    return *palettes_;
}

QMenu* MainWindow::popupMenu(int which)
{
    if (which < 0 || which >= kMapPopups)
        return nullptr;
    QMenu*& menu = popups_[static_cast<std::size_t>(which)];
    if (!menu)
        menu = buildPopup(which);
    return menu;
}

QMenu* MainWindow::buildPopup(int which)
{
    const std::vector<MenuItem>* items[kMapPopups] = {};
    items[static_cast<int>(MapPopup::Main)] = &resources_mainPopup();
    items[static_cast<int>(MapPopup::Object)] = &resources_objPopup();
    items[static_cast<int>(MapPopup::Waypoint)] = &resources_waypointPopup();
    items[static_cast<int>(MapPopup::Tube)] = &resources_tubePopup();
    items[static_cast<int>(MapPopup::Overlay)] = &resources_overlayPopup();
    auto* menu = new QMenu(this);
    std::vector<QAction*> filled;
    menus_fill(menu, *items[which], [this](int c) { doCommand(c); }, &filled);
    if (static_cast<MapPopup>(which) == MapPopup::Waypoint) {
        waypointNumberItems_.assign(kWaypointNumbers, nullptr);
        for (QAction* a : filled)
            if (const auto n = waypointOfCommand(a->data().toInt()))
                waypointNumberItems_[static_cast<std::size_t>(*n)] = a;
        connect(menu, &QMenu::aboutToShow, this, [this] { markWaypointNumbers(); });
    }
    connect(menu, &QMenu::aboutToHide, view_, &MapView::menuClosed);
    return menu;
}

void MainWindow::updateEditItems()
{
    const UndoStack& stack = doc_.undoStack();
    if (QAction* undo = action(cmdUndo)) {
        undo->setText(itemText("&Undo", stack.undoText(), "Ctrl+Z"));
        undo->setEnabled(stack.canUndo());
    }
    if (QAction* redo = action(cmdRedo)) {
        redo->setText(itemText("&Redo", stack.redoText(), "Ctrl+Y"));
        redo->setEnabled(stack.canRedo());
    }
}

bool MainWindow::mayDropWork()
{
    if (!doc_.isModified())
        return true;
    switch (shell_.askSaveChanges(doc_.fileName())) {
    case SaveAnswer::Save:
        save();
        return !doc_.isModified(); // a failed or cancelled save keeps the work
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

void MainWindow::newMap(const edit::NewMapSize& size)
{
    if (!mayDropWork())
        return;
    // A fresh, untitled and unmodified map; the old one's history goes
    // with it. The load notice hides the settings windows.
    windows_->newMapWindow()->dismiss();
    edit::newDocument(editor_, size);
    view_->scrollHome();
    autosave_->discard();
}

bool MainWindow::runEditCommand(int command)
{
    if (runClipboardCommand(command) || runCheckCommand(command))
        return true;
    if (command >= cmdPaletteFirst && command <= cmdPaletteLast) {
        palettes().show(command);
        return true;
    }
    if (command >= cmdCreateBuilding && command <= cmdCreateCelltag) {
        create(command);
        return true;
    }
    if (const auto number = waypointOfCommand(command)) {
        renumberAtCursor(*number);
        return true;
    }
    switch (command) {
    case cmdUndo:
        // The last step of the edit layer, swapped back; the notices it sends
        // redraw what it touched.
        editor_.undo();
        return true;
    case cmdRedo:
        editor_.redo();
        return true;
    case cmdEditOverlay:
        view_->setOverlayMode(true);
        return true;
    case cmdStopOverlay:
        view_->setOverlayMode(false);
        return true;
    case cmdTubeInsert: case cmdTubeRemove: case cmdTubeTurnClockwise: case cmdTubeTurnCounterclockwise:
        tubeAtCursor(command);
        return true;
    case cmdProperties: case cmdDelete:
        objectAtCursor(command);
        return true;
    default:
        break;
    }
    return overlayMenu_choose(view_->overlayTool(), command);
}

void MainWindow::create(int command)
{
    const CreateKind* made = nullptr;
    for (const CreateKind& c : kCreates)
        if (c.command == command)
            made = &c;
    if (!made)
        return;
    // The palette rule: a selection in one of this kind's palettes gives the
    // type and is used up one by one, without a window.
    const bool fromPalette = selection_.count > 0 && paletteCreateCommand(selection_.palette) == command;
    const auto type = static_cast<std::int16_t>(fromPalette ? selection_.typeIndex : 0);
    const auto house = static_cast<std::int16_t>(made->owned ? houseDisplayed_ : 0);
    const std::optional<int> slot = edit::placeObject(editor_, made->kind, view_->curTile(), type, house);
    if (!slot) {
        statusBar()->showMessage(statusText_tableFull(made->table, made->capacity, made->plural));
        return;
    }
    if (fromPalette) {
        --selection_.count;
        if (palettes_) // palettes not made yet show nothing to redraw
            palettes_->redraw(selection_.palette);
        return;
    }
    if (hasPropertyWindow(made->kind))
        openPropertyWindow(made->kind, *slot);
}

void MainWindow::objectAtCursor(int command)
{
    const Pick pick = view_->pickAtCursor();
    const auto kind = static_cast<edit::ObjectKind>(pick.kind);
    if (kind == edit::ObjectKind::None)
        return;
    if (command == cmdProperties) {
        if (hasPropertyWindow(kind))
            openPropertyWindow(kind, pick.index);
        return;
    }
    // A window showing the object hears the delete and closes unstored.
    edit::deleteObject(editor_, kind, pick.index);
}

void MainWindow::tubeAtCursor(int command)
{
    const Pick pick = view_->pickAtCursor();
    if (pick.kind != quib::ObjectKind::Tube)
        return;
    const int tube = pick.index;
    const int step = tube_getTubeSegment(map_getTubes(doc_.map()), tube, view_->curTile());
    if (step < 0)
        return;
    switch (command) {
    case cmdTubeInsert: edit::insertTubeSegment(editor_, tube, step); break;
    case cmdTubeRemove: edit::deleteTubeSegment(editor_, tube, step); break;
    case cmdTubeTurnClockwise: edit::turnTubeSegment(editor_, tube, step, true); break;
    case cmdTubeTurnCounterclockwise: edit::turnTubeSegment(editor_, tube, step, false); break;
    default: break;
    }
}

void MainWindow::renumberAtCursor(int number)
{
    const Pick pick = view_->pickAtCursor();
    if (pick.kind != quib::ObjectKind::Waypoint)
        return;
    const Waypoints& w = map_getWaypoints(doc_.map());
    const bool taken = waypoint_isActive(w, number);
    const Coordinate was = waypoint_getPos(w, number);
    if (!edit::renumberWaypoint(editor_, pick.index, number)) // its own number changes nothing
        return;
    // What became of both numbers, and the script lines left naming the old one.
    QString text = taken ? QStringLiteral("waypoint %1 moved here from %2,%3; waypoint %4 removed")
                               .arg(number).arg(was.u).arg(was.v).arg(pick.index)
                         : QStringLiteral("waypoint %1 is now waypoint %2").arg(pick.index).arg(number);
    if (const int lines = mapCheck_waypointReferences(doc_.map(), pick.index); lines > 0)
        text += QStringLiteral(" \u2014 %1 script %2 %3 it")
                    .arg(lines)
                    .arg(lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
                    .arg(lines == 1 ? QStringLiteral("names") : QStringLiteral("name"));
    statusBar()->showMessage(text);
}

void MainWindow::markWaypointNumbers()
{
    const Waypoints& w = map_getWaypoints(doc_.map());
    const Pick pick = view_->pickAtCursor();
    for (int n = 0; n < static_cast<int>(waypointNumberItems_.size()); ++n)
        if (QAction* a = waypointNumberItems_[static_cast<std::size_t>(n)]) {
            const bool self = pick.kind == quib::ObjectKind::Waypoint && pick.index == n;
            a->setText(self ? QStringLiteral("%1 (this waypoint)").arg(n)
                            : waypoint_isActive(w, n) ? QStringLiteral("%1 (in use)").arg(n) : QString::number(n));
        }
}

void MainWindow::openPropertyWindow(edit::ObjectKind kind, int slot)
{
    if (const auto record = recordKind_ofObject(kind))
        openRecordWindow(*record, slot);
}

bool MainWindow::openRecordWindow(RecordKind kind, int slot)
{
    RecordWindow* w = windows_->recordWindow(kind);
    if (!w)
        return false;
    w->openFor(slot); // a record shown before is stored first
    return true;
}

} // namespace quib
