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
#include "document/Lighting.h"
#include "document/TilePacks.h"
#include "document/PreviewPack.h"

#include "document/Map.h"
#include "render/SpriteCache.h"
#include "typedb/ObjectInfo.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
    // Made once a frame rather than once an object.
    QPen textPen{}, overlayPen{};
    QBrush overlayBrush{};
    // Kept text layouts are laid out left to right; a painter that lays
    // text out the other way draws every text itself.
    bool keptTexts = true;
    // Names of objects are drawn from 100 % zoom on.
    bool names = true;
    // Below 100 % pictures are drawn from copies scaled once by `zoom`,
    // outside the painter's scale `zoomTransform`.
    bool scaledPictures = false;
    double zoom = 1.0;
    QTransform zoomTransform{};
    // The frame's pixels, where pictures and texts are written as runs of
    // opaque pixels up to 100 % zoom (null for a frame of another format
    // and above 100 %); texts only at 100 %, where the painter draws them
    // unscaled too.
    PixelTarget runs{};
    bool textRuns = false;
    // The layouts' generation when the frame began: names taken with a
    // layout of an older one look it up again.
    std::uint64_t namesGeneration = 0;
    // The painter's transform is left at the identity after a scaled
    // picture until something else is drawn: runs of pictures switch once.
    bool unscaled = false;
    QPainter& paint()
    {
        if (unscaled) {
            p.setWorldTransform(zoomTransform);
            unscaled = false;
        }
        return p;
    }
    // Where the frame draws over its ground, for the next repaint; null
    // when that is not kept. Every drawing below marks what it covers.
    CoverMask* drawn = nullptr;
    // Drew something whose extent is not known: the next frame copies the
    // whole ground.
    bool untracked = false;
    void markWindow(int x0, int y0, int x1, int y1)
    {
        if (drawn)
            drawn->mark(x0, y0, x1, y1);
    }
    // Frame pixels x0 .. x1 by y0 .. y1 (the last included) and, around
    // them, a margin for the pen.
    void markFrame(int x0, int y0, int x1, int y1)
    {
        if (!drawn)
            return;
        const int m = static_cast<int>(std::ceil(zoom)) + 2;
        drawn->mark(static_cast<int>(std::floor(std::min(x0, x1) * zoom)) - m,
                    static_cast<int>(std::floor(std::min(y0, y1) * zoom)) - m,
                    static_cast<int>(std::ceil((std::max(x0, x1) + 1) * zoom)) + m,
                    static_cast<int>(std::ceil((std::max(y0, y1) + 1) * zoom)) + m);
    }
    void markSegments(const QPoint* points, int n)
    {
        for (int k = 0; k + 1 < n; ++k)
            markFrame(points[k].x(), points[k].y(), points[k + 1].x(), points[k + 1].y());
        if (n == 1)
            markFrame(points[0].x(), points[0].y(), points[0].x(), points[0].y());
    }
    void polyline(const QPoint* points, int n)
    {
        paint().drawPolyline(points, n);
        markSegments(points, n);
    }
    // Marks the whole box of the points: the fill lies within it.
    void polygon(const QPoint* points, int n)
    {
        paint().drawPolygon(points, n);
        if (n <= 0)
            return;
        int x0 = points[0].x(), y0 = points[0].y(), x1 = x0, y1 = y0;
        for (int k = 1; k < n; ++k) {
            x0 = std::min(x0, points[k].x()), x1 = std::max(x1, points[k].x());
            y0 = std::min(y0, points[k].y()), y1 = std::max(y1, points[k].y());
        }
        markFrame(x0, y0, x1, y1);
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
    for (const ObjectType& type : objectInfo_types(types, ObjectTable::Terrain))
        terrainGeneric_.push_back(objectInfo_genericPictureOf(ObjectTable::Terrain, type.name));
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

MapRenderer::~MapRenderer() = default;

QImage MapRenderer::render(const Map& map, const ViewState& view, const ShownKinds& shown, Coordinate cursor)
{
    QImage image(std::max(1, view.width), std::max(1, view.height), QImage::Format_RGB32);
    draw(image, map, view, shown, cursor);
    return image;
}

struct MapRenderer::Layout {
    QTextLayout layout;
    qreal top = 0; // from the top-left corner to the line's top
    int width = 0, height = 0; // of the text as drawn
    bool runsMade = false;
    OpaqueRuns runs; // see textRunsOf
};

std::size_t MapRenderer::TextHash::operator()(const QString& s) const { return qHash(s); }

void MapRenderer::checkLayoutDevice(const QPaintDevice* device)
{
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    if (dpiX != layoutDpiX_ || dpiY != layoutDpiY_) {
        forgetLayouts();
        layoutDpiX_ = dpiX;
        layoutDpiY_ = dpiY;
    }
}

MapRenderer::Layout* MapRenderer::layoutOf(const QString& text, const QPaintDevice* device)
{
    if (text.isEmpty())
        return nullptr;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return nullptr;
    const auto it = layouts_.find(text);
    if (it != layouts_.end())
        return it->second.get();
    // Bounded: the overlay texts alone can be 65,536.
    if (layouts_.size() >= 4096)
        forgetLayouts();
    auto made = std::make_unique<Layout>();
    made->layout.setText(text);
    made->layout.setFont(QFont(font_, device));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    made->layout.setTextOption(option);
    // Keeps the shaped glyphs after endLayout, so that drawing does not
    // shape the text again.
    made->layout.setCacheEnabled(true);
    made->layout.beginLayout();
    const QTextLine line = made->layout.createLine();
    made->layout.endLayout();
    if (!line.isValid())
        return nullptr;
    made->top = ascent_ - line.ascent();
    made->width = static_cast<int>(std::ceil(line.naturalTextWidth()));
    made->height = static_cast<int>(std::ceil(line.height()));
    return layouts_.emplace(text, std::move(made)).first->second.get();
}

const OpaqueRuns& MapRenderer::textRunsOf(Frame& f, Layout& layout)
{
    if (layout.runsMade)
        return layout.runs;
    layout.runsMade = true;
    // Drawn once as the frame's painter draws it, into a transparent
    // picture of the frame's resolution with a margin all round; a text
    // whose pixels reach the margin's edge is not kept.
    const auto* device = static_cast<const QImage*>(f.p.device());
    QImage picture(layout.width + 2 * kTextMargin, layout.height + 2 * kTextMargin, QImage::Format_ARGB32_Premultiplied);
    picture.setDotsPerMeterX(device->dotsPerMeterX());
    picture.setDotsPerMeterY(device->dotsPerMeterY());
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHints(f.p.renderHints());
        p.setFont(f.p.font());
        p.setBackgroundMode(f.p.backgroundMode());
        p.setBackground(f.p.background());
        p.setPen(f.textPen);
        layout.layout.draw(&p, QPointF(kTextMargin, kTextMargin + layout.top));
    }
    if (!layout.runs.make(picture) || layout.runs.touchesEdge())
        layout.runs.clear();
    return layout.runs;
}

