/*
 * Draws the map in a scrollable viewport, turns window pixels into map cells and reports what lies
 * under the mouse. The scroll position and zoom live in `view_`; the scroll bars mirror it, and a
 * bar the user moves writes its value back through scrollContentsBy. Whatever changes the picture
 * goes through redraw(), which marks the cached frame stale, and the next paint renders it anew
 * and lays the selection and the mark over it. Picks for the status text and the tooltip come from
 * an index that document changes mark stale and the next pick rebuilds.
 */
#include "ui/MapView.h"
#include "document/Aircraft.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/Structure.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Waypoint.h"

#include "document/Document.h"
#include "document/Map.h"
#include "ui/MainWindow.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace quib {

// Drawing and picking both take their toggles through this one translation, so they work from the
// same set of shown kinds. A new toggle has to be copied here to reach either.
ShownKinds mapView_shown(const ViewToggles& t)
{
    ShownKinds s;
    s.buildings = t.showBuildings;
    s.units = t.showUnits;
    s.infantry = t.showInfantry;
    s.aircraft = t.showAircraft;
    s.terrain = t.showTerrain;
    s.waypoints = t.showWaypoints;
    s.tubes = t.showTubes;
    s.celltags = t.showCelltags;
    s.overlay = t.showOverlay;
    s.transparency = t.showTransparent;
    s.ground = t.showGround;
    s.previewColours = t.previewColours;
    return s;
}

// `renderer_` is built from `sprites_`, so `sprites_` must stay declared before it in the class.
MapView::MapView(edit::Editor editor, const TypeDatabase& types, const ViewToggles& toggles, QWidget* parent,
                 const std::filesystem::path& root)
    : QAbstractScrollArea(parent), editor_(editor), doc_(editor.document()), toggles_(toggles), sprites_(types, root),
      renderer_(types, sprites_)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, Qt sends mouse moves only while a button is held, and the cell under the
    // mouse would not follow.
    viewport()->setMouseTracking(true);
    // paintEvent covers the whole viewport with the frame, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    syncScrollBars();
}

void MapView::updateRanges()
{
    view_updateRanges(view_, doc_.map());
    syncScrollBars();
}

void MapView::syncScrollBars()
{
    // Setting a bar can call scrollContentsBy at once. Unguarded, the first setValue would copy
    // both bars into `view_` while the vertical one still holds its old value, and the new `sy`
    // would be lost. The flag also keeps viewMoved to the single emit at the end.
    syncing_ = true;
    horizontalScrollBar()->setRange(0, view_.maxX);
    horizontalScrollBar()->setPageStep(std::max(1, view_.horzTiles));
    horizontalScrollBar()->setValue(view_.sx);
    verticalScrollBar()->setRange(0, view_.maxY);
    verticalScrollBar()->setPageStep(std::max(1, view_.vertTiles));
    verticalScrollBar()->setValue(view_.sy);
    syncing_ = false;
    Q_EMIT viewMoved();
}

void MapView::setScroll(int sx, int sy)
{
    view_setScroll(view_, sx, sy);
    syncScrollBars();
    redraw();
}

void MapView::scrollHome()
{
    view_scrollHome(view_, doc_.map());
    syncScrollBars();
    redraw();
}

// The deltas are not used: both positions are read from the bars, and the frame is drawn anew
// instead of shifting the pixels on screen.
void MapView::scrollContentsBy(int, int)
{
    if (syncing_)
        return;
    view_setScroll(view_, horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The mouse stays where it is; the cell under it changes.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(at))
        setCurTile(view_cellAt(view_, doc_.map(), at.x(), at.y()));
    redraw();
    Q_EMIT viewMoved();
}

// Asks for no redraw: paintEvent compares the frame's size with the viewport's and renders when
// they differ.
void MapView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    view_setSize(view_, doc_.map(), viewport()->width(), viewport()->height());
    syncScrollBars();
}

void MapView::redraw()
{
    // Rendering waits for the paint event, so several calls before it cost one frame.
    frameStale_ = true;
    viewport()->update();
}

