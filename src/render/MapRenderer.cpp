#include "render/MapRenderer.h"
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

#include "document/Map.h"
#include "render/SpriteCache.h"
#include "typedb/ObjectInfo.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace quib {

struct MapRenderer::Frame {
    QPainter& p;
    const Map& map;
    const ViewState& view;
    const ShownKinds& shown;
    int width, height, scale;
    ViewPoint centre(Coordinate c) const { return view_cellCentre(view, map, c); }
    // Below zoom 1 lines stay one window pixel wide (a scaled pen would
    // fade to grey); at zoom 1 and above they scale with the frame.
    bool cosmetic = false;
    QPen pen(const QColor& colour) const
    {
        QPen q(colour);
        q.setCosmetic(cosmetic);
        return q;
    }
};

MapRenderer::MapRenderer(const TypeDatabase& types, SpriteCache& sprites) : types_(&types), sprites_(&sprites)
{
    font_ = QFont(QStringLiteral("DejaVu Sans"));
    font_.setPixelSize(11);
    // Plain black pixels, the same on every platform.
    font_.setStyleStrategy(QFont::NoAntialias);
    ascent_ = QFontMetrics(font_).ascent();
    for (std::size_t t = 0; t < names_.size(); ++t)
        for (const ObjectType& type : objectInfo_types(types, static_cast<ObjectTable>(t)))
            names_[t].push_back(QString::fromStdString(type.name));
    for (std::size_t i = 0; i < waypointNumbers_.size(); ++i)
        waypointNumbers_[i] = QString::number(i);
    overlayIndex_.fill(-1);
    const auto& overlay = objectInfo_types(types, ObjectTable::Overlay);
    for (std::size_t i = overlay.size(); i-- > 0;) {
        const int value = overlay[i].value;
        if (value >= 0 && value < 256)
            overlayIndex_[static_cast<std::size_t>(value)] = static_cast<int>(i);
    }
}

QImage MapRenderer::render(const Map& map, const ViewState& view, const ShownKinds& shown, Coordinate cursor)
{
    QImage image(std::max(1, view.width), std::max(1, view.height), QImage::Format_RGB32);
    draw(image, map, view, shown, cursor);
    return image;
}

void MapRenderer::drawText(Frame& f, int x, int y, const QString& text)
{
    // Black on an opaque white ground, the top-left corner at (x, y).
    f.p.setPen(f.pen(Qt::black));
    f.p.drawText(x, y + ascent_, text);
}

const QString& MapRenderer::keptOr(const std::optional<std::string>& kept, ObjectTable table, int type)
{
    const auto& names = names_[static_cast<std::size_t>(table)];
    if (type >= 0 && type < static_cast<int>(names.size()))
        return names[static_cast<std::size_t>(type)];
    if (kept) {
        // The name as read for a type the database does not know; rare.
        scratch_ = QString::fromStdString(*kept);
        return scratch_;
    }
    return none_;
}

void MapRenderer::drawFootprint(Frame& f, int x, int y, int w, int h, const QString& name)
{
    const int s = f.scale;
    const QPoint t(x, y - 12 * s);
    const QPoint l(x - 24 * s * w, y - 12 * s + 12 * s * w);
    const QPoint b(x - 24 * s * w + 24 * s * h, y - 12 * s + 12 * s * w + 12 * s * h);
    const QPoint r(x + 24 * s * h, y - 12 * s + 12 * s * h);
    if (!(l.x() < f.width && r.x() > 0 && t.y() < f.height && b.y() > 0))
        return;
    const QPoint line[] = {t, l, b, r, t};
    f.p.drawPolyline(line, 5);
    const QPen pen = f.p.pen();
    drawText(f, x + 24 * s, y - 12 * s, name);
    f.p.setPen(pen);
}

void MapRenderer::drawSprite(Frame& f, ObjectTable table, int type, int x, int y, int bw, int bh)
{
    const QImage* image = f.shown.transparency ? sprites_->sprite(table, type) : sprites_->picture(table, type);
    if (!image)
        return;
    if (bw >= image->width() && bh >= image->height())
        f.p.drawImage(QPoint(x, y), *image);
    else
        f.p.drawImage(QPoint(x, y), *image, QRect(0, 0, bw, bh));
}

namespace {

template <class Records>
const auto& recordsOf(const Records& r) { return r.records; }

const ObjectType* typeIn(const std::vector<ObjectType>& types, int type)
{
    return type >= 0 && type < static_cast<int>(types.size()) ? &types[static_cast<std::size_t>(type)] : nullptr;
}

} // namespace