void MapRenderer::drawText(Frame& f, int x, int y, const QString& text, Layout* known)
{
    // Black on an opaque white ground, the top-left corner at (x, y).
    Layout* layout = known ? known : f.keptTexts ? layoutOf(text, f.p.device()) : nullptr;
    if (layout && f.textRuns) {
        const OpaqueRuns& runs = textRunsOf(f, *layout);
        if (runs.valid()) {
            runs.draw(f.runs, x - kTextMargin, y - kTextMargin, f.drawn);
            return;
        }
    }
    f.paint().setPen(f.textPen);
    if (layout) {
        layout->layout.draw(&f.p, QPointF(x, y + layout->top));
        f.markFrame(x - kTextMargin, y - kTextMargin, x + layout->width + kTextMargin, y + layout->height + kTextMargin);
        return;
    }
    f.paint().drawText(x, y + ascent_, text);
    f.untracked = true; // its extent is the font's (other scripts, other directions)
}

MapRenderer::Name MapRenderer::nameOf(Frame& f, ObjectTable table, int type, const std::optional<std::string>& kept)
{
    // Each text and its layout looked up once for each type of the
    // database and each name as read, not once an object.
    const auto t = static_cast<std::size_t>(table);
    if (type >= 0 && type < static_cast<int>(names_[t].size())) {
        const auto i = static_cast<std::size_t>(type);
        const QString& name = names_[t][i];
        if (!f.keptTexts)
            return {&name, nullptr};
        if (nameLayouts_[t].size() <= i || !nameLayouts_[t][i].first) {
            Layout* made = layoutOf(name, f.p.device()); // may forget every kept layout first
            nameLayouts_[t].resize(names_[t].size(), {false, nullptr});
            nameLayouts_[t][i] = {true, made};
        }
        return {&name, nameLayouts_[t][i].second};
    }
    if (!kept)
        return {&none_, f.keptTexts ? layoutOf(none_, f.p.device()) : nullptr};
    // The name as read for a type the database does not know.
    if (keptNames_.size() >= 4096)
        keptNames_.clear();
    auto [it, made] = keptNames_.try_emplace(*kept);
    KeptName& k = it->second;
    if (made)
        k.text = QString::fromStdString(*kept);
    if (!f.keptTexts)
        return {&k.text, nullptr};
    if (!k.looked) {
        Layout* layout = layoutOf(k.text, f.p.device()); // may forget every kept layout first
        KeptName& again = keptNames_[*kept];
        again.layout = layout;
        again.looked = true;
        return {&again.text, layout};
    }
    return {&k.text, k.layout};
}

