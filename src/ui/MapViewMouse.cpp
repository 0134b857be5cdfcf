// The map view's mouse handling: palette placement, dragging objects,
// sliding the view, painting overlay and the popup menus.
#include "ui/MapView.h"

#include "document/Document.h"
#include "document/Map.h"
#include "document/Tube.h"
#include "document/edit/Edits.h"
#include "ui/Commands.h"
#include "ui/Palettes.h"

#include <QApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quib {

MapPopup mapView_popupFor(bool overlayMode, ObjectKind kind)
{
    if (overlayMode)
        return MapPopup::Overlay;
    switch (kind) {
    case ObjectKind::None: return MapPopup::Main;
    case ObjectKind::Waypoint: return MapPopup::Waypoint;
    case ObjectKind::Tube: return MapPopup::Tube;
    default: return MapPopup::Object;
    }
}

MapView::~MapView() = default;

void MapView::setOverlayMode(bool on)
{
    if (on == overlayMode_)
        return;
    endGesture();
    overlayMode_ = on;
}

void MapView::endGesture()
{
    const bool hadStep = gesture_ != nullptr;
    moving_ = sliding_ = painting_ = false;
    moveType_ = ObjectKind::None;
    if (gesture_) {
        gesture_->commit();
        gesture_.reset();
    }
    if (hadStep)
        Q_EMIT gestureEnded();
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const Coordinate cell = view_cellAt(view_, doc_.map(), at.x(), at.y());
    pressModifiers_ = event->modifiers();
    if (event->button() == Qt::LeftButton)
        leftPress(cell);
    else if (event->button() == Qt::RightButton)
        rightPress(cell, event->globalPosition().toPoint());
    else if (event->button() == Qt::MiddleButton)
        grabStart(at);
}

void MapView::grabStart(QPoint at)
{
    endGesture();
    grabbing_ = true;
    grabFrom_ = at;
    grabSx_ = view_.sx;
    grabSy_ = view_.sy;
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void MapView::grabTo(QPoint at)
{
    // The map follows the pointer: the scroll position goes back by the
    // whole cells the pointer moved (at the zoom's cell size), to the
    // nearest step.
    const int percent = zoomPercent();
    const auto cells = [percent](int pixels, int cell) {
        const long long num = 100LL * pixels, den = static_cast<long long>(cell) * percent;
        return static_cast<int>(num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den)));
    };
    const QPoint moved = at - grabFrom_;
    setScroll(grabSx_ - cells(moved.x(), view_.cellWidth()), grabSy_ - cells(moved.y(), view_.cellHeight()));
    setCurTile(view_cellAt(view_, doc_.map(), at.x(), at.y()));
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on an object opens its property window, unless a
    // palette selection places objects with each click.
    const QPoint at = event->position().toPoint();
    const Coordinate cell = view_cellAt(view_, doc_.map(), at.x(), at.y());
    const bool placing = selection_ && selection_->count > 0;
    if (event->button() == Qt::LeftButton && !overlayMode_ && !placing && pickAt(cell).kind != ObjectKind::None) {
        setCurTile(cell);
        Q_EMIT command(cmdProperties);
        return;
    }
    mousePressEvent(event);
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    // Moving over an open menu leaves the cell of the command.
    if (QApplication::activePopupWidget())
        return;
    const QPoint at = event->position().toPoint();
    if (grabbing_) {
        grabTo(at);
        return;
    }
    mouseToCell(view_cellAt(view_, doc_.map(), at.x(), at.y()), at);
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftRelease();
    else if (event->button() == Qt::MiddleButton && grabbing_) {
        grabbing_ = false;
        viewport()->unsetCursor();
    }
}

void MapView::leftPress(Coordinate cell)
{
    setCurTile(cell);
    // A press that reaches the map while a menu is open only closes it.
    if (menuSelecting_) {
        menuSelecting_ = false;
        return;
    }
    endGesture(); // a press whose release never came
    gestureMoved_ = false;
    if ((pressModifiers_ & Qt::ShiftModifier) && !overlayMode_) {
        selecting_ = true;
        selectFrom_ = curTile_;
        setSelection(Selection{cellRect_between(curTile_, curTile_), std::nullopt});
        return;
    }
    if (overlayMode_) {
        painting_ = true;
        gesture_ = std::make_unique<edit::Transaction>(editor_, "Paint overlay");
        edit::overlay_place(editor_, overlayTool_, curTile_);
        return;
    }
    if (selection_ && selection_->count > 0) {
        if (const int create = paletteCreateCommand(selection_->palette)) {
            Q_EMIT command(create); // runs to its end before the press returns
            return;
        }
    }
    const Pick pick = pickAt(curTile_);
    if (pick.kind == ObjectKind::None) {
        sliding_ = true;
        return;
    }
    moving_ = true;
    moveType_ = pick.kind;
    moveNum_ = pick.index;
    // A tunnel moves only when it is grabbed by its start cell.
    moveAllowed_ = pick.kind != ObjectKind::Tube ||
                   tube_getTubeSegment(map_getTubes(doc_.map()), moveNum_, curTile_) == 0;
    const auto kind = static_cast<edit::ObjectKind>(pick.kind);
    gesture_ = std::make_unique<edit::Transaction>(editor_, "Move " + edit::objectKindName(kind));
}

