#pragma once
// The area in which the map is drawn, with its scroll bars. It paints each
// frame with the map renderer into one image and copies that to the screen,
// keeps the cell under the mouse (`curTile`), slides the view when the left
// button drags empty ground, and tells the status bar the cell and what is
// picked there.
#include "document/Coordinate.h"
#include "document/view/Picking.h"
#include "document/view/ViewGeometry.h"
#include "render/MapRenderer.h"
#include "render/SpriteCache.h"

#include <QAbstractScrollArea>
#include <QImage>

namespace quib {

class Document;
struct Change;
struct ViewToggles;
class TypeDatabase;

// The kinds the toggles show.
ShownKinds mapView_shown(const ViewToggles& toggles);

class MapView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // `doc`, `types` and `toggles` must outlive the view; the pictures are
    // read from gfx/ under `root` (the run folder).
    MapView(Document& doc, const TypeDatabase& types, const ViewToggles& toggles, QWidget* parent = nullptr,
            const std::filesystem::path& root = ".");

    const ViewState& viewState() const { return view_; }
    Coordinate curTile() const { return curTile_; }
    // Scrolls to a position (clamped to the ranges).
    void setScroll(int sx, int sy);
    // The frame as it is painted now.
    QImage frame();
    // The document changed: new ranges after a new map or size, a redraw.
    void documentChanged(const Change& change);
    // The toggles changed: redraw, and what is picked may be another.
    void togglesChanged();
    // "u, v (cell number)" and what is picked at the cell under the mouse.
    QString statusText() const;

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

Q_SIGNALS:
    void statusChanged(const QString& text);
    // The scroll position, the zoom or the window size changed.
    void viewMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void updateRanges();
    void syncScrollBars();
    // After a zoom: the scroll bars, the cell under the mouse, a redraw.
    void zoomed();
    void setCurTile(Coordinate cell);
    // The object at a cell, from the index (rebuilt after changes).
    Pick pickAt(Coordinate cell) const;

    Document& doc_;
    const ViewToggles& toggles_;
    SpriteCache sprites_;
    MapRenderer renderer_;
    ViewState view_;
    Coordinate curTile_{};
    QImage frame_;
    bool sliding_ = false;
    QPoint slidePixel_;
    bool syncing_ = false;
    mutable PickIndex index_;
    mutable bool indexStale_ = true;
};

} // namespace quib