template <class Lines>
void MapRenderer::drawOutline(Frame& f, int kind, int w, int h, int ex, int ey, int x, int y, const Lines& outline)
{
    const QRgb pen = f.p.pen().color().rgba();
    const double wx = x * f.zoom, wy = y * f.zoom;
    const double quarter = 12 * f.scale * f.zoom;
    // Large shapes (a footprint of many cells) are left to the painter.
    if (f.runs.bits && wx == std::floor(wx) && wy == std::floor(wy) && quarter == std::floor(quarter) &&
        ex * f.zoom <= 256 && ey * f.zoom <= 256) {
        const int percent = static_cast<int>(std::lround(f.zoom * 100));
        if (outlinesPercent_ != percent || outlinesScale_ != f.scale) {
            outlines_.clear();
            outlinesPercent_ = percent;
            outlinesScale_ = f.scale;
        }
        Outline* shape = nullptr;
        for (Outline& o : outlines_)
            if (o.kind == kind && o.w == w && o.h == h && o.pen == pen)
                shape = &o;
        if (!shape) {
            // Drawn with the frame's pen and hints around a centre on a
            // whole pixel, as the painter draws it anywhere in the frame.
            Outline& o = outlines_.emplace_back();
            o.kind = kind, o.w = w, o.h = h, o.pen = pen;
            const int margin = 2;
            o.centreX = static_cast<int>(std::ceil(ex * f.zoom)) + margin;
            o.centreY = static_cast<int>(std::ceil(ey * f.zoom)) + margin;
            QImage picture(2 * o.centreX + 1, 2 * o.centreY + 1, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            {
                QPainter p(&picture);
                p.setRenderHints(f.p.renderHints());
                p.setWorldTransform(QTransform(f.zoom, 0, 0, f.zoom, o.centreX, o.centreY));
                p.setPen(f.p.pen());
                outline(0, 0, [&](const QPoint* points, int n) { p.drawPolyline(points, n); });
            }
            if (!o.runs.make(picture) || o.runs.touchesEdge())
                o.runs.clear();
            shape = &o;
        }
        const int left = static_cast<int>(wx) - shape->centreX, top = static_cast<int>(wy) - shape->centreY;
        if (shape->runs.valid() && left >= 0 && top >= 0 && left + shape->runs.width() <= f.runs.width &&
            top + shape->runs.height() <= f.runs.height) {
            shape->runs.draw(f.runs, left, top, f.drawn);
            return;
        }
    }
    outline(x, y, [&](const QPoint* points, int n) { f.polyline(points, n); });
}

bool MapRenderer::drawFootprint(Frame& f, int x, int y, int w, int h)
{
    const int s = f.scale;
    const QPoint t(x, y - 12 * s);
    const QPoint l(x - 24 * s * w, y - 12 * s + 12 * s * w);
    const QPoint b(x - 24 * s * w + 24 * s * h, y - 12 * s + 12 * s * w + 12 * s * h);
    const QPoint r(x + 24 * s * h, y - 12 * s + 12 * s * h);
    if (!(l.x() < f.width && r.x() > 0 && t.y() < f.height && b.y() > 0))
        return false;
    drawOutline(f, 0, w, h, 24 * s * std::max({std::abs(w), std::abs(h), 1}), 12 * s * (std::abs(w) + std::abs(h) + 1), x, y,
                [s, w, h](int cx, int cy, const auto& line) {
                    const QPoint t(cx, cy - 12 * s);
                    const QPoint l(cx - 24 * s * w, cy - 12 * s + 12 * s * w);
                    const QPoint b(cx - 24 * s * w + 24 * s * h, cy - 12 * s + 12 * s * w + 12 * s * h);
                    const QPoint r(cx + 24 * s * h, cy - 12 * s + 12 * s * h);
                    const QPoint points[] = {t, l, b, r, t};
                    line(points, 5);
                });
    return true;
}

bool MapRenderer::drawGeneric(Frame& f, GenericPicture which, int x, int y)
{
    const QImage* image = sprites_->generic(which, f.shown.transparency);
    if (!image)
        return false;
    const int s = f.scale;
    const int left = x - kGenericHotX * s, top = y - kGenericHotY * s;
    if (left + image->width() > 0 && top + image->height() > 0 && left < f.width && top < f.height)
        drawPicture(f, scaled_.generic[static_cast<std::size_t>(which) * 2 + (f.shown.transparency ? 0 : 1)], *image, left,
                    top, image->width(), image->height());
    return true;
}

void MapRenderer::forgetLayouts()
{
    layouts_.clear();
    for (auto& table : nameLayouts_)
        table.clear();
    for (auto& [text, name] : keptNames_)
        name.looked = false, name.layout = nullptr;
    ++layoutGeneration_;
}

void MapRenderer::drawName(Frame& f, int x, int y, ObjectTable table, int type, const std::optional<std::string>& kept)
{
    if (!f.names)
        return;
    const auto [text, layout] = nameOf(f, table, type, kept);
    const QString& name = *text;
    if (name.isEmpty())
        return;
    int width = 0, height = 0;
    if (layout) {
        width = layout->width;
        height = layout->height;
    } else {
        const QFontMetrics metrics(font_);
        width = metrics.horizontalAdvance(name);
        height = metrics.height();
    }
    const QRect box(x, y, width, height);
    if (box.right() < 0 || box.bottom() < 0 || box.left() >= f.width || box.top() >= f.height)
        return;
    // The buckets the name's box meets, within the frame.
    const int c0 = std::clamp(box.left() / kNameBucketW, 0, nameColumns_ - 1);
    const int c1 = std::clamp(box.right() / kNameBucketW, 0, nameColumns_ - 1);
    const int r0 = std::clamp(box.top() / kNameBucketH, 0, nameRowCount_ - 1);
    const int r1 = std::clamp(box.bottom() / kNameBucketH, 0, nameRowCount_ - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (const int i : nameBuckets_[static_cast<std::size_t>(r * nameColumns_ + c)])
                if (nameRects_[static_cast<std::size_t>(i)].intersects(box))
                    return;
    const int index = static_cast<int>(nameRects_.size());
    nameRects_.push_back(box);
    nameTexts_.push_back(name); // shares the text, no copy
    nameLayoutsTaken_.push_back(layout);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            nameBuckets_[static_cast<std::size_t>(r * nameColumns_ + c)].push_back(index);
}

void MapRenderer::drawNames(Frame& f)
{
    // Over every picture, so that no later object covers a name.
    // The layouts taken with the names, unless they were forgotten since.
    const std::uint64_t generation = layoutGeneration_;
    for (std::size_t i = 0; i < nameRects_.size(); ++i)
        drawText(f, nameRects_[i].left(), nameRects_[i].top(), nameTexts_[i],
                 layoutGeneration_ == generation && f.namesGeneration == generation ? nameLayoutsTaken_[i] : nullptr);
    nameTexts_.clear();
    nameLayoutsTaken_.clear();
}

void MapRenderer::drawSprite(Frame& f, ObjectTable table, int type, int x, int y, int bw, int bh)
{
    const QImage* image = f.shown.transparency ? sprites_->sprite(table, type) : sprites_->picture(table, type);
    if (!image)
        return;
    auto& slots = scaled_.tables[static_cast<std::size_t>(table) * 2 + (f.shown.transparency ? 0 : 1)];
    // A picture exists only for a type of the table.
    if (slots.size() <= static_cast<std::size_t>(type))
        slots.resize(static_cast<std::size_t>(type) + 1);
    drawPicture(f, slots[static_cast<std::size_t>(type)], *image, x, y, bw, bh);
}

void MapRenderer::ScaledPictures::clear()
{
    for (auto& table : tables)
        for (ScaledPicture& picture : table)
            picture = {};
    generic = {};
    bytes = 0;
}

void MapRenderer::drawPicture(Frame& f, ScaledPicture& slot, const QImage& image, int x, int y, int w, int h)
{
    const QSize part(std::min(w, image.width()), std::min(h, image.height()));
    // Magnified, or at 100 % into a frame the runs cannot write: the
    // painter draws the picture itself.
    if (!f.scaledPictures && (!f.runs.bits || part.isEmpty())) {
        if (part == image.size())
            f.p.drawImage(QPoint(x, y), image);
        else
            f.p.drawImage(QPoint(x, y), image, QRect(QPoint(0, 0), part));
        f.markFrame(x, y, x + std::max(part.width(), 1), y + std::max(part.height(), 1));
        return;
    }
    if (part.isEmpty())
        return;
    if (slot.source != image.cacheKey() || slot.part != part || slot.image.isNull()) {
        const QImage source = part == image.size() ? image : image.copy(QRect(QPoint(0, 0), part));
        std::size_t bytes = 0;
        if (f.scaledPictures) {
            // The size the painter's scale gives the part, at least a pixel.
            const int sw = std::max(1, static_cast<int>(std::lround(part.width() * f.zoom)));
            const int sh = std::max(1, static_cast<int>(std::lround(part.height() * f.zoom)));
            bytes = static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh) * 4;
            if (scaled_.bytes + bytes > kScaledBytesLimit)
                scaled_.clear(); // keeps the tables' sizes, so `slot` stays
            slot.image = source.scaled(sw, sh, Qt::IgnoreAspectRatio,
                                       scaled_.smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
        } else {
            slot.image = source; // shares the picture's pixels, or its part's
            if (part != image.size())
                bytes = static_cast<std::size_t>(part.width()) * static_cast<std::size_t>(part.height()) * 4;
        }
        slot.runs.make(slot.image);
        bytes += slot.runs.bytes();
        slot.source = image.cacheKey();
        slot.part = part;
        scaled_.bytes += bytes;
    }
    // The window pixel nearest to where the scale puts the frame pixel.
    const QPoint at(static_cast<int>(std::lround(x * f.zoom)), static_cast<int>(std::lround(y * f.zoom)));
    if (f.runs.bits && slot.runs.valid()) {
        slot.runs.draw(f.runs, at.x(), at.y(), f.drawn);
        return;
    }
    f.markWindow(at.x() - 1, at.y() - 1, at.x() + slot.image.width() + 1, at.y() + slot.image.height() + 1);
    if (!f.unscaled) {
        f.p.setWorldTransform(QTransform());
        f.unscaled = true;
    }
    f.p.drawImage(at, slot.image);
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
    f.paint().setPen(f.pen(QColor::fromRgb(kStructurePen)));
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
        } else if (drawFootprint(f, c.x, c.y, w, h)) {
            // The generic block stands in the middle of the footprint.
            drawGeneric(f, GenericPicture::Building, c.x + 12 * s * (h - w), c.y + 6 * s * (h + w - 2));
            drawName(f, c.x + 24 * s, c.y - 12 * s, ObjectTable::Buildings, b.type, b.keptType);
        }
    }
}

template <class Records>
void MapRenderer::drawHotSpotted(Frame& f, const Records& records, ObjectTable table)
{
    const auto& types = objectInfo_types(*types_, table);
    const int s = f.scale;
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
            GenericPicture generic = objectInfo_genericPictureOf(table, {});
            if (table == ObjectTable::Terrain)
                generic = o.type >= 0 && o.type < static_cast<int>(terrainGeneric_.size())
                              ? terrainGeneric_[static_cast<std::size_t>(o.type)]
                              : GenericPicture::Tree;
            const int w = type ? type->width : 1, h = type ? type->height : 1;
            // Without generic pictures, the outline of the footprint.
            if (!drawGeneric(f, generic, c.x, c.y) && !drawFootprint(f, c.x, c.y, w, h))
                continue;
            if constexpr (requires { o.keptName; })
                drawName(f, c.x + 24 * s, c.y - 12 * s, table, o.type, o.keptName);
            else
                drawName(f, c.x + 24 * s, c.y - 12 * s, table, o.type, o.keptType);
        }
    }
}

