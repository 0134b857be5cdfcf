/*
 * Turns a map into a small image and paints it fitted to the widget, with a rectangle over the
 * part the map view shows. The image is cached: documentChanged only marks it stale, and picture()
 * builds it again when next asked, from the stored preview if that is usable, else from tiles and
 * object dots. toWidget and toMap share mapArea, so the rectangle and the mouse use the same fit.
 * Left presses and drags go through toMap to a cell for the view to centre on; its viewMoved
 * signal repaints the widget.
 */
#include "ui/Minimap.h"
#include "document/Aircraft.h"
#include "document/Infantry.h"
#include "document/MapPack.h"
#include "document/PreviewPack.h"
#include "document/Structure.h"
#include "document/Terrain.h"
#include "document/TilePacks.h"
#include "document/Unit.h"

#include "document/Change.h"
#include "document/Document.h"
#include "document/Map.h"
#include "document/view/ViewGeometry.h"
#include "render/MapRenderer.h"
#include "ui/MapView.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include <algorithm>

namespace quib {

namespace {

// The most pixels a drawn picture has: a map of any size gives a picture
// of a few megapixels at most.
constexpr long long kMostDrawnPixels = 4ll << 20;

// The picture pixel of a cell's centre: one pixel per 24 x 24 frame pixels
// of the map's rectangle, or per (24 scale) x (24 scale) for a large map.
QPoint pictureCell(const Map& map, Coordinate cell, int scale)
{
    // The result can lie outside the picture, so callers test it against the image before they
    // write a pixel.
    const Coordinate rel = coordinate_sub(cell, map_getTopLeft(map));
    return {view_floorDiv(coordinate_getX(rel), 24 * scale), view_floorDiv(coordinate_getY(rel), 24 * scale)};
}

template <class Records>
void drawDots(QImage& image, const Map& map, const Records& records, QRgb colour, int scale)
{
    for (const auto& o : records) {
        if (!o.active)
            continue;
        const QPoint at = pictureCell(map, o.pos, scale);
        // Two pixels wide, as a cell is at full scale.
        for (int dx = 0; dx < (scale == 1 ? 2 : 1); ++dx)
            if (image.rect().contains(at.x() + dx, at.y()))
                image.setPixel(at.x() + dx, at.y(), 0xFF000000u | colour);
    }
}

// Rounds up so that a last, partly filled row or column keeps its pixel: ceilDiv(7, 2) is 4. Needs
// a >= 0 and b > 0.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

} // namespace

QImage minimap_drawnPicture(const Map& map)
{
    const int w = std::max<int>(1, mapPack_getSizeWidth(*map.mapPack));
    const int h = std::max<int>(1, mapPack_getSizeHeight(*map.mapPack));
    // The smallest whole scale that keeps the picture within its bound.
    int scale = 1;
    // For 2000 x 2000 cells, scale 1 gives 4000 x 2000 = 8,000,000 pixels, over the bound of
    // 4,194,304; scale 2 gives 2000 x 1000 and ends the loop. The product is taken in 64 bits so
    // that it can't overflow an int.
    while (static_cast<long long>(ceilDiv(2 * w, scale)) * ceilDiv(h, scale) > kMostDrawnPixels)
        ++scale;
    QImage image(ceilDiv(2 * w, scale), ceilDiv(h, scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (const std::string* body = mapPack_getIsoMapPack5(*map.mapPack)) {
        if (const auto layer = tilePack_decode(*body, w, h)) {
            for (const IsoTile& t : layer->tiles) {
                const QPoint at = pictureCell(map, t.cell, scale);
                if (!image.rect().contains(at))
                    continue;
                // Levels 0 .. 14, low dark and high light.
                const int g = std::min(255, 48 + 13 * t.level);
                // Level 0 gives 48 and level 14 gives 230; from level 16 on (256) the cap of 255
                // holds. Above scale 1 several cells can share a pixel, and the last one in the
                // layer wins.
                image.setPixel(at, qRgb(g, g, g));
            }
        }
    }
    // Later calls paint over earlier ones, so where dots share a pixel an aircraft hides infantry,
    // and terrain objects lie lowest.
    drawDots(image, map, map.terrain->records, MapRenderer::kTerrainPen, scale);
    drawDots(image, map, map.structures->records, MapRenderer::kStructurePen, scale);
    drawDots(image, map, map.units->records, MapRenderer::kUnitPen, scale);
    drawDots(image, map, map.infantry->records, MapRenderer::kInfantryPen, scale);
    drawDots(image, map, map.aircrafts->records, MapRenderer::kAircraftPen, scale);
    return image;
}

QImage minimap_picture(const Map& map)
{
    const PreviewPack& preview = *map.previewPack;
    const std::string* body = previewPack_getPreviewPack(preview);
    // A new map's built-in preview is no picture of this map.
    if (body && (preview.packRead || preview.made)) {
        if (const auto picture = previewPack_decode(*body, preview.sizeWidth, preview.sizeHeight)) {
            // QImage gets a bare pointer and can't check its length, so the buffer must hold
            // exactly three bytes per pixel: 160 x 80 needs 38,400.
            if (picture->width > 0 && picture->height > 0 &&
                picture->rgb.size() == static_cast<std::size_t>(picture->width) * picture->height * 3) {
                // The row length is passed because these rows are packed, while QImage by default
                // expects each to start on a 4-byte boundary.
                QImage image(picture->rgb.data(), picture->width, picture->height, picture->width * 3, QImage::Format_RGB888);
                return image.convertToFormat(QImage::Format_RGB32); // a copy that owns its pixels
            }
        }
    }
    return minimap_drawnPicture(map);
}

Minimap::Minimap(const Document& doc, MapView& view, QWidget* parent) : QWidget(parent), doc_(doc), view_(view)
{
    setMinimumSize(64, 40);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&view_, &MapView::viewMoved, this, qOverload<>(&QWidget::update));
}

void Minimap::documentChanged(const Change& change)
{
    switch (change.part) {
    case DocPart::All: case DocPart::MapPack: case DocPart::PreviewPack:
    case DocPart::Units: case DocPart::Infantry: case DocPart::Structures: case DocPart::Aircraft: case DocPart::Terrain:
        // Nothing is drawn here, so a run of changes before the next paint costs one rebuild.
        stale_ = true;
        update();
        break;
    default:
        break;
    }
}

const QImage& Minimap::picture()
{
    if (stale_) {
        picture_ = minimap_picture(doc_.map());
        stale_ = false;
    }
    return picture_;
}

QRectF Minimap::mapArea() const
{
    // The map's rectangle keeps its shape, centred in the widget.
    const ViewRect r = view_mapRect(view_.viewState(), doc_.map());
    const double mw = std::max(1, r.right - r.left), mh = std::max(1, r.bottom - r.top);
    // The smaller ratio wins, so the whole map fits. A 4800 x 2400 map in a 256 x 160 widget gets
    // k = 256 / 4800, hence 256 x 128 pixels with 16 free above and below.
    const double k = std::min(width() / mw, height() / mh);
    const double w = mw * k, h = mh * k;
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

QPointF Minimap::toWidget(QPointF p) const
{
    const ViewRect r = view_mapRect(view_.viewState(), doc_.map());
    const QRectF a = mapArea();
    return {a.left() + p.x() * a.width() / std::max(1, r.right - r.left),
            a.top() + p.y() * a.height() / std::max(1, r.bottom - r.top)};
}

QPointF Minimap::toMap(QPointF p) const
{
    const ViewRect r = view_mapRect(view_.viewState(), doc_.map());
    const QRectF a = mapArea();
    // A widget with no width or height would make the divisions below divide by zero.
    if (a.width() <= 0 || a.height() <= 0)
        return {};
    return {(p.x() - a.left()) * (r.right - r.left) / a.width(), (p.y() - a.top()) * (r.bottom - r.top) / a.height()};
}

void Minimap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // WA_OpaquePaintEvent stops Qt from clearing the background, so the margins around the map
    // must be filled here.
    p.fillRect(rect(), palette().window());
    p.drawImage(mapArea(), picture());
    const ViewRect shown = view_shownRect(view_.viewState());
    const QRectF marked(toWidget(QPointF(shown.left, shown.top)), toWidget(QPointF(shown.right, shown.bottom)));
    // Black with a yellow line inside: seen on light and dark ground alike.
    p.setPen(QPen(Qt::black, 0));
    // A one-pixel pen draws the right and bottom edges at x + width and y + height; the -1 keeps
    // them inside the marked area.
    p.drawRect(marked.adjusted(0, 0, -1, -1));
    p.setPen(QPen(Qt::yellow, 0));
    p.drawRect(marked.adjusted(1, 1, -2, -2));
}

void Minimap::moveViewTo(QPointF at)
{
    const QPointF m = toMap(at);
    // floor, not a bare cast: a cast would turn -0.5 into 0 and so take a point just outside the
    // map for one inside.
    const Coordinate cell = view_cellAtMapPoint(view_.viewState(), doc_.map(), static_cast<std::int32_t>(std::floor(m.x())),
                                                static_cast<std::int32_t>(std::floor(m.y())));
    view_.centreOn(cell);
}

void Minimap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        moveViewTo(event->position());
}

void Minimap::mouseMoveEvent(QMouseEvent* event)
{
    // Move events report no single button(), so the held ones are read from buttons().
    if (event->buttons() & Qt::LeftButton)
        moveViewTo(event->position());
}

} // namespace quib
