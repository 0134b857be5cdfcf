#pragma once
// Drawing helpers shared by the generator's pictures: isometric geometry on
// the 48 x 24 cell diamond, shaded blocks, name plates and a small
// deterministic random source for variations.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <cstdint>

namespace quib {

// Screen offset of a step of `du` cells along u and `dv` cells along v.
inline QPointF draw_iso(double du, double dv) { return QPointF((du - dv) * 24.0, (du + dv) * 12.0); }

// The footprint of w x h cells (w along v, h along u) whose top cell has its
// centre at `centre`: top, left, bottom, right corners.
QPolygonF draw_footprint(QPointF centre, double w, double h);

// A footprint shrunk towards its middle by `f` (1 keeps it).
QPolygonF draw_inset(const QPolygonF& quad, double f);

// Shifts every point up by `z` pixels.
QPolygonF draw_raised(const QPolygonF& quad, double z);

// A block standing on `quad` (top, left, bottom, right), `z` pixels high:
// the two visible side faces and the lid, shaded from `base`.
void draw_block(QPainter& p, const QPolygonF& quad, double z, QColor base);

class DrawRandom;

// A lumpy rock standing on the ellipse of half-axes `halfU` and `halfV` cells
// around `centre`, about `z` pixels high: tapering side faces, back to
// front, and a lighter top.
void draw_rock(QPainter& p, QPointF centre, double halfU, double halfV, double z, QColor stone, DrawRandom& rnd);

// A filled polygon with a darker outline.
void draw_shape(QPainter& p, const QPolygonF& poly, QColor fill);

// Writes `text` on a small light plate centred at `centre`, squeezed
// horizontally to at most `maxWidth` pixels and kept inside `bounds`.
void draw_label(QPainter& p, QPointF centre, const QString& text, int pixelSize, double maxWidth,
                const QRectF& bounds);

// The colour of a palette owner (bits 1 GDI, 2 Nod, 4 Civilian).
QColor draw_ownerColor(int owner);

// A transparent ARGB canvas and a painter set up for crisp shapes.
QImage draw_canvas(int w, int h);
void draw_begin(QPainter& p, QImage& img);

// Stable hash of a text (FNV-1a), the seed of a drawing's variations.
std::uint32_t draw_hash(const QString& s);

// A small linear congruential generator; the same seed gives the same picture.
class DrawRandom {
public:
    explicit DrawRandom(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    std::uint32_t next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // 0 <= result < n
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<std::uint32_t>(n)) : 0; }
    // lo <= result < hi
    double range(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() % 10000u) / 10000.0; }

private:
    std::uint32_t state_;
};

} // namespace quib