void MapRenderer::drawStructures(Frame& f, bool pavementPass)
{
    const auto& types = objectInfo_types(*types_, ObjectTable::Buildings);
    const int pavement = objectInfo_getShortNamedBuilding(*types_, "GAPAVE");
    const int s = f.scale;
    f.p.setPen(f.pen(QColor::fromRgb(kStructurePen)));
    for (const Structure& b : f.map.structures->records) {
        if (!b.active || (b.type == pavement) != pavementPass)
            continue;
        const ViewPoint c = f.centre(b.pos);
        const ObjectType* type = typeIn(types, b.type);
        const int w = type ? type->width : 1, h = type ? type->height : 1;
        if (type && sprites_->picture(ObjectTable::Buildings, b.type)) {
            const int lx = c.x - 24 * s * w;
            const int by = c.y - 12 * s + 12 * s * w + 12 * s * h;
            const int bw = type->bitmapWidth, bh = type->bitmapHeight;
            if (lx + bw > 0 && by > 0 && lx < f.width && by - bh < f.height)
                drawSprite(f, ObjectTable::Buildings, b.type, lx, by - bh, bw, bh);
        } else {
            drawFootprint(f, c.x, c.y, w, h, keptOr(b.keptType, ObjectTable::Buildings, b.type));
        }
    }
}

template <class Records>
void MapRenderer::drawHotSpotted(Frame& f, const Records& records, ObjectTable table)
{
    const auto& types = objectInfo_types(*types_, table);
    for (const auto& o : records) {
        if (!o.active)
            continue;
        const ViewPoint c = f.centre(o.pos);
        const ObjectType* type = typeIn(types, o.type);
        if (type && sprites_->picture(table, o.type)) {
            const int x = c.x - type->hotX, y = c.y - type->hotY;
            if (x + type->bitmapWidth > 0 && y + type->bitmapHeight > 0 && x < f.width && y < f.height)
                drawSprite(f, table, o.type, x, y, type->bitmapWidth, type->bitmapHeight);
        } else {
            const int w = type ? type->width : 1, h = type ? type->height : 1;
            if constexpr (requires { o.keptName; })
                drawFootprint(f, c.x, c.y, w, h, keptOr(o.keptName, table, o.type));
            else
                drawFootprint(f, c.x, c.y, w, h, keptOr(o.keptType, table, o.type));
        }
    }
}

void MapRenderer::drawOverlay(Frame& f)
{
    const ViewState& v = f.view;
    const int s = f.scale;
    const OverlayPack& pack = *f.map.overlayPack;
    const OverlayDataPack& data = *f.map.overlayDataPack;
    const auto& types = objectInfo_types(*types_, ObjectTable::Overlay);
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < v.horzTiles + 2; ++i)
        for (int j = 0; j < 2 * v.vertTiles + 2; ++j) {
            const int x = 48 * s * i - ((j & 1) ? 24 * s : 0);
            const int y = 12 * s * j;
            const Coordinate cell = view_local2Global(v, f.map, x, y);
            const std::uint8_t o = overlayPack_getPos(pack, cell);
            if (o == 0xFF)
                continue;
            const int index = overlayIndex_[o];
            if (index >= 0 && sprites_->picture(ObjectTable::Overlay, index)) {
                const ObjectType& t = types[static_cast<std::size_t>(index)];
                drawSprite(f, ObjectTable::Overlay, index, x - t.hotX, y - t.hotY, t.bitmapWidth, t.bitmapHeight);
                continue;
            }
            const QPoint diamond[] = {{x, y - 12 * s}, {x - 24 * s, y}, {x, y + 12 * s}, {x + 24 * s, y}};
            f.p.setPen(f.pen(Qt::white));
            f.p.setBrush(QColor::fromRgb(kOverlayBrush));
            f.p.drawPolygon(diamond, 4);
            const std::uint8_t d = overlayDataPack_getPos(data, cell);
            overlayText_[0] = QLatin1Char(kHex[o >> 4]);
            overlayText_[1] = QLatin1Char(kHex[o & 15]);
            overlayText_[2] = QLatin1Char(kHex[d >> 4]);
            overlayText_[3] = QLatin1Char(kHex[d & 15]);
            drawText(f, x - 12 * s, y - 6 * s, overlayText_);
        }
}

void MapRenderer::drawWaypoints(Frame& f)
{
    const int s = f.scale;
    const auto& records = f.map.waypoints->records;
    const QPen pen = f.pen(QColor::fromRgb(kWaypointPen));
    for (std::size_t n = 0; n < records.size() && n < waypointNumbers_.size(); ++n) {
        if (!records[n].active)
            continue;
        const ViewPoint c = f.centre(records[n].pos);
        const int x = c.x, y = c.y;
        if (!(x - 24 * s < f.width && x + 24 * s > 0 && y - 12 * s < f.height && y + 12 * s > 0))
            continue;
        f.p.setPen(pen);
        const QPoint diamond[] = {{x, y - 12 * s}, {x - 24 * s, y}, {x, y + 12 * s}, {x + 24 * s, y}, {x, y - 12 * s}};
        f.p.drawPolyline(diamond, 5);
        const QPoint flag[] = {{x, y}, {x - 12 * s, y - 24 * s}, {x + 12 * s, y - 24 * s}, {x, y}};
        f.p.drawPolyline(flag, 4);
        drawText(f, x + 24 * s, y, waypointNumbers_[n]);
    }
}