const OpaqueRuns& MapRenderer::overlayDiamond(Frame& f)
{
    const int percent = static_cast<int>(std::lround(f.zoom * 100));
    if (diamond_.percent == percent && diamond_.scale == f.scale)
        return diamond_.runs;
    diamond_.percent = percent;
    diamond_.scale = f.scale;
    diamond_.runs.clear();
    // The corners of every cell's diamond lie on whole window pixels when a
    // quarter of the cell's height does (a cell's centre lies on multiples
    // of it); then one picture serves every cell. The painter draws the
    // outline in window pixels up to 100 % (a cosmetic pen, or one pixel
    // wide at 100 %), the same wherever it lies.
    const double quarter = 12 * f.scale * f.zoom;
    if (!f.runs.bits || percent > 100 || quarter != std::floor(quarter))
        return diamond_.runs;
    const int hw = static_cast<int>(quarter) * 2, hh = static_cast<int>(quarter); // half width, half height
    const int margin = 2;
    QImage picture(2 * (hw + margin) + 1, 2 * (hh + margin) + 1, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    diamond_.centreX = hw + margin;
    diamond_.centreY = hh + margin;
    {
        QPainter p(&picture);
        p.setRenderHints(f.p.renderHints());
        p.setWorldTransform(QTransform(f.zoom, 0, 0, f.zoom, diamond_.centreX, diamond_.centreY));
        p.setPen(f.overlayPen);
        p.setBrush(f.overlayBrush);
        const int s = f.scale;
        const QPoint diamond[] = {{0, -12 * s}, {-24 * s, 0}, {0, 12 * s}, {24 * s, 0}};
        p.drawPolygon(diamond, 4);
    }
    if (!diamond_.runs.make(picture) || diamond_.runs.touchesEdge())
        diamond_.runs.clear();
    return diamond_.runs;
}

void MapRenderer::drawOverlay(Frame& f)
{
    const ViewState& v = f.view;
    const int s = f.scale;
    const OverlayPack& pack = *f.map.overlayPack;
    const OverlayDataPack& data = *f.map.overlayDataPack;
    const auto& types = objectInfo_types(*types_, ObjectTable::Overlay);
    static constexpr char kHex[] = "0123456789ABCDEF";
    const OpaqueRuns& stamp = overlayDiamond(f);
    // The window pixels of the stamp's top-left corner from a cell's
    // centre, and the window rectangle a centre keeps the whole stamp in.
    const int stampX = -diamond_.centreX, stampY = -diamond_.centreY;
    const int stampRight = f.runs.width - (stamp.width() - diamond_.centreX);
    const int stampBottom = f.runs.height - (stamp.height() - diamond_.centreY);
    // The frame is at zoom 1, so the cell whose centre is the frame pixel
    // (x, y) below is the cell at (0, 0) moved by (i + j / 2, j / 2 - i),
    // and one more along v on odd rows: the same cell view_local2Global
    // gives, without its divisions.
    const Coordinate origin = view_local2Global(v, f.map, 0, 0);
    // The scaled copies of the overlay pictures; one found ready in this
    // frame serves every later cell of its value without the look-ups
    // (unless the copies were dropped since, for their size).
    auto& slots = scaled_.tables[static_cast<std::size_t>(ObjectTable::Overlay) * 2 + (f.shown.transparency ? 0 : 1)];
    if (slots.size() < types.size())
        slots.resize(types.size());
    std::array<bool, 256> ready{};
    const bool direct = f.runs.bits && f.zoom <= 1.0;
    for (int i = 0; i < v.horzTiles + 2; ++i)
        for (int j = 0; j < 2 * v.vertTiles + 2; ++j) {
            const Coordinate cell{origin.u + i + j / 2, origin.v + j / 2 - i + (j & 1)};
            // Read straight from the layer (cell (u, v) at v * 512 + u);
            // a cell outside it has no overlay.
            if (cell.u < 0 || cell.v < 0 || cell.u >= kOverlaySide || cell.v >= kOverlaySide)
                continue;
            const std::uint8_t o =
                pack.cells[static_cast<std::size_t>(cell.v) * kOverlaySide + static_cast<std::size_t>(cell.u)];
            if (o == kNoOverlay)
                continue;
            const int x = 48 * s * i - ((j & 1) ? 24 * s : 0);
            const int y = 12 * s * j;
            const int index = overlayIndex_[o];
            if (ready[o]) {
                const ScaledPicture& slot = slots[static_cast<std::size_t>(index)];
                if (slot.runs.valid()) {
                    const ObjectType& t = types[static_cast<std::size_t>(index)];
                    slot.runs.draw(f.runs, static_cast<int>(std::lround((x - t.hotX) * f.zoom)),
                                   static_cast<int>(std::lround((y - t.hotY) * f.zoom)), f.drawn);
                    continue;
                }
                ready[o] = false;
            }
            if (index >= 0 && sprites_->picture(ObjectTable::Overlay, index)) {
                const ObjectType& t = types[static_cast<std::size_t>(index)];
                drawSprite(f, ObjectTable::Overlay, index, x - t.hotX, y - t.hotY, t.bitmapWidth, t.bitmapHeight);
                ready[o] = direct && slots[static_cast<std::size_t>(index)].runs.valid() &&
                           (f.shown.transparency ? sprites_->sprite(ObjectTable::Overlay, index)
                                                 : sprites_->picture(ObjectTable::Overlay, index));
                continue;
            }
            // The centre in window pixels: whole ones wherever the stamp is valid.
            const int wx = static_cast<int>(x * f.zoom), wy = static_cast<int>(y * f.zoom);
            if (stamp.valid() && wx + stampX >= 0 && wy + stampY >= 0 && wx <= stampRight && wy <= stampBottom) {
                stamp.draw(f.runs, wx + stampX, wy + stampY, f.drawn);
            } else {
                const QPoint diamond[] = {{x, y - 12 * s}, {x - 24 * s, y}, {x, y + 12 * s}, {x + 24 * s, y}};
                f.paint().setPen(f.overlayPen);
                f.paint().setBrush(f.overlayBrush);
                f.polygon(diamond, 4);
            }
            // Its value as text from 100 % on, as names: smaller it cannot be read.
            if (f.names) {
                const std::uint8_t d = overlayDataPack_getPos(data, cell);
                overlayText_[0] = QLatin1Char(kHex[o >> 4]);
                overlayText_[1] = QLatin1Char(kHex[o & 15]);
                overlayText_[2] = QLatin1Char(kHex[d >> 4]);
                overlayText_[3] = QLatin1Char(kHex[d & 15]);
                drawText(f, x - 12 * s, y - 6 * s, overlayText_);
            }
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
        f.paint().setPen(pen);
        drawOutline(f, 1, 0, 0, 24 * s, 24 * s, x, y, [s](int cx, int cy, const auto& line) {
            const QPoint diamond[] = {{cx, cy - 12 * s}, {cx - 24 * s, cy}, {cx, cy + 12 * s}, {cx + 24 * s, cy}, {cx, cy - 12 * s}};
            line(diamond, 5);
            const QPoint flag[] = {{cx, cy}, {cx - 12 * s, cy - 24 * s}, {cx + 12 * s, cy - 24 * s}, {cx, cy}};
            line(flag, 4);
        });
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
        f.paint().setPen(pen);
        f.paint().setBrush(brush);
        f.paint().drawRect(path[0].x() - 5, path[0].y() - 5, 9, 9);
        f.markFrame(path[0].x() - 5, path[0].y() - 5, path[0].x() + 5, path[0].y() + 5);
        f.polyline(path.data(), static_cast<int>(path.size()));
    }
}

void MapRenderer::drawCelltags(Frame& f)
{
    const int s = f.scale;
    f.paint().setPen(f.pen(QColor::fromRgb(kCelltagPen)));
    for (const Celltag& t : f.map.celltags->records) {
        if (!t.active)
            continue;
        const ViewPoint c = f.centre(t.pos);
        const int x = c.x, y = c.y;
        if (!(x - 24 * s < f.width && x + 24 * s > 0 && y - 12 * s < f.height && y + 12 * s > 0))
            continue;
        drawOutline(f, 2, 0, 0, 24 * s, 12 * s, x, y, [s](int cx, int cy, const auto& line) {
            const QPoint top(cx, cy - 12 * s), left(cx - 24 * s, cy), bottom(cx, cy + 12 * s), right(cx + 24 * s, cy);
            const QPoint points[] = {top, left, bottom, right, top, bottom, left, right};
            line(points, 8);
        });
    }
}

bool MapRenderer::sameUnder(const QImage& target, const Map& map, const ViewState& zoomed, const ShownKinds& shown)
{
    Under& u = under_;
    bool same = u.known;
    const auto keep = [&same](auto& kept, const auto& now) {
        if (kept != now) {
            kept = now;
            same = false;
        }
    };
    keep(u.buildings, shown.buildings);
    keep(u.overlayShown, shown.overlay);
    keep(u.transparency, shown.transparency);
    keep(u.dotsX, target.dotsPerMeterX());
    keep(u.dotsY, target.dotsPerMeterY());
    keep(u.sprites, sprites_->generation());
    const ViewRect area = view_localSizeRect(zoomed, map);
    keep(u.areaLeft, area.left);
    keep(u.areaTop, area.top);
    keep(u.areaRight, area.right);
    keep(u.areaBottom, area.bottom);
    const auto keepCells = [&same](std::vector<std::uint8_t>& kept, const OverlayLayer& now) {
        if (kept.size() != now.size() || std::memcmp(kept.data(), now.data(), now.size()) != 0) {
            kept.assign(now.begin(), now.end());
            same = false;
        }
    };
    keepCells(u.overlay, map.overlayPack->cells);
    keepCells(u.overlayData, map.overlayDataPack->cells);
    const int pavement = objectInfo_getShortNamedBuilding(*types_, "GAPAVE");
    u.scratch.clear();
    for (const Structure& b : map.structures->records)
        if (b.active && b.type == pavement)
            u.scratch.push_back({b.pos, b.type});
    if (u.scratch != u.pavement) {
        std::swap(u.scratch, u.pavement);
        same = false;
    }
    u.known = true;
    return same;
}

void MapRenderer::draw(QImage& target, const Map& map, const ViewState& view, const ShownKinds& shown, Coordinate cursor)
{
    // The first passes' input, compared with the last frame's.
    ViewState window = view;
    window.width = target.width();
    window.height = target.height();
    const bool underWanted = shown.ground && lighting_ == LightingMode::None && target.format() == QImage::Format_RGB32;
    const bool underSame = underWanted && sameUnder(target, map, view_frameView(window), shown);
    if (!underSame)
        under_.valid = false;
    bool fromUnder = false, reused = false;
    const bool ground = shown.ground && drawGround(target, map, view, shown.previewColours,
                                                   under_.valid ? &under_.image : nullptr, fromUnder, reused);
    if (!reused)
        under_.valid = false;
    QPainter p(&target);
    checkLayoutDevice(&target);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font_);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    if (!ground)
        p.fillRect(target.rect(), Qt::white);
    // Passes that do their own zoom math in window pixels (the ground) come
    // before the zoom's scale; every pass below draws the frame at zoom 1.
    const ViewState& zoomed = applyZoom(p, target, view);
    Frame f{p, map, zoomed, shown, zoomed.width, zoomed.height, zoomed.scale};
    f.cosmetic = view_zoomPercent(view) < 100;
    // Lighting changes every pixel: then the whole ground is copied again.
    drawn_.reset(target.width(), target.height());
    if (ground && lighting_ == LightingMode::None)
        f.drawn = &drawn_;
    f.textPen = f.pen(Qt::black);
    f.overlayPen = f.pen(Qt::white);
    f.overlayBrush = QBrush(QColor::fromRgb(kOverlayBrush));
    // A painter on an image reports no direction of its own (automatic):
    // the kept texts are plain ASCII, which it lays out left to right too.
    f.keptTexts = p.layoutDirection() != Qt::RightToLeft;
    if (view_zoomPercent(view) <= 100)
        f.runs = PixelTarget::of(target);
    f.textRuns = f.runs.bits && view_zoomPercent(view) == 100;
    f.names = view_zoomPercent(view) >= 100;
    f.zoom = view_zoomPercent(view) / 100.0;
    f.scaledPictures = view_zoomPercent(view) < 100;
    f.zoomTransform = p.worldTransform();
    // Pictures scaled as the painter would scale them; made again for
    // another zoom.
    const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
    if (scaled_.percent != view_zoomPercent(view) || scaled_.smooth != smooth) {
        scaled_.clear();
        scaled_.percent = view_zoomPercent(view);
        scaled_.smooth = smooth;
    }
    // No names drawn yet in this frame.
    nameRects_.clear();
    nameTexts_.clear();
    nameLayoutsTaken_.clear();
    f.namesGeneration = layoutGeneration_;
    nameColumns_ = std::max(1, (zoomed.width + kNameBucketW - 1) / kNameBucketW);
    nameRowCount_ = std::max(1, (zoomed.height + kNameBucketH - 1) / kNameBucketH);
    nameBuckets_.resize(static_cast<std::size_t>(nameColumns_) * static_cast<std::size_t>(nameRowCount_));
    for (auto& bucket : nameBuckets_)
        bucket.clear();
    const int s = zoomed.scale;

    if (!fromUnder) {
        const ViewRect area = view_localSizeRect(zoomed, map);
        p.setPen(f.pen(QColor::fromRgb(kInfantryPen)));
        const QPoint rect[] = {{area.left, area.top},     {area.left, area.bottom}, {area.right, area.bottom},
                               {area.right, area.top},    {area.left, area.top}};
        f.polyline(rect, 5);
        if (shown.buildings)
            drawStructures(f, true);
        if (shown.overlay)
            drawOverlay(f);
        // Kept for the next repaints when the same input gave these pixels
        // the last frame too, and all they drew is known (no name taken:
        // names are drawn last).
        if (underSame && ground && reused && f.drawn && !f.untracked && nameRects_.empty()) {
            if (under_.image.size() != target.size() || under_.image.format() != target.format())
                under_.image = QImage(target.size(), target.format());
            const auto rowBytes = static_cast<std::size_t>(target.width()) * sizeof(QRgb);
            for (int y = 0; y < target.height(); ++y)
                std::memcpy(under_.image.scanLine(y), target.constScanLine(y), rowBytes);
            under_.valid = true;
            fromUnder = true;
            drawn_.reset(target.width(), target.height()); // what is drawn over it from here on
        }
    }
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
    drawNames(f);
    f.paint(); // the cursor at the zoom's scale

    const ViewPoint c = f.centre(cursor);
    p.setPen(f.pen(Qt::black));
    const QPoint diamond[] = {{c.x - 24 * s, c.y}, {c.x, c.y + 12 * s}, {c.x + 24 * s, c.y}, {c.x, c.y - 12 * s}, {c.x - 24 * s, c.y}};
    f.polyline(diamond, 5);
    p.end();
    applyLighting(target, map, view);
    // The next repaint of this view copies back only what was drawn over
    // the ground, as long as nothing else touches the image.
    drawnKept_ = f.drawn && !f.untracked;
    drawnOverUnder_ = fromUnder;
    drawnBits_ = target.constBits();
    drawnKey_ = target.cacheKey();
}

