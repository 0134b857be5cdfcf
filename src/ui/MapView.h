#pragma once
// The area in which the map is drawn, with its scroll bars. It paints each
// frame with the map renderer into one image and copies that to the screen
// (a paint with nothing changed, for the mark of the object under edit or
// for a part a closed window uncovered, copies the frame drawn before),
// keeps the cell under the mouse (`curTile`) and the mouse's interaction
// state, and tells the status bar the cell and what is picked there. The
// left button places from the palette selection, drags objects (one undo
// step per drag), slides the view on empty ground, or paints overlay; the
// right button opens the popup menu that fits the cell. Commands go out as
// `command` signals to the main window's one dispatch.
#include "document/Coordinate.h"
#include "document/edit/Clipboard.h"
#include "document/edit/OverlayPaint.h"
#include "document/view/Picking.h"
#include "document/view/ViewGeometry.h"
#include "render/MapRenderer.h"
#include "render/SpriteCache.h"

#include <QAbstractScrollArea>

class QMenu;
class QPainter;
#include <QImage>
#include <array>
#include <functional>
#include <memory>

namespace quib {

class Document;
struct Change;
struct PaletteSelection;
namespace edit {
class Transaction;
}
struct ViewToggles;
class TypeDatabase;

// The kinds the toggles show.
ShownKinds mapView_shown(const ViewToggles& toggles);

// The popup menus of the right button.
enum class MapPopup { Main, Object, Waypoint, Tube, Overlay };
inline constexpr int kMapPopups = 5;
// The popup for the object picked at the cursor: every cell in overlay
// mode the overlay popup; else by kind.
MapPopup mapView_popupFor(bool overlayMode, ObjectKind kind);

class MapView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The document of `editor`, `types` and `toggles` must outlive the
    // view; the pictures are read from gfx/ under `root` (the run folder).
    // The view reads the document and changes it through the edit layer.
    MapView(edit::Editor editor, const TypeDatabase& types, const ViewToggles& toggles, QWidget* parent = nullptr,
            const std::filesystem::path& root = ".");
    ~MapView() override;

    const ViewState& viewState() const { return view_; }
    Coordinate curTile() const { return curTile_; }
    // Scrolls to a position (clamped to the ranges).
    void setScroll(int sx, int sy);
    // Scrolls to where a new or opened map starts (see view_scrollHome).
    void scrollHome();
    // The frame as it is painted now (drawn anew).
    QImage frame();
    // The document changed: new ranges after a new map or size, a redraw.
    void documentChanged(const Change& change);
    // The toggles changed: redraw, and what is picked may be another.
    void togglesChanged();
    // "u, v (cell number)" and what is picked at the cell under the mouse
    // with its type's full name; empty off the map.
    QString statusText() const;
    // What is picked, as the status bar and the tooltip name it.
    QString pickText(const Pick& pick) const;

    // The zoom in percent; zooming keeps the cell under the window pixel
    // `at` under it as far as the scroll grid allows.
    int zoomPercent() const { return view_zoomPercent(view_); }
    void zoomAt(int percent, QPoint at);
    // One zoom step in (+1) or out (-1) around the middle of the window.
    void zoomStep(int direction);
    // Scrolls so that the cell is in the middle of the window.
    void centreOn(Coordinate cell);
    // The lighting preview of the renderer (0 off, 1 normal, 2 ion storm).
    void setLighting(int mode);
    // The object a property window shows, outlined on the map while the
    // window is open (kind None: nothing marked).
    void setMarked(Pick marked);
    Pick marked() const { return marked_; }

public:
    // --- Interaction (the mouse's state) ---
    // The menu each popup kind shows, asked for as it opens (owned by the
    // caller, which may build it then).
    void setPopups(std::function<QMenu*(MapPopup)> popupFor) { popupFor_ = std::move(popupFor); }
    // The palette selection a left click places from (null: none).
    void setPaletteSelection(PaletteSelection* selection) { selection_ = selection; }
    // The object picked at the cursor.
    Pick pickAtCursor() const { return pickAt(curTile_); }
    bool overlayMode() const { return overlayMode_; }
    void setOverlayMode(bool on);
    edit::OverlayTool& overlayTool() { return overlayTool_; }
    // A menu opened: a left press that reaches the map while it is open
    // only closes it. Once the menu has closed (a command chosen, Escape, a
    // press outside it, which the menu itself consumes) the next press acts.
    void menuOpened() { menuSelecting_ = true; }
    void menuClosed() { menuSelecting_ = false; }
    void commandArrived() { menuSelecting_ = false; }
    bool menuSelecting() const { return menuSelecting_; }
    bool isMoving() const { return moving_; }
    bool isSliding() const { return sliding_; }
    bool isPainting() const { return painting_; }
    bool isGrabbing() const { return grabbing_; }
    // Ends a drag or paint stroke now, keeping what it did (a command or a
    // new document must not arrive inside one).
    void endGesture();