void MapView::mouseToCell(Coordinate cell, QPoint at)
{
    if (cell == curTile_)
        return;
    gestureMoved_ = true;
    if (selecting_) {
        setCurTile(cell);
        setSelection(Selection{cellRect_between(selectFrom_, cell), std::nullopt});
        return;
    }
    if (moving_) {
        // The object follows the mouse cell by cell: position + (c - curTile).
        const auto kind = static_cast<edit::ObjectKind>(moveType_);
        if (moveAllowed_) {
            if (const auto pos = edit::objectPosition(doc_.map(), kind, moveNum_))
                edit::moveObject(editor_, kind, moveNum_, coordinate_add(*pos, coordinate_sub(cell, curTile_)));
        }
        setCurTile(cell);
        return;
    }
    if (sliding_) {
        // The view follows the mouse; the cell under it is taken anew.
        const Coordinate next = view_slide(view_, doc_.map(), curTile_, cell, at.x(), at.y());
        syncScrollBars();
        curTile_ = next;
        redraw();
        Q_EMIT statusChanged(statusText());
        return;
    }
    setCurTile(cell);
    if (painting_)
        edit::overlay_place(editor_, overlayTool_, curTile_);
}

void MapView::leftRelease()
{
    if (selecting_) {
        selecting_ = false;
        return;
    }
    // A click that did not move: on an object it selects the object, on
    // empty ground it clears the selection.
    const bool click = (moving_ || sliding_) && !gestureMoved_;
    const Pick clicked{moveType_, moveNum_};
    const bool onObject = moving_;
    if (moving_ || sliding_ || painting_)
        endGesture();
    if (click)
        setSelection(onObject ? Selection{std::nullopt, clicked} : Selection{});
}

void MapView::setSelection(const Selection& selection)
{
    if (selection == picked_)
        return;
    picked_ = selection;
    redraw();
    Q_EMIT selectionChanged();
}

void MapView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !picked_.empty()) {
        selecting_ = false;
        setSelection(Selection{});
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void MapView::showCell(Coordinate cell)
{
    centreOn(cell);
    setCurTile(cell);
}

void MapView::drawSelection(QPainter& painter) const
{
    std::optional<CellRect> area = picked_.cells;
    if (!area && picked_.object) {
        const auto kind = static_cast<edit::ObjectKind>(picked_.object->kind);
        if (const auto pos = edit::objectPosition(doc_.map(), kind, picked_.object->index))
            area = CellRect{*pos, *pos};
    }
    if (!area)
        return;
    // The outer corners of the cells: the top of the first corner cell, the
    // right corner of (last u, first v), the bottom of the last corner
    // cell, the left corner of (first u, last v).
    const int halfW = view_toWindow(view_, 24), halfH = view_toWindow(view_, 12);
    auto centre = [&](Coordinate c) {
        const ViewPoint p = view_cellCentre(view_, doc_.map(), c);
        return QPoint(p.x, p.y);
    };
    const QPolygon outline({centre(area->first) + QPoint(0, -halfH),
                            centre(Coordinate{area->last.u, area->first.v}) + QPoint(halfW, 0),
                            centre(area->last) + QPoint(0, halfH),
                            centre(Coordinate{area->first.u, area->last.v}) + QPoint(-halfW, 0)});
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // White under black dashes: the outline shows on any ground.
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPolygon(outline);
    QPen dashes(Qt::black, 2, Qt::DashLine);
    painter.setPen(dashes);
    painter.drawPolygon(outline);
}

void MapView::rightPress(Coordinate cell, QPoint globalPos)
{
    endGesture();
    setCurTile(cell);
    menuSelecting_ = true;
    const MapPopup which = mapView_popupFor(overlayMode_, pickAt(curTile_).kind);
    if (QMenu* menu = popupFor_ ? popupFor_(which) : nullptr)
        menu->popup(globalPos);
}

} // namespace quib