void MapRenderer::drawTubes(Frame& f)
{
    const auto& tubes = f.map.tubes->records;
    std::array<QPoint, kTubeSteps + 1> path;
    const QPen pen = f.pen(QColor::fromRgb(kTubePen));
    const QBrush brush(QColor::fromRgb(kOverlayBrush));
    for (const Tube& t : tubes) {
        if (!t.active)
            continue;
        // The start and every step, the last of a full tunnel too.
        Coordinate cell = t.start;
        ViewPoint c = f.centre(cell);
        path[0] = QPoint(c.x, c.y);
        int left = c.x, right = c.x, top = c.y, bottom = c.y;
        for (int k = 0; k < kTubeSteps; ++k) {
            cell = coordinate_add(cell, tube_dir2Pos(t.directions[static_cast<std::size_t>(k)]));
            c = f.centre(cell);
            path[static_cast<std::size_t>(k + 1)] = QPoint(c.x, c.y);
            left = std::min(left, c.x), right = std::max(right, c.x);
            top = std::min(top, c.y), bottom = std::max(bottom, c.y);
        }
        if (right + 6 < 0 || bottom + 6 < 0 || left - 6 >= f.width || top - 6 >= f.height)
            continue;
        f.p.setPen(pen);
        f.p.setBrush(brush);
        f.p.drawRect(path[0].x() - 5, path[0].y() - 5, 9, 9);
        f.p.drawPolyline(path.data(), static_cast<int>(path.size()));
    }
}

void MapRenderer::drawCelltags(Frame& f)
{
    const int s = f.scale;
    f.p.setPen(f.pen(QColor::fromRgb(kCelltagPen)));
    for (const Celltag& t : f.map.celltags->records) {
        if (!t.active)
            continue;
        const ViewPoint c = f.centre(t.pos);
        const int x = c.x, y = c.y;
        if (!(x - 24 * s < f.width && x + 24 * s > 0 && y - 12 * s < f.height && y + 12 * s > 0))
            continue;
        const QPoint top(x, y - 12 * s), left(x - 24 * s, y), bottom(x, y + 12 * s), right(x + 24 * s, y);
        const QPoint line[] = {top, left, bottom, right, top, bottom, left, right};
        f.p.drawPolyline(line, 8);
    }
}

void MapRenderer::draw(QImage& target, const Map& map, const ViewState& view, const ShownKinds& shown, Coordinate cursor)
{
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font_);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    p.fillRect(target.rect(), Qt::white);
    // Passes that do their own zoom math in window pixels come here, before
    // the zoom's scale; every pass below draws the frame at zoom 1.
    const ViewState& zoomed = applyZoom(p, target, view);
    Frame f{p, map, zoomed, shown, zoomed.width, zoomed.height, zoomed.scale};
    f.cosmetic = view_zoomPercent(view) < 100;
    const int s = zoomed.scale;

    const ViewRect area = view_localSizeRect(zoomed, map);
    p.setPen(f.pen(QColor::fromRgb(kInfantryPen)));
    const QPoint rect[] = {{area.left, area.top}, {area.left, area.bottom}, {area.right, area.bottom}, {area.right, area.top},
                           {area.left, area.top}};
    p.drawPolyline(rect, 5);

    if (shown.buildings)
        drawStructures(f, true);
    if (shown.overlay)
        drawOverlay(f);
    if (shown.buildings)
        drawStructures(f, false);
    if (shown.units) {
        p.setPen(f.pen(QColor::fromRgb(kUnitPen)));
        drawHotSpotted(f, map.units->records, ObjectTable::Units);
    }
    if (shown.infantry) {
        p.setPen(f.pen(QColor::fromRgb(kInfantryPen)));
        drawHotSpotted(f, map.infantry->records, ObjectTable::Infantry);
    }
    if (shown.aircraft) {
        p.setPen(f.pen(QColor::fromRgb(kAircraftPen)));
        drawHotSpotted(f, map.aircrafts->records, ObjectTable::Aircraft);
    }
    if (shown.waypoints)
        drawWaypoints(f);
    if (shown.terrain) {
        p.setPen(f.pen(QColor::fromRgb(kTerrainPen)));
        drawHotSpotted(f, map.terrain->records, ObjectTable::Terrain);
    }
    if (shown.tubes)
        drawTubes(f);
    if (shown.celltags)
        drawCelltags(f);

    const ViewPoint c = f.centre(cursor);
    p.setPen(f.pen(Qt::black));
    const QPoint diamond[] = {{c.x - 24 * s, c.y}, {c.x, c.y + 12 * s}, {c.x + 24 * s, c.y}, {c.x, c.y - 12 * s}, {c.x - 24 * s, c.y}};
    p.drawPolyline(diamond, 5);
}

const ViewState& MapRenderer::applyZoom(QPainter& p, const QImage& target, const ViewState& view)
{
    // The frame of width / zoom x height / zoom pixels, drawn magnified by
    // the zoom: the window pixel (x, y) shows the frame pixel (x / z, y / z).
    ViewState window = view;
    window.width = target.width();
    window.height = target.height();
    zoomed_ = view_frameView(window);
    const int percent = view_zoomPercent(view);
    if (percent != 100)
        p.scale(percent / 100.0, percent / 100.0);
    return zoomed_;
}

void MapRenderer::setLighting(int mode) { lighting_ = mode; }

} // namespace quib