    // --- The selection: Shift+left drag selects a rectangle of cells, a
    // plain click an object, Escape (or a click on empty ground) clears it.
    const Selection& selection() const { return picked_; }
    void setSelection(const Selection& selection);
    bool isSelecting() const { return selecting_; }
    // Scrolls the cell into the middle of the window and puts the cursor
    // on it.
    void showCell(Coordinate cell);

Q_SIGNALS:
    void statusChanged(const QString& text);
    // A command for the main window's dispatch (palette placement).
    void command(int command);
    // A drag or paint stroke ended; its step is on the undo stack.
    void gestureEnded();
    // The scroll position, the zoom or the window size changed.
    void viewMoved();
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintMark(QPainter& painter) const;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateRanges();
    void syncScrollBars();
    // After a zoom: the scroll bars, the cell under the mouse, a redraw.
    void zoomed();
    void setCurTile(Coordinate cell);
    // Something the frame shows changed: the next paint draws it anew.
    void redraw();
    // The area of the mark around the object `marked` (empty for none).
    QRect markRect(Pick marked) const;
    // The object at a cell, from the index (rebuilt after changes).
    Pick pickAt(Coordinate cell) const;
    // The mouse handling, one function per action.
    void leftPress(Coordinate cell);
    void rightPress(Coordinate cell, QPoint globalPos);
    void mouseToCell(Coordinate cell, QPoint at);
    void leftRelease();
    void grabStart(QPoint at);
    void grabTo(QPoint at);
    // The dashed outline of the selection over the frame.
    void drawSelection(QPainter& painter) const;

    edit::Editor editor_;
    const Document& doc_;
    const ViewToggles& toggles_;
    SpriteCache sprites_;
    MapRenderer renderer_;
    ViewState view_;
    Coordinate curTile_{};
    Pick marked_{};
    QImage frame_;
    bool frameStale_ = true; // the next paint draws the frame anew
    bool sliding_ = false;
    QPoint slidePixel_;
    bool syncing_ = false;
    mutable PickIndex index_;
    mutable bool indexStale_ = true;

    // Interaction state.
    std::function<QMenu*(MapPopup)> popupFor_;
    PaletteSelection* selection_ = nullptr;
    edit::OverlayTool overlayTool_;
    bool overlayMode_ = false;
    bool menuSelecting_ = false;
    bool moving_ = false;
    bool painting_ = false;
    ObjectKind moveType_ = ObjectKind::None;
    int moveNum_ = 0;
    bool moveAllowed_ = false; // a tunnel grabbed off its start cell stays
    // The middle button's grab: where it began and the scroll position then.
    bool grabbing_ = false;
    QPoint grabFrom_;
    int grabSx_ = 0, grabSy_ = 0;
    std::unique_ptr<edit::Transaction> gesture_;
    Qt::KeyboardModifiers pressModifiers_;
    bool gestureMoved_ = false; // the mouse left the pressed cell
    Selection picked_;
    bool selecting_ = false;
    Coordinate selectFrom_{};
};

} // namespace quib