// Renders on each call, stale or not. An empty viewport gives a null image and leaves the stale
// flag as it was.
QImage MapView::frame()
{
    const QSize size = viewport()->size();
    if (size.isEmpty())
        return {};
    if (frame_.size() != size)
        frame_ = QImage(size, QImage::Format_RGB32);
    renderer_.draw(frame_, doc_.map(), view_, mapView_shown(toggles_), curTile_);
    frameStale_ = false;
    return frame_;
}

void MapView::paintEvent(QPaintEvent*)
{
    // The whole frame is drawn into the image and copied in one piece;
    // when nothing it shows changed, the image drawn before is copied.
    if (frameStale_ || frame_.size() != viewport()->size())
        frame();
    QPainter painter(viewport());
    if (!frame_.isNull())
        painter.drawImage(0, 0, frame_);
    // Selection and mark are painted on the widget, not into `frame_`, so either can change
    // without rendering the map again.
    drawSelection(painter);
    paintMark(painter);
}

void MapView::setMarked(Pick marked)
{
    if (marked == marked_)
        return;
    // The mark is drawn over the frame: only its old and new places are
    // painted again, from the frame drawn before.
    viewport()->update(markRect(marked_));
    marked_ = marked;
    viewport()->update(markRect(marked_));
}

namespace {

// The half diagonals of the mark's diamond at a zoom.
double markHalfWidth(double zoom) { return 24 * zoom + 3; }
double markHalfHeight(double zoom) { return 12 * zoom + 2; }

} // namespace

// At zoom 1 the half diagonals are 27 and 14; with 3 added to each, the area is 61 by 35 pixels
// around the cell's centre. It must cover all that paintMark draws, or remains of an old mark stay
// on screen.
QRect MapView::markRect(Pick marked) const
{
    const auto cell = edit::objectPosition(doc_.map(), static_cast<edit::ObjectKind>(marked.kind), marked.index);
    if (!cell)
        return {};
    const ViewPoint c = view_cellCentre(view_, doc_.map(), *cell);
    // The pen's width and a pixel of antialiasing around the diamond.
    const int w = static_cast<int>(markHalfWidth(view_.zoom)) + 3, h = static_cast<int>(markHalfHeight(view_.zoom)) + 3;
    return {c.x - w, c.y - h, 2 * w + 1, 2 * h + 1};
}

