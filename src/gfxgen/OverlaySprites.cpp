// Pictures of overlay values: walls, resources, veins, veinholes, train
// track, tunnel entrances, boxes and rocks, each family in its own colours.
#include "gfxgen/Draw.h"
#include "gfxgen/Sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quib {

namespace {

// Turns an overlay value into a picture and its mask. sprite_overlay asks familyOf for the family
// and passes the painter to one drawing function, along with the cell centre `c` from the hot spot
// and `rise`, the room above the cell; sprite_finish then splits the canvas. The random source is
// seeded from the value, so a value keeps its shapes from run to run. Some functions index tables
// by the value minus the family's first value, so the ranges in familyOf, those tables and the
// switch arguments must change together.
enum class Family {
    SandbagWall, ConcreteWall, NodWall, Crystals, Track, Entrance, Box,
    GreenResource, Veins, BlueResource, BlueResource2, Veinhole, DesertRock,
    Rock, VeinholeDummy, Unknown
};

// The ranges do not overlap, so the order of the tests does not matter; values in the gaps (1, 3
// to 25, 51 to 54 and so on) end as Unknown. Two ranges also bound array indexes: 39 to 50 gives 0
// to 11 in track, 55 to 58 gives 0 to 3 in entrance.
Family familyOf(int v)
{
    if (v == 0) return Family::SandbagWall;
    if (v == 2) return Family::ConcreteWall;
    if (v == 26) return Family::NodWall;
    if (v >= 27 && v <= 38) return Family::Crystals;
    if (v >= 39 && v <= 50) return Family::Track;
    if (v >= 55 && v <= 58) return Family::Entrance;
    if (v >= 61 && v <= 73) return Family::Box;
    if (v >= 102 && v <= 121) return Family::GreenResource;
    if (v == 126) return Family::Veins;
    if (v >= 127 && v <= 146) return Family::BlueResource;
    if (v >= 147 && v <= 166) return Family::BlueResource2;
    if (v == 167) return Family::Veinhole;
    if (v >= 168 && v <= 172) return Family::DesertRock;
    if (v >= 173 && v <= 177) return Family::Rock;
    if (v == 178) return Family::VeinholeDummy;
    return Family::Unknown;
}

// The rectangle that labels must stay inside. It is read from the device being painted, so the
// painter has to be active.
QRectF area(QPainter& p) { return QRectF(0, 0, p.device()->width(), p.device()->height()); }

// Screen steps from a cell centre to the centres of its neighbours, named by
// where they lie on screen.
const QPointF kUp = draw_iso(-1, -1), kUpLeft = draw_iso(-1, 0), kLeft = draw_iso(-1, 1),
              kUpRight = draw_iso(0, -1), kDownLeft = draw_iso(0, 1), kRight = draw_iso(1, -1),
              kDownRight = draw_iso(1, 0), kDown = draw_iso(1, 1);

void crystals(QPainter& p, QPointF c, double rise, int count, QColor colour, DrawRandom& rnd)
{
    // A patch of darker ground so that neighbouring cells join up.
    const QPolygonF ground = draw_footprint(c, 1, 1);
    // No outline here: a pen would draw a visible seam between adjoining resource cells.
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(260));
    p.drawPolygon(ground);
    struct Shard { QPointF at; double h; };
    std::vector<Shard> shards;
    // A cell spans -0.5 to 0.5 along both axes, so offsets within 0.38 keep the foot of a shard
    // inside it. With `rise` 0 the heights run from 5 to just under 8 pixels.
    for (int i = 0; i < count; ++i)
        shards.push_back({c + draw_iso(rnd.range(-0.38, 0.38), rnd.range(-0.38, 0.38)),
                          rnd.range(5, std::max(6.0, rise + 8))});
    // Shards lower on screen are nearer and must cover those behind. The sort is stable because
    // the loop below draws more random numbers in this order, so ties must not reorder.
    std::stable_sort(shards.begin(), shards.end(), [](const Shard& a, const Shard& b) { return a.at.y() < b.at.y(); });
    for (const Shard& s : shards) {
        const QPointF tip = s.at - QPointF(rnd.range(-1, 1), s.h);
        p.setPen(QPen(colour.darker(200), 1));
        // The two triangles share the tip and the front point of the foot; the lighter left one
        // and the plain right one read as two lit faces.
        p.setBrush(colour.lighter(125));
        p.drawPolygon(QPolygonF() << s.at + QPointF(-3, 0) << tip << s.at + QPointF(0, 1.5));
        p.setBrush(colour);
        p.drawPolygon(QPolygonF() << s.at + QPointF(0, 1.5) << tip << s.at + QPointF(3, 0));
    }
}

