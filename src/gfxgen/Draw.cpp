/*
 * Paints isometric shapes, rocks and text labels with QPainter onto transparent images.
 * draw_canvas makes the image and draw_begin opens a painter on it, which the other drawing
 * functions then use. Footprint polygons come from draw_footprint, may be shrunk or lifted by
 * draw_inset and draw_raised, and end up in draw_shape or draw_block. The shape functions leave
 * their pen and brush set on the painter, while draw_label restores what it found.
 */
#include "gfxgen/Draw.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quib {

// Here centre is that of the topmost cell, not of the whole footprint. The corners come in the
// order top, left, bottom, right, which draw_block relies on. For w = 2, h = 1 they lie at (0,
// -12), (-48, 12), (-24, 24) and (24, 0) from centre.
QPolygonF draw_footprint(QPointF centre, double w, double h)
{
    const QPointF top = centre + QPointF(0, -12);
    QPolygonF q;
    q << top << top + QPointF(-24 * w, 12 * w) << top + QPointF(-24 * w + 24 * h, 12 * w + 12 * h)
      << top + QPointF(24 * h, 12 * h);
    return q;
}

// Scales towards the mean of the points, so f below 1 shrinks and f above 1 grows. The polygon
// must not be empty, and a repeated closing point would pull the mean towards it.
QPolygonF draw_inset(const QPolygonF& quad, double f)
{
    QPointF mid(0, 0);
    for (const QPointF& pt : quad)
        mid += pt;
    mid /= static_cast<double>(quad.size());
    QPolygonF out;
    for (const QPointF& pt : quad)
        out << mid + (pt - mid) * f;
    return out;
}

QPolygonF draw_raised(const QPolygonF& quad, double z)
{
    // Screen y grows downwards, so lifting by z subtracts it.
    QPolygonF out;
    for (const QPointF& pt : quad)
        out << pt - QPointF(0, z);
    return out;
}

void draw_shape(QPainter& p, const QPolygonF& poly, QColor fill)
{
    p.setPen(QPen(fill.darker(190), 1));
    p.setBrush(fill);
    p.drawPolygon(poly);
}

// Only the two faces that meet at the bottom corner are visible, so the back ones are not drawn.
// The top comes last, in the lightest shade; with z at 0 or less it is all that is drawn.
void draw_block(QPainter& p, const QPolygonF& quad, double z, QColor base)
{
    const QPointF t = quad[0], l = quad[1], b = quad[2], r = quad[3];
    const QPointF up(0, z);
    if (z > 0) {
        draw_shape(p, QPolygonF() << l << b << b - up << l - up, base);
        draw_shape(p, QPolygonF() << b << r << r - up << b - up, base.darker(140));
    }
    draw_shape(p, QPolygonF() << t - up << l - up << b - up << r - up, base.lighter(125));
}

void draw_rock(QPainter& p, QPointF centre, double halfU, double halfV, double z, QColor stone, DrawRandom& rnd)
{
    constexpr int n = 9;
    const double pi = 3.14159265358979323846;
    QPolygonF base, lid;
    for (int k = 0; k < n; ++k) {
        // The jitter is at most 0.2 of a step either way, so neighbouring points cannot swap
        // places and the outline does not cross itself.
        const double a = 2 * pi * (k + rnd.range(-0.2, 0.2)) / n;
        const double r = rnd.range(0.82, 1.0);
        const QPointF b = centre + draw_iso(halfU * r * std::cos(a), halfV * r * std::sin(a));
        base << b;
        // Each lid point is its base point pulled in to 55 to 75 percent of the distance from the
        // centre, then raised, which makes the sides slope inwards.
        lid << centre + (b - centre) * rnd.range(0.55, 0.75) - QPointF(0, z * rnd.range(0.8, 1.0));
    }
    struct Face { QPolygonF poly; double depth; QColor colour; };
    std::vector<Face> faces;
    for (int k = 0; k < n; ++k) {
        // Wraps from the last point to the first so that the ring of faces closes.
        const int j = (k + 1) % n;
        const QPointF mid = (base[k] + base[j]) / 2;
        const QColor c = mid.x() < centre.x() ? stone : stone.darker(135);
        faces.push_back({QPolygonF() << base[k] << base[j] << lid[j] << lid[k], mid.y(), c});
    }
    // Faces higher on the screen are further back and must be painted first, so that the front
    // ones cover them.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth < b.depth; });
    for (const Face& f : faces)
        draw_shape(p, f.poly, f.colour);
    draw_shape(p, lid, stone.lighter(118));
    // A few cracks on the front.
    p.setPen(QPen(stone.darker(170), 1));
    for (int k = 0; k < 2; ++k) {
        const int i = n / 4 + rnd.below(n / 2);
        const QPointF a = (base[i] + lid[i]) / 2;
        p.drawLine(a, a + QPointF(rnd.range(-4, 4), rnd.range(2, 5)));
    }
}