void MapView::paintMark(QPainter& painter) const
{
    // A yellow diamond around the cell of the object under edit.
    const auto cell = edit::objectPosition(doc_.map(), static_cast<edit::ObjectKind>(marked_.kind), marked_.index);
    if (!cell)
        return;
    const ViewPoint c = view_cellCentre(view_, doc_.map(), *cell);
    const double halfW = markHalfWidth(view_.zoom), halfH = markHalfHeight(view_.zoom);
    const QPointF corners[] = {{c.x - halfW, double(c.y)}, {double(c.x), c.y - halfH}, {c.x + halfW, double(c.y)},
                               {double(c.x), c.y + halfH}};
    painter.setPen(QPen(QColor(255, 230, 0), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(corners, 4);
}

void MapView::documentChanged(const Change& change)
{
    if (change.part == DocPart::File)
        return;
    if (change.part == DocPart::All || change.part == DocPart::MapPack)
        updateRanges();
    if (change.part == DocPart::All)
        setSelection(Selection{}); // another map
    switch (change.part) {
    case DocPart::All: case DocPart::Units: case DocPart::Infantry: case DocPart::Structures: case DocPart::Aircraft:
    case DocPart::Terrain: case DocPart::Waypoints: case DocPart::Celltags: case DocPart::Tubes:
        // Has to come before statusText() below, which picks through pickAt and would otherwise
        // read the old index.
        indexStale_ = true;
        break;
    default:
        break;
    }
    redraw();
    Q_EMIT statusChanged(statusText());
}

// The index stays valid, as pickAt hands the current toggles to each lookup.
void MapView::togglesChanged()
{
    redraw();
    Q_EMIT statusChanged(statusText());
}

// Rebuilds the index only when a pick follows a change, so a run of changes costs one rebuild. The
// index and its flag are mutable for this.
Pick MapView::pickAt(Coordinate cell) const
{
    if (indexStale_) {
        index_.rebuild(doc_.map());
        indexStale_ = false;
    }
    return index_.objectAt(doc_.map(), mapView_shown(toggles_), cell);
}

QString MapView::pickText(const Pick& pick) const
{
    if (pick.kind == ObjectKind::None)
        return {};
    QString text = QString::fromStdString(view_describePick(doc_.map(), pick));
    // The full name, which the map shows only from 100 % on.
    const QString name = QString::fromStdString(view_pickTypeName(doc_.map(), pick));
    // The space in front makes the test match a whole last word: "Tank" counts as named after
    // "Light Tank", but not after "LightTank".
    if (!name.isEmpty() && !text.endsWith(QLatin1Char(' ') + name))
        text += QStringLiteral(" (") + name + QLatin1Char(')');
    return text;
}

QString MapView::statusText() const
{
    // Off the map there is no cell to name.
    if (!view_onMap(view_, doc_.map(), curTile_))
        return {};
    QString text = QStringLiteral("%1, %2 (%3)").arg(curTile_.u).arg(curTile_.v).arg(coordinate_toCellNumber(curTile_));
    const Pick pick = pickAt(curTile_);
    if (pick.kind != ObjectKind::None)
        text += QStringLiteral("  ") + pickText(pick);
    return text;
}

bool MapView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The object under the mouse, with its full name.
        const auto* help = static_cast<QHelpEvent*>(event);
        // Taken from the event's own position, not from `curTile_`.
        const Coordinate cell = view_cellAt(view_, doc_.map(), help->pos().x(), help->pos().y());
        const QString text = view_onMap(view_, doc_.map(), cell) ? pickText(pickAt(cell)) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void MapView::setCurTile(Coordinate cell)
{
    // Moves within one cell end here; otherwise each would render a frame, since the renderer is
    // given the cell.
    if (cell == curTile_)
        return;
    curTile_ = cell;
    redraw();
    Q_EMIT statusChanged(statusText());
}

void MapView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel zooms around the mouse, one step a notch.
        const int notches = event->angleDelta().y() / 120;
        // Steps are walked one by one: a delta of 240 makes two steps in, -120 one step out. If
        // the percentage ends where it began, nothing is redrawn.
        int percent = zoomPercent();
        for (int i = 0; i < std::abs(notches); ++i)
            percent = view_zoomStep(percent, notches > 0 ? 1 : -1);
        if (percent != zoomPercent())
            zoomAt(percent, event->position().toPoint());
        event->accept();
        return;
    }
    // Three lines a notch; with Shift sideways.
    const QPoint delta = event->angleDelta();
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) || (delta.y() == 0 && delta.x() != 0);
    const int notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120;
    if (notches == 0)
        return;
    QScrollBar* bar = sideways ? horizontalScrollBar() : verticalScrollBar();
    // A delta of 240 is two notches and lowers the value by 6, towards the top or left. The bar
    // clamps the value to its range, and scrollContentsBy carries it into `view_`.
    bar->setValue(bar->value() - 3 * notches);
    event->accept();
}

void MapView::zoomAt(int percent, QPoint at)
{
    view_zoomAt(view_, doc_.map(), percent, at.x(), at.y());
    zoomed();
}

void MapView::zoomStep(int direction)
{
    const int percent = view_zoomStep(zoomPercent(), direction);
    if (percent != zoomPercent())
        zoomAt(percent, viewport()->rect().center());
}

// Expects `view_` to hold the new zoom already. setCurTile does nothing when the cell is
// unchanged, so the redraw and the status signal are repeated here.
void MapView::zoomed()
{
    syncScrollBars();
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(at))
        setCurTile(view_cellAt(view_, doc_.map(), at.x(), at.y()));
    redraw();
    Q_EMIT statusChanged(statusText());
}

// Like setScroll and scrollHome, changes `view_` first, then the bars. `curTile_` keeps its value,
// because the sync guard stops scrollContentsBy.
void MapView::centreOn(Coordinate cell)
{
    view_centreOn(view_, doc_.map(), cell);
    syncScrollBars();
    redraw();
}

void MapView::setLighting(int mode)
{
    // Clamped before the cast: 5 becomes 2 and -1 becomes 0.
    renderer_.setLighting(static_cast<LightingMode>(std::clamp(mode, 0, 2)));
    redraw();
}

} // namespace quib