// ---- The ground and the lighting preview ------------------------------------


namespace {

// The frame pixel of a window pixel at the view's zoom (window pixels per
// frame pixel).
double zoomOf(const ViewState& view) { return view.zoom > 0 && view.zoom < 1000 ? view.zoom : 1.0; }
std::int32_t framePixel(std::int32_t window, double zoom) { return static_cast<std::int32_t>(std::floor(window / zoom)); }

bool plainTile(std::int32_t tile) { return tile == 0 || tile == 0xFFFF || tile == -1; }

} // namespace

// The frame x of every window column (floor(x / zoom), non-decreasing),
// and for each frame x from the first column's on, the first window column
// that reaches it (the width past the last).
struct Columns {
    std::vector<std::int32_t> frameX;
    std::vector<std::int32_t> firstAt;

    void prepare(int width, double zoom)
    {
        frameX.resize(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x)
            frameX[static_cast<std::size_t>(x)] = framePixel(x, zoom);
        const std::int32_t first = frameX.front(), last = frameX.back();
        firstAt.assign(static_cast<std::size_t>(last - first + 2), width);
        for (int x = width; x-- > 0;)
            firstAt[static_cast<std::size_t>(frameX[static_cast<std::size_t>(x)] - first)] = x;
        // Frame x values no column holds (zoom below 1) take the next one's.
        for (std::size_t i = firstAt.size() - 1; i-- > 0;)
            firstAt[i] = std::min(firstAt[i], firstAt[i + 1]);
    }
    // The first window column whose frame x is `x` or more.
    std::size_t reaching(std::int32_t x) const
    {
        const std::int32_t i = x - frameX.front();
        if (i <= 0)
            return 0;
        if (static_cast<std::size_t>(i) >= firstAt.size())
            return frameX.size();
        return static_cast<std::size_t>(firstAt[static_cast<std::size_t>(i)]);
    }
};

