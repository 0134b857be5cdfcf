#pragma once
// The minimap: the whole map small, with the part the map view shows
// marked by a rectangle; a click or a drag on it moves the view there.
//
// The picture covers the map's whole Size (not its LocalSize): the file's
// own preview picture when [PreviewPack] decodes for its [Preview] Size (in
// the game's files that picture is about 2 * width x height pixels for a map
// of width x height cells, one pixel per 24 x 24 frame pixels), else one
// drawn from the terrain heights and the objects.
#include "document/Coordinate.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace quib {

class Document;
class MapView;
struct Change;
struct Map;
struct ViewState;

// The picture drawn when the file has no preview that decodes: 2 * width x
// height pixels, each the cell whose centre falls in it (its height level
// shaded from dark to light when the tile pack decodes, plain white
// otherwise), with the objects as dots in the colours of their kinds.
QImage minimap_drawnPicture(const Map& map);
// The file's preview picture when it has one that decodes, else the drawn
// one.
QImage minimap_picture(const Map& map);

class Minimap : public QWidget {
    Q_OBJECT
public:
    // `doc` and `view` must outlive the minimap.
    Minimap(const Document& doc, MapView& view, QWidget* parent = nullptr);

    // The map changed: a new picture after a load, a new map or a new size.
    void documentChanged(const Change& change);
    // Where the map's rectangle lies in the widget (the picture, fitted).
    QRectF mapArea() const;
    // The widget point of a point of the map's rectangle and back (frame
    // pixels from the view origin at scroll position (0, 0)).
    QPointF toWidget(QPointF mapPoint) const;
    QPointF toMap(QPointF widgetPoint) const;
    // The picture shown (made again when it is stale).
    const QImage& picture();

    QSize sizeHint() const override { return {256, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Centres the view on the cell under a widget point.
    void moveViewTo(QPointF widgetPoint);

    const Document& doc_;
    MapView& view_;
    QImage picture_;
    bool stale_ = true;
};

} // namespace quib