// Rail track from the centre towards each connected neighbour, ending on the
// cell's edge.
void track(QPainter& p, QPointF c, int value)
{
    static const struct { QPointF a, b; } pieces[12] = {
        {kUp, kDown}, {kLeft, kRight}, {kUpRight, kDownLeft}, {kUpLeft, kDownRight},
        {kUpRight, kDown}, {kUpLeft, kDown}, {kUp, kDownRight}, {kUp, kDownLeft},
        {kLeft, kUpRight}, {kLeft, kDownRight}, {kUpLeft, kRight}, {kDownLeft, kRight},
    };
    // Needs a value from 39 to 50; familyOf ensures that for the call in sprite_overlay.
    const auto& piece = pieces[value - 39];
    // Both halves get their ballast first, then the sleepers, then the rails. Finishing one half
    // at a time would let the second half's wide ballast cover the first half's rails at the
    // centre.
    for (int pass = 0; pass < 3; ++pass) {
        for (QPointF dir : {piece.a, piece.b}) {
            const QPointF end = c + dir * 0.5;
            // `len` is half the distance to the neighbour, so 0.5 / len scales `dir` to a unit
            // vector. For kUpLeft, (-24, -12), `len` is about 13.4 and `e` about (-0.89, -0.45);
            // `n` is `e` turned by a right angle.
            const double len = std::hypot(dir.x(), dir.y()) * 0.5;
            const QPointF e = dir * (0.5 / len);
            const QPointF n(-e.y(), e.x());
            if (pass == 0) {
                p.setPen(QPen(QColor(132, 116, 98), 9, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(c, end);
            } else if (pass == 1) {
                p.setPen(QPen(QColor(86, 58, 36), 2, Qt::SolidLine, Qt::FlatCap));
                // Sleepers sit 4 pixels apart, at 1, 5, 9 and 13 for a half of 13.4 pixels, and
                // reach 4 pixels to either side, past the rails at 2.5.
                for (double s = 1; s < len; s += 4)
                    p.drawLine(c + e * s + n * 4, c + e * s - n * 4);
            } else {
                p.setPen(QPen(QColor(206, 206, 216), 1));
                p.drawLine(c + n * 2.5, end + n * 2.5);
                p.drawLine(c - n * 2.5, end - n * 2.5);
            }
        }
    }
}

void wall(QPainter& p, QPointF c, double rise, QColor colour, bool bags)
{
    const QPolygonF base = draw_inset(draw_footprint(c, 1, 1), 0.84);
    // The inset lowers the top corner by 12 * 0.16, about 2 pixels. Adding 2 to `rise` makes up
    // for it, so the lid reaches the top row of the picture.
    const double z = std::max(6.0, rise + 2);
    draw_block(p, base, z, colour);
    p.setPen(QPen(colour.darker(150), 1));
    // Rows are divided by rows - 1 lines: bags get lines at one and two thirds of the height,
    // other walls a single line halfway up.
    const int rows = bags ? 3 : 2;
    for (int i = 1; i < rows; ++i) {
        const double t = z * i / rows;
        p.drawLine(base[1] - QPointF(0, t), base[2] - QPointF(0, t));
        p.drawLine(base[2] - QPointF(0, t), base[3] - QPointF(0, t));
    }
}

void entrance(QPainter& p, QPointF c, double rise, int value)
{
    const QPolygonF base = draw_inset(draw_footprint(c, 1, 1), 0.85);
    const double z = std::max(6.0, rise * 0.8);
    const QColor earth(118, 104, 88);
    draw_block(p, base, z, earth);
    const QPolygonF lid = draw_raised(base, z);
    const QPointF mid = (lid[0] + lid[2]) / 2;
    // 55 NW, 56 NE, 57 SE, 58 SW: the opening faces that way.
    static const char* names[4] = {"NW", "NE", "SE", "SW"};
    const QPointF dirs[4] = {kUpLeft, kUpRight, kDownRight, kDownLeft};
    // The opening moves from the middle of the lid towards the neighbour it faces, about 5 pixels
    // across and 3 down or up. The label below uses the negated offset to stay clear of it.
    const QPointF d = dirs[value - 55] * 0.22;
    p.setPen(QPen(QColor(200, 40, 30), 1));
    p.setBrush(QColor(16, 12, 10));
    p.drawEllipse(mid + d, 7, 4);
    if (value == 57 || value == 58) {
        // Facing the viewer: the tunnel mouth shows in the front face.
        const QPointF a = value == 58 ? base[1] : base[2];
        const QPointF b = value == 58 ? base[2] : base[3];
        // The bottom edge of the chosen front face runs from `a` to `b`, and `m` is its middle. Qt
        // counts angles in sixteenths of a degree, so 180 * 16 draws the upper half of the
        // ellipse: an arch with its flat side down.
        const QPointF m = (a + b) / 2;
        p.drawChord(QRectF(m.x() - 7, m.y() - z * 0.8, 14, z * 1.4), 0, 180 * 16);
    }
    draw_label(p, mid - d * 1.2, QString::fromLatin1(names[value - 55]), 7, 20,
               area(p));
}

void box(QPainter& p, QPointF c, double rise, int number)
{
    const QPolygonF base = draw_inset(draw_footprint(c, 1, 1), 0.55);
    const double z = std::clamp(rise, 6.0, 14.0);
    const QColor wood(178, 124, 62);
    draw_block(p, base, z, wood);
    p.setPen(QPen(wood.darker(170), 1));
    // Two diagonals on each visible face make the crossed boards of a crate.
    p.drawLine(base[1], base[2] - QPointF(0, z));
    p.drawLine(base[2], base[1] - QPointF(0, z));
    p.drawLine(base[2], base[3] - QPointF(0, z));
    p.drawLine(base[3], base[2] - QPointF(0, z));
    const QPolygonF lid = draw_raised(base, z);
    draw_label(p, (lid[0] + lid[2]) / 2, QString::number(number), 7, 20, area(p));
}

void rock(QPainter& p, QPointF c, double rise, int size, QColor stone, const QString& label, DrawRandom& rnd)
{
    // Sizes 1 to 5 give half-axes of 0.22 to 0.46 cells, so even the largest rock stays within its
    // own cell.
    const double r = 0.16 + 0.06 * size;
    draw_rock(p, c, r, r, std::max(3.0, rise + 2), stone, rnd);
    draw_label(p, c - QPointF(0, rise * 0.5), label, 6, 20, area(p));
}

void veins(QPainter& p, QPointF c, QColor ground, DrawRandom& rnd)
{
    const QPolygonF cell = draw_footprint(c, 1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawPolygon(cell);
    // Veins run to the middle of every edge so that neighbours join.
    p.setPen(QPen(QColor(176, 62, 72), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the ring, pairing the last corner with the first. Only the bend is
        // random; the centre and edge points are fixed, which is what lets veins meet those of the
        // next cell.
        const QPointF edge = (cell[i] + cell[(i + 1) % 4]) / 2;
        const QPointF bend = (c + edge) / 2 + QPointF(rnd.range(-3, 3), rnd.range(-2, 2));
        p.drawLine(c, bend);
        p.drawLine(bend, edge);
    }
    p.setPen(QPen(QColor(220, 110, 110), 1));
    p.drawEllipse(c, 3, 1.5);
}

void veinhole(QPainter& p, QPointF c, double rise)
{
    const QColor flesh(122, 52, 72);
    const double top = std::max(4.0, rise);
    p.setPen(QPen(flesh.darker(180), 1));
    p.setBrush(flesh);
    QPolygonF mound = draw_inset(draw_footprint(c, 1, 1), 0.95);
    // Lifts the top corner fully and the two side corners by 30 percent while the bottom one stays
    // put, which turns the flat diamond into a mound. The indexes rely on the corner order top,
    // left, bottom, right.
    mound[0] -= QPointF(0, top);
    mound[1] -= QPointF(0, top * 0.3);
    mound[3] -= QPointF(0, top * 0.3);
    p.drawPolygon(mound);
    p.setBrush(flesh.lighter(130));
    p.drawEllipse(c - QPointF(0, top * 0.45), 12, 6);
    p.setPen(QPen(QColor(220, 60, 50), 1));
    p.setBrush(QColor(10, 4, 6));
    p.drawEllipse(c - QPointF(0, top * 0.45), 7, 3.5);
}

void unknownTile(QPainter& p, QPointF c, int value)
{
    // Steps of 47 degrees give neighbouring values clearly different hues: 3 becomes 141 and 4
    // becomes 188. The label shows the low byte in hex.
    const QColor hue = QColor::fromHsv((value * 47) % 360, 120, 200);
    draw_shape(p, draw_inset(draw_footprint(c, 1, 1), 0.9), hue);
    draw_label(p, c, QString::asprintf("%.2X", value & 0xFF), 7, 30, area(p));
}

} // namespace

Sprite sprite_overlay(int value, int bw, int bh, int hx, int hy)
{
    // A type without a bitmap size yields null images, which Writer::save skips.
    if (bw <= 0 || bh <= 0)
        return {};
    QImage art = draw_canvas(bw, bh);
    QPainter p;
    draw_begin(p, art);
    const QPointF c(hx, hy);
    // The cell's top corner is 12 pixels above its centre, so this is the space left over it: a
    // hot spot at y 36 leaves 24, and one at 12 or less leaves 0.
    const double rise = std::max(0, hy - 12);
    DrawRandom rnd(static_cast<std::uint32_t>(value) * 7919u + 17u);

    switch (familyOf(value)) {
    case Family::SandbagWall: wall(p, c, rise, QColor(200, 176, 124), true); break;
    case Family::ConcreteWall: wall(p, c, rise, QColor(178, 180, 182), false); break;
    case Family::NodWall: wall(p, c, rise, QColor(124, 40, 44), false); break;
    // The shard count grows with the value: 2 to 13 here, and 2 to 11 in the three resource
    // families, where two successive values share a count.
    case Family::Crystals: crystals(p, c, rise, 2 + (value - 27), QColor(214, 196, 48), rnd); break;
    case Family::Track: track(p, c, value); break;
    case Family::Entrance: entrance(p, c, rise, value); break;
    case Family::Box: box(p, c, rise, value - 60); break;
    case Family::GreenResource: crystals(p, c, rise, 2 + (value - 102) / 2, QColor(70, 196, 72), rnd); break;
    case Family::Veins: veins(p, c, QColor(88, 44, 48), rnd); break;
    case Family::BlueResource: crystals(p, c, rise, 2 + (value - 127) / 2, QColor(70, 124, 232), rnd); break;
    case Family::BlueResource2: crystals(p, c, rise, 2 + (value - 147) / 2, QColor(120, 96, 226), rnd); break;
    case Family::Veinhole: veinhole(p, c, rise); break;
    case Family::DesertRock:
        rock(p, c, rise, value - 167, QColor(206, 174, 122), QStringLiteral("D%1").arg(value - 167), rnd);
        break;
    case Family::Rock:
        rock(p, c, rise, value - 172, QColor(136, 134, 130), QStringLiteral("R%1").arg(value - 172), rnd);
        break;
    case Family::VeinholeDummy: veins(p, c, QColor(112, 56, 70), rnd); break;
    case Family::Unknown: unknownTile(p, c, value); break;
    }
    // The painter must let go of the canvas before sprite_finish copies and converts it.
    p.end();
    return sprite_finish(art);
}

} // namespace quib