namespace {

// The tile index + 1 (0 for no cell) of the window pixels `from` to `width`
// (past the last) of a row whose frame row is `fy`. The row is walked in runs of one cell: along a frame
// row, with h = x / 2 (rounded down) and y measured from the top corner of
// the local cell (0, 0), u = (h + y) / c and v = (y - h) / c (c the cell
// height, rounded down), so u goes up by one where h + y reaches the next
// multiple of c and v down by one where y - h falls below one. A cell is
// looked up once per run and its run filled at once.
void cellRow(const TileLayer& layer, const ViewState& view, const Map& map, std::int32_t fy, const Columns& columns,
             std::int32_t* out, std::size_t from, std::size_t width)
{
    const std::int32_t c = 24 * view.scale;
    const std::int32_t yy = fy + 12 * view.scale;
    const Coordinate base = view_local2Global(view, map, 0, 0);
    std::int32_t h = view_floorDiv(columns.frameX[from], 2);
    std::int32_t u = view_floorDiv(h + yy, c), v = view_floorDiv(yy - h, c);
    std::int32_t nextU = (u + 1) * c - yy, nextV = yy - v * c + 1; // the h at which each changes
    std::size_t wx = from;
    for (;;) {
        const std::int32_t gu = u + base.u, gv = v + base.v;
        std::int32_t index = 0;
        if (gu >= 0 && gv >= 0 && gu < layer.extent && gv < layer.extent)
            index = layer.index[static_cast<std::size_t>(gv) * static_cast<std::size_t>(layer.extent) +
                                static_cast<std::size_t>(gu)] + 1;
        const std::size_t stop = std::max(wx + 1, columns.reaching(2 * std::min(nextU, nextV)));
        std::fill(out + wx, out + std::min(stop, width), index);
        if (stop >= width)
            return;
        wx = stop;
        // Past every change up to the column's h (several when zoomed out).
        h = view_floorDiv(columns.frameX[wx], 2);
        while (nextU <= h || nextV <= h) {
            if (nextU <= nextV) {
                ++u;
                nextU += c;
            } else {
                --v;
                nextV += c;
            }
        }
    }
}

} // namespace

struct MapRenderer::Ground {
    std::string text; // the pack text decoded, to tell a new pack
    std::int32_t width = 0, height = 0;
    std::optional<TileLayer> layer;
    // By tile index + 1; entry 0 is "no cell" (white, level 0).
    std::vector<QRgb> colour;
    std::vector<std::uint8_t> level;
    std::vector<std::int16_t> edgeLevel; // the level, and far below any for "no cell"
    // The tint the colours were made with: none, or the preview picture
    // (its text and size) stretched over the map.
    bool tintKnown = false, tinted = false;
    std::string previewText;
    std::int32_t previewW = 0, previewH = 0;
    Coordinate tintTopLeft;
    Columns columns; // of the last frame
    std::array<std::vector<std::int32_t>, 3> rows; // tile index + 1 under each pixel of three window rows

    // The ground of the last frame (before lighting) and what it was drawn
    // for: a frame of the same layer, size, zoom and scale takes it again,
    // copying what stays in view when only the scroll position moved.
    QImage image;
    bool imageValid = false;
    std::int32_t imageSx = 0, imageSy = 0, imageScale = 0;
    double imageZoom = 0;
    Coordinate imageTopLeft;
};