void draw_label(QPainter& p, QPointF centre, const QString& text, int pixelSize, double maxWidth,
                const QRectF& bounds)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetricsF fm(font);
    const double textW = fm.horizontalAdvance(text);
    const double textH = fm.ascent() + fm.descent();
    // Text too wide for maxWidth is narrowed: 60 pixels into 44 gives 40 / 60 = 0.67. Below 0.4 it
    // is not squeezed further, so the plate may then be wider than maxWidth.
    const double squeeze = textW + 4 > maxWidth && textW > 0 ? std::max(0.4, (maxWidth - 4) / textW) : 1.0;
    const double plateW = textW * squeeze + 4;
    const double plateH = textH + 1;
    QRectF plate(centre.x() - plateW / 2, centre.y() - plateH / 2, plateW, plateH);
    // Keep the plate inside the picture.
    if (plate.right() > bounds.right())
        plate.moveRight(bounds.right());
    // Checked after the right edge, so a plate wider than bounds lines up on the left and keeps
    // the start of the text visible.
    if (plate.left() < bounds.left())
        plate.moveLeft(bounds.left());
    if (plate.bottom() > bounds.bottom())
        plate.moveBottom(bounds.bottom());
    if (plate.top() < bounds.top())
        plate.moveTop(bounds.top());
    plate = QRectF(std::floor(plate.left()), std::floor(plate.top()), std::ceil(plate.width()),
                   std::ceil(plate.height()));

    p.save();
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(250, 248, 225));
    // A one-pixel pen makes drawRect cover one pixel more than the given width and height, hence
    // the -1.
    p.drawRect(plate.adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(QColor(10, 10, 10));
    // drawText places text by its baseline, so the ascent is added. Moving before scaling keeps
    // the 2 pixel margin from being squeezed along with the letters.
    p.translate(plate.left() + 2, plate.top() + 0.5 + fm.ascent());
    p.scale(squeeze, 1.0);
    p.drawText(QPointF(0, 0), text);
    p.restore();
}

QColor draw_ownerColor(int owner)
{
    // The low three bits combine as flags: 5 is 1 + 4, GDI and civilian. Higher bits are ignored,
    // so 9 gives the same gold as 1, and only 0 reaches the default.
    switch (owner & 7) {
    case 1: return QColor(206, 170, 58);   // GDI: gold
    case 2: return QColor(176, 44, 40);    // Nod: red
    case 3: return QColor(160, 120, 60);   // both sides: bronze
    case 4: return QColor(120, 146, 178);  // civilian: slate blue
    case 5: return QColor(150, 160, 110);  // GDI and civilian: olive
    case 6: return QColor(160, 96, 130);   // Nod and civilian: plum
    case 7: return QColor(150, 150, 150);  // everyone: grey
    default: return QColor(128, 128, 128);
    }
}

QImage draw_canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before painting.
    img.fill(Qt::transparent);
    return img;
}

// The image must outlive the painting, and the caller ends the painter. Antialiasing is off for
// shapes to give hard pixel edges, but on for text.
void draw_begin(QPainter& p, QImage& img)
{
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

// Works on UTF-16 units, and the unsigned multiplication wraps at 32 bits by design. Unlike a
// seeded hash, it gives the same value for the same string in every run.
std::uint32_t draw_hash(const QString& s)
{
    std::uint32_t h = 2166136261u;
    for (QChar c : s) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

} // namespace quib