QRgb MapRenderer::groundColour(int level, std::int32_t tile)
{
    // Levels 0 to 15 from dark to light, a faintly green grey.
    const int v = 64 + std::clamp(level, 0, 15) * 11;
    int r = v - 6, g = v, b = v - 14;
    if (!plainTile(tile)) {
        // A small shift of each channel, the same for the same tile.
        std::uint32_t hsh = static_cast<std::uint32_t>(tile) * 2654435761u;
        hsh ^= hsh >> 15;
        r += static_cast<int>(hsh % 25) - 12;
        g += static_cast<int>((hsh >> 8) % 25) - 12;
        b += static_cast<int>((hsh >> 16) % 25) - 12;
    }
    return qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

QRgb MapRenderer::tintedGroundColour(int level, QRgb preview)
{
    // Level 0 a little darker than the picture, level 15 a little lighter.
    const int k = 80 + std::clamp(level, 0, 15) * 3; // percent
    const auto shade = [k](int c) { return std::min(255, c * k / 100); };
    return qRgb(shade(qRed(preview)), shade(qGreen(preview)), shade(qBlue(preview)));
}

void MapRenderer::tintGround(Ground& g, const Map& map, bool previewColours)
{
    const PreviewPack& preview = *map.previewPack;
    const std::string* body = previewPack_getPreviewPack(preview);
    // A new map's built-in preview is no picture of this map.
    const bool wanted = previewColours && body && !body->empty() && (preview.packRead || preview.made);
    const Coordinate topLeft = map_getTopLeft(map);
    if (g.tintKnown && g.tinted == wanted &&
        (!wanted || (g.previewW == preview.sizeWidth && g.previewH == preview.sizeHeight && g.tintTopLeft == topLeft &&
                     g.previewText == *body)))
        return;
    g.tintKnown = true;
    g.tinted = wanted;
    g.imageValid = false;
    g.previewText = wanted ? *body : std::string();
    g.previewW = preview.sizeWidth;
    g.previewH = preview.sizeHeight;
    g.tintTopLeft = topLeft;
    std::optional<PreviewPicture> picture;
    if (wanted)
        picture = previewPack_decode(*body, preview.sizeWidth, preview.sizeHeight);
    const bool usable = picture && picture->width > 0 && picture->height > 0 &&
                        picture->rgb.size() == static_cast<std::size_t>(picture->width) * picture->height * 3;
    // The picture covers the map's Size: the map point of a cell's centre,
    // 0 .. width * 48 by 0 .. height * 24, scaled to the picture.
    const std::int64_t mapW = std::max(1, g.width) * 48LL, mapH = std::max(1, g.height) * 24LL;
    for (std::size_t i = 0; i < g.layer->tiles.size(); ++i) {
        const IsoTile& t = g.layer->tiles[i];
        QRgb c = groundColour(t.level, t.tile);
        if (usable) {
            const Coordinate rel = coordinate_sub(t.cell, topLeft);
            const std::int64_t x = coordinate_getX(rel), y = coordinate_getY(rel);
            if (x >= 0 && y >= 0 && x < mapW && y < mapH) {
                const auto px = static_cast<std::size_t>(x * picture->width / mapW);
                const auto py = static_cast<std::size_t>(y * picture->height / mapH);
                const std::uint8_t* rgb = picture->rgb.data() + (py * static_cast<std::size_t>(picture->width) + px) * 3;
                c = tintedGroundColour(t.level, qRgb(rgb[0], rgb[1], rgb[2]));
            }
        }
        g.colour[i + 1] = c;
    }
}

MapRenderer::Ground* MapRenderer::groundOf(const Map& map)
{
    const MapPack& pack = *map.mapPack;
    if (!pack.isoMapPack5)
        return nullptr;
    const std::string& text = *pack.isoMapPack5;
    const std::int32_t w = mapPack_getSizeWidth(pack), h = mapPack_getSizeHeight(pack);
    if (!ground_)
        ground_ = std::make_shared<Ground>();
    Ground& g = *ground_;
    // A comparison of the whole text is a few microseconds; a decode is not.
    if (g.width != w || g.height != h || g.text != text) {
        g.text = text;
        g.width = w;
        g.height = h;
        g.layer = tilePack_decode(text, w, h);
        g.imageValid = false;
        g.tintKnown = false;
        g.colour.assign(1, 0xFFFFFFFF);
        g.level.assign(1, 0);
        g.edgeLevel.assign(1, -1000);
        if (g.layer)
            for (const IsoTile& t : g.layer->tiles) {
                g.colour.push_back(groundColour(t.level, t.tile));
                g.level.push_back(t.level);
                g.edgeLevel.push_back(t.level);
            }
    }
    return g.layer ? &g : nullptr;
}

namespace {

// A zoom of 2 to the power of a whole number: a shift by whole frame pixels
// is then a shift by window pixels that the flooring keeps exact.
bool powerOfTwo(double zoom)
{
    int exponent = 0;
    return std::frexp(zoom, &exponent) == 0.5;
}

} // namespace

void MapRenderer::drawGroundRows(Ground& g, const Map& map, const ViewState& view, int x0, int x1, int y0, int y1,
                                 QImage* also)
{
    if (x0 >= x1 || y0 >= y1)
        return;
    const double zoom = zoomOf(view);
    const auto from = static_cast<std::size_t>(x0), to = static_cast<std::size_t>(x1);
    // Rows above, at and below the window row; a pixel whose cell meets a
    // cell two levels apart in the row above or below is a cliff edge.
    std::int32_t* above = g.rows[0].data();
    std::int32_t* here = g.rows[1].data();
    std::int32_t* below = g.rows[2].data();
    cellRow(*g.layer, view, map, framePixel(y0 - 1, zoom), g.columns, above, from, to);
    cellRow(*g.layer, view, map, framePixel(y0, zoom), g.columns, here, from, to);
    const QRgb* colour = g.colour.data();
    const std::int16_t* level = g.edgeLevel.data();
    const QRgb cliffColour = 0xFF000000 | kCliff;
    for (int y = y0; y < y1; ++y) {
        cellRow(*g.layer, view, map, framePixel(y + 1, zoom), g.columns, below, from, to);
        auto* line = reinterpret_cast<QRgb*>(g.image.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const std::int32_t i = here[x], a = above[x], b = below[x];
            // Most pixels lie inside their cell, with the same cell above
            // and below.
            if ((a == i && b == i) || i == 0) {
                line[x] = colour[i];
                continue;
            }
            // Two levels or more apart, and a cell there at all: a
            // difference of -1, 0 or 1 (plus 1, unsigned) is at most 2,
            // and "no cell" lies far beyond any level.
            const int l = level[i], da = level[a] - l, db = level[b] - l;
            const bool cliff = (static_cast<unsigned>(da + 1) > 2u && da > -500) ||
                               (static_cast<unsigned>(db + 1) > 2u && db > -500);
            line[x] = cliff ? cliffColour : colour[i];
        }
        // Copied while the row is still at hand.
        if (also)
            std::memcpy(reinterpret_cast<QRgb*>(also->scanLine(y)) + x0, line + x0,
                        static_cast<std::size_t>(x1 - x0) * sizeof(QRgb));
        std::swap(above, here);
        std::swap(here, below);
    }
}

bool MapRenderer::drawGround(QImage& target, const Map& map, const ViewState& view, bool previewColours, const QImage* under,
                             bool& fromUnder, bool& reused)
{
    fromUnder = reused = false;
    Ground* g = groundOf(map);
    if (!g || target.format() != QImage::Format_RGB32)
        return false;
    tintGround(*g, map, previewColours);
    const int width = target.width(), height = target.height();
    const double zoom = zoomOf(view);
    const Coordinate topLeft = map_getTopLeft(map);
    const bool sameFrame = g->imageValid && g->image.width() == width && g->image.height() == height &&
                           g->imageZoom == zoom && g->imageScale == view.scale && g->imageTopLeft == topLeft;
    // The window pixels by which the picture moved since the last frame.
    std::int64_t dx = 0, dy = 0;
    bool shifted = false;
    if (sameFrame && (g->imageSx != view.sx || g->imageSy != view.sy) && powerOfTwo(zoom)) {
        const double fx = (static_cast<double>(view.sx) - g->imageSx) * 48 * view.scale * zoom;
        const double fy = (static_cast<double>(view.sy) - g->imageSy) * 24 * view.scale * zoom;
        if (fx == std::floor(fx) && fy == std::floor(fy) && std::abs(fx) < width && std::abs(fy) < height) {
            dx = static_cast<std::int64_t>(fx);
            dy = static_cast<std::int64_t>(fy);
            shifted = true;
        }
    }
    const bool reuse = sameFrame && g->imageSx == view.sx && g->imageSy == view.sy;
    const bool whole = !reuse && !shifted; // drawn into the frame as well
    reused = reuse;
    if (!reuse) {
        if (g->image.size() != target.size())
            g->image = QImage(width, height, QImage::Format_RGB32);
        g->columns.prepare(width, zoom);
        for (auto& row : g->rows)
            row.resize(static_cast<std::size_t>(width));
        if (shifted) {
            // The new pixel (x, y) is the old pixel (x + dx, y + dy): move
            // what stays in view, in an order that reads each old row before
            // it is overwritten, then draw the strips that came into view.
            const int sx = static_cast<int>(dx), sy = static_cast<int>(dy);
            const int keepW = width - std::abs(sx);
            const int firstX = std::max(0, -sx), srcX = std::max(0, sx);
            const int yBegin = std::max(0, -sy), yEnd = std::min(height, height - sy);
            auto moveRow = [&](int y) {
                auto* line = reinterpret_cast<QRgb*>(g->image.scanLine(y));
                const auto* source = reinterpret_cast<const QRgb*>(g->image.constScanLine(y + sy));
                std::memmove(line + firstX, source + srcX, static_cast<std::size_t>(keepW) * sizeof(QRgb));
            };
            if (sy > 0)
                for (int y = yBegin; y < yEnd; ++y)
                    moveRow(y);
            else
                for (int y = yEnd; y-- > yBegin;)
                    moveRow(y);
            drawGroundRows(*g, map, view, 0, width, 0, yBegin);
            drawGroundRows(*g, map, view, 0, width, yEnd, height);
            drawGroundRows(*g, map, view, 0, firstX, yBegin, yEnd);
            drawGroundRows(*g, map, view, firstX + keepW, width, yBegin, yEnd);
        } else {
            drawGroundRows(*g, map, view, 0, width, 0, height, &target);
        }
        g->imageValid = true;
        g->imageSx = view.sx;
        g->imageSy = view.sy;
        g->imageZoom = zoom;
        g->imageScale = view.scale;
        g->imageTopLeft = topLeft;
    }
    if (whole)
        return true;
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(QRgb);
    // The frame after the first passes, when it holds this very ground.
    const QImage& source = reuse && under && under->size() == target.size() ? *under : g->image;
    fromUnder = &source == under;
    // The image holds the last frame of this very ground (or of `under`):
    // only the pixels that frame drew over are copied back.
    if (reuse && drawnKept_ && drawnOverUnder_ == fromUnder && target.constBits() == drawnBits_ &&
        target.cacheKey() == drawnKey_ && drawn_.width() == width && drawn_.height() == height) {
        auto* to = reinterpret_cast<QRgb*>(target.bits());
        const auto* from = reinterpret_cast<const QRgb*>(source.constBits());
        const std::ptrdiff_t toStride = target.bytesPerLine() / 4, fromStride = source.bytesPerLine() / 4;
        drawn_.forEachRun([&](int y, int x0, int x1) {
            std::memcpy(to + y * toStride + x0, from + y * fromStride + x0, static_cast<std::size_t>(x1 - x0) * sizeof(QRgb));
        });
        return true;
    }
    // Row by row: a copy of the whole image at once would bypass the
    // cache, and every pass after this one reads the frame again.
    for (int y = 0; y < height; ++y)
        std::memcpy(target.scanLine(y), source.constScanLine(y), rowBytes);
    return true;
}

void MapRenderer::applyLighting(QImage& target, const Map& map, const ViewState& view)
{
    if (lighting_ == LightingMode::None || target.format() != QImage::Format_RGB32)
        return;
    const Lighting& light = *map.lighting;
    const bool storm = lighting_ == LightingMode::Storm;
    const double ambient = storm ? lighting_getIonAmbient(light) : lighting_getAmbient(light);
    const double step = storm ? lighting_getIonLevel(light) : lighting_getLevel(light);
    const double factor[3] = {storm ? lighting_getIonRed(light) : lighting_getRed(light),
                              storm ? lighting_getIonGreen(light) : lighting_getGreen(light),
                              storm ? lighting_getIonBlue(light) : lighting_getBlue(light)};
    // One table per height level and channel: the light is ambient plus the
    // level step for each level, times the channel's factor.
    constexpr int kLevels = 16;
    std::vector<std::uint8_t>& table = lightTable_;
    table.resize(static_cast<std::size_t>(kLevels) * 3 * 256);
    for (int l = 0; l < kLevels; ++l)
        for (int c = 0; c < 3; ++c) {
            const double m = std::max(0.0, (ambient + l * step) * factor[c]);
            for (int i = 0; i < 256; ++i)
                table[(static_cast<std::size_t>(l) * 3 + static_cast<std::size_t>(c)) * 256 + static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(std::min(255.0, std::floor(i * m + 0.5)));
        }
    const int width = target.width(), height = target.height();
    const double zoom = zoomOf(view);
    Ground* g = groundOf(map);
    if (g) {
        g->columns.prepare(width, zoom);
        g->rows[0].resize(static_cast<std::size_t>(width));
    }
    for (int y = 0; y < height; ++y) {
        if (g)
            cellRow(*g->layer, view, map, framePixel(y, zoom), g->columns, g->rows[0].data(), 0,
                    static_cast<std::size_t>(width));
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int l = 0;
            if (g) {
                const std::int32_t i = g->rows[0][static_cast<std::size_t>(x)];
                l = std::min<int>(g->level[static_cast<std::size_t>(i)], kLevels - 1);
            }
            const std::uint8_t* t = table.data() + static_cast<std::size_t>(l) * 3 * 256;
            const QRgb p = line[x];
            line[x] = 0xFF000000u | (static_cast<QRgb>(t[qRed(p)]) << 16) | (static_cast<QRgb>(t[256 + qGreen(p)]) << 8) |
                      t[512 + qBlue(p)];
        }
    }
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


} // namespace quib
