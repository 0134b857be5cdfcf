// Pictures of buildings, vehicles, infantry, aircraft and terrain objects.
#include "gfxgen/Draw.h"
#include "gfxgen/Sprites.h"

#include <QFont>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace quib {

namespace {

// Draws buildings, vehicles, infantry, aircraft and terrain objects from an ObjectLook, choosing
// shapes by size, owner and words in the name. sprite_object runs the drawing function of the
// look's kind twice, with and without the name plate, and sprite_generic runs it once on a made-up
// look. Both finish through sprite_finish, which splits the canvas into picture and mask. Parts
// are painted back to front and bottom to top, so the order of calls within a function decides
// what stays visible. Random variation occurs in terrain alone and is seeded from the short name.
bool nameHas(const QString& name, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (name.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

// Windows along the face from `a` to `b` (its bottom edge), `t` of the
// face's height `z` above the edge.
void faceWindows(QPainter& p, QPointF a, QPointF b, double z, double t, QColor glass)
{
    const QPointF edge = b - a;
    const double len = std::hypot(edge.x(), edge.y());
    // Small faces stay blank. Returning here also keeps a zero length out of the division below.
    if (len < 14 || z < 12)
        return;
    const QPointF e = edge / len;
    const QPointF lift(0, z * t);
    // Windows are a quarter of the face high, at most 5 pixels: 3 on a face of 12.
    const double wh = std::min(5.0, z * 0.25);
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    // Windows are 5 pixels wide with gaps of 5, and at least 4 pixels stay free at the far end. A
    // face 43 pixels long gets three, at 6, 16 and 26.
    for (double s = 6; s + 5 <= len - 4; s += 10) {
        const QPointF at = a + e * s - lift;
        p.drawPolygon(QPolygonF() << at << at + e * 5 << at + e * 5 - QPointF(0, wh) << at - QPointF(0, wh));
    }
}

// Everything is derived from the footprint and the bitmap height; the hot spot is not used. The
// room above the footprint picks flat paving, a tower, two storeys, or a block with or without a
// dome. The building branches must leave `lid` at the roof, because the sockets and the label are
// placed on it, while the door uses `body` and `z`.
void buildingArt(QPainter& p, const ObjectLook& s, QImage& art, bool label)
{
    // A size of zero counts as one cell, which keeps the footprint and the face lengths above
    // zero.
    const int w = std::max(1, s.width), h = std::max(1, s.height);
    const double bh = s.bitmapHeight;
    // The footprint's bottom corner is on the picture's bottom row and its
    // left corner on the picture's left column.
    const QPointF centre(24.0 * w, bh + 12 - 12.0 * (w + h));
    const QPolygonF quad = draw_footprint(centre, w, h);
    // This equals the bitmap height less 12 * (w + h). A 2 x 2 building in a bitmap 80 high has
    // its top corner at 32, so it can rise 32 pixels.
    const double rise = std::max(0.0, quad[0].y());
    const QRectF bounds = art.rect();
    const QColor concrete(150, 148, 140);
    const QColor base = draw_ownerColor(s.owner);

    draw_shape(p, quad, concrete);
    if (rise < 6) {
        // Flat: paving slabs, one per cell.
        p.setPen(QPen(concrete.darker(135), 1));
        for (int i = 1; i < w; ++i)
            p.drawLine(quad[0] + draw_iso(0, i), quad[3] + draw_iso(0, i));
        for (int j = 1; j < h; ++j)
            p.drawLine(quad[0] + draw_iso(j, 0), quad[1] + draw_iso(j, 0));
        draw_shape(p, draw_inset(quad, 0.55), concrete.lighter(112));
        const QPointF mid = (quad[0] + quad[2]) / 2;
        if (label) {
            // Plain small lettering: pavement is laid in fields, where plates
            // on every slab would hide the map.
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(7);
            p.setFont(font);
            p.setPen(concrete.darker(220));
            p.drawText(QRectF(quad[1].x(), mid.y() - 5, quad[3].x() - quad[1].x(), 10), Qt::AlignCenter,
                       s.shortName);
        }
        // Paving ends here: it has no body to carry a door, sockets or a plate.
        return;
    }

    // The hash ties the style to the short name, so a type keeps its look while similar buildings
    // differ. A tower ignores the style, and style 1 with a rise of 20 or less falls back to the
    // plain block.
    const std::uint32_t style = draw_hash(s.shortName) % 3;
    const bool tower = w == 1 && h == 1 && rise > 40;
    const QPolygonF body = draw_inset(quad, tower ? 0.6 : 0.8);
    double z = rise;
    QPolygonF lid = draw_raised(body, z);

    if (tower) {
        draw_block(p, body, z * 0.85, base);
        // Scaling by 1.35 makes the cap overhang the shaft: 0.6 * 1.35 is 0.81 of the footprint.
        // Shaft and cap together take 0.97 of the rise.
        const QPolygonF cap = draw_inset(draw_raised(body, z * 0.85), 1.35);
        draw_block(p, cap, z * 0.12, base.darker(115));
        lid = draw_raised(cap, z * 0.12);
    } else if (style == 1 && rise > 20) {
        // Two storeys: the upper one smaller and set back.
        const double z1 = std::round(rise * 0.55);
        // With a rise of 40 the lower storey is 22 high and the upper one 18, so the roof still
        // ends at the full rise. The upper block stands on the lower lid and must be drawn after
        // it.
        draw_block(p, body, z1, base);
        // Left faces get darker glass than right ones. The points run from the left corner to the
        // bottom one, then from the bottom to the right one, along the lower edges of the two
        // visible faces.
        faceWindows(p, body[1], body[2], z1, 0.45, QColor(48, 58, 80));
        faceWindows(p, body[2], body[3], z1, 0.45, QColor(70, 82, 104));
        const QPolygonF upper = draw_raised(draw_inset(body, 0.6), z1);
        draw_block(p, upper, rise - z1, base.lighter(108));
        faceWindows(p, upper[1], upper[2], rise - z1, 0.5, QColor(48, 58, 80));
        faceWindows(p, upper[2], upper[3], rise - z1, 0.5, QColor(70, 82, 104));
        lid = draw_raised(upper, rise - z1);
    } else {
        // The dome needs a quarter of the height: a rise of 40 leaves a block of 30.
        if (style == 2)
            z = std::round(rise * 0.75);
        draw_block(p, body, z, base);
        faceWindows(p, body[1], body[2], z, 0.35, QColor(48, 58, 80));
        faceWindows(p, body[2], body[3], z, 0.35, QColor(70, 82, 104));
        if (z > 30) {
            faceWindows(p, body[1], body[2], z, 0.7, QColor(48, 58, 80));
            faceWindows(p, body[2], body[3], z, 0.7, QColor(70, 82, 104));
        }
        lid = draw_raised(body, z);
        if (style == 2) {
            // A dome on the roof.
            const QPointF mid = (lid[0] + lid[2]) / 2;
            const double rx = (lid[3].x() - lid[1].x()) * 0.28;
            // The dome may use the height kept free plus 4 pixels, but on a narrow roof its width
            // limits it.
            const double ry = std::min(rise - z + 4, rx * 0.9);
            QPainterPath dome;
            dome.moveTo(mid + QPointF(-rx, 0));
            // A cubic curve reaches three quarters of the way to its control points, so 1.3 * ry
            // puts the top at about 0.98 * ry.
            dome.cubicTo(mid + QPointF(-rx, -ry * 1.3), mid + QPointF(rx, -ry * 1.3), mid + QPointF(rx, 0));
            dome.closeSubpath();
            p.setPen(QPen(base.darker(190), 1));
            p.setBrush(QColor(200, 206, 214));
            p.drawPath(dome);
        }
    }

    // A door in the middle of the left face.
    {
        const QPointF a = body[1], b = body[2];
        const QPointF e = (b - a) / std::hypot((b - a).x(), (b - a).y());
        // Stepping back 4 pixels centres the door, which is 8 wide. It leans with the wall because
        // its width follows the edge `e`.
        const QPointF at = (a + b) / 2 - e * 4;
        const double dh = std::min(10.0, z * 0.35);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(58, 42, 30));
        p.drawPolygon(QPolygonF() << at << at + e * 8 << at + e * 8 - QPointF(0, dh) << at - QPointF(0, dh));
    }

    // One socket per upgrade slot along the roof.
    const QPointF lidMid = (lid[0] + lid[2]) / 2;
    for (int i = 0; i < s.upgradeSlots && i < 8; ++i) {
        // Splits the line from the left to the right roof corner evenly: three slots sit at 0.25,
        // 0.5 and 0.75. At most 8 are drawn, but the spacing still uses the full count.
        const double f = (i + 1.0) / (s.upgradeSlots + 1.0);
        const QPointF at = lid[1] + (lid[3] - lid[1]) * f + QPointF(0, -3);
        p.setPen(QPen(QColor(30, 30, 30), 1));
        p.setBrush(QColor(90, 96, 104));
        p.drawEllipse(at, 3.5, 2.0);
    }

    const double lidW = lid[3].x() - lid[1].x();
    // Moves the plate down when there are sockets, so that it does not cover them.
    const QPointF labelAt = s.upgradeSlots > 0 ? lidMid + QPointF(0, 5) : lidMid;
    if (label)
        draw_label(p, labelAt, s.shortName, w + h >= 4 ? 9 : 8, std::max(lidW * 0.9, 30.0), bounds);
}

void vehicleArt(QPainter& p, const ObjectLook& s, QImage& art, bool label)
{
    const QPointF hot(s.hotX, s.hotY);
    // Scale of the whole vehicle: a bitmap 48 wide gives 1, and the limits keep very small or
    // large bitmaps drawable.
    const double k = std::clamp(s.bitmapWidth / 48.0, 0.5, 3.0);
    const double a = 0.42 * k, b = 0.26 * k;  // half length along u, half width along v
    // Returns the corners as top, left, bottom, right, the order draw_block expects. Larger u is
    // further down and right, which is where the vehicle's front points.
    auto quadAt = [&](double u0, double u1, double v0, double v1) {
        return QPolygonF() << hot + draw_iso(u0, v0) << hot + draw_iso(u0, v1) << hot + draw_iso(u1, v1)
                           << hot + draw_iso(u1, v0);
    };
    const QColor base = draw_ownerColor(s.owner);
    const QColor dark(56, 56, 56);
    // Any one of these words within the name, in either case, selects the truck shape; other names
    // get tracks and a turret.
    const bool wheeled = nameHas(s.name, {"truck", "bus", "hauler", "engine", "buggy", "base", "bike", "pickup",
                                          "carrier", "rover", "van", "jeep"});

    // Shadow on the ground.
    p.setPen(Qt::NoPen);
    // Solid grey rather than translucent, because sprite_finish turns each pixel either fully
    // opaque or fully clear.
    p.setBrush(QColor(72, 72, 72));
    p.drawPolygon(draw_inset(quadAt(-a, a, -b, b), 1.12));

    double topY;
    if (wheeled) {
        const QPolygonF chassis = draw_raised(quadAt(-a, a, -b, b), 2);
        draw_block(p, chassis, 3 * k, dark);
        // Cargo and cab both stand on the chassis, at 2 + 3 * k. The cargo is further back along
        // u, so it is drawn before the cab. At scale 1 it spans heights 5 to 13 and the cab 5 to
        // 11.
        const QPolygonF cargo = draw_raised(quadAt(-a, a * 0.25, -b * 0.95, b * 0.95), 2 + 3 * k);
        draw_block(p, cargo, 8 * k, base);
        const QPolygonF cab = draw_raised(quadAt(a * 0.4, a * 0.98, -b * 0.9, b * 0.9), 2 + 3 * k);
        draw_block(p, cab, 6 * k, base.lighter(115));
        // Windscreen on the cab's front.
        const QPolygonF lidCab = draw_raised(cab, 6 * k);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 80, 110));
        // Corners 2 and 3 bound the face at the larger u, the cab's front. The glass starts 2 * k
        // above its lower edge and stops a pixel below the roof.
        p.drawPolygon(QPolygonF() << cab[2] - QPointF(0, 2 * k) << cab[3] - QPointF(0, 2 * k)
                                  << lidCab[3] + QPointF(0, 1) << lidCab[2] + QPointF(0, 1));
        topY = draw_raised(cargo, 8 * k)[0].y();
    } else {
        const QPolygonF tracks = quadAt(-a, a, -b, b);
        // The layers stack without gaps: tracks up to 4 * k, hull up to 9 * k, turret up to 13 *
        // k.
        draw_block(p, tracks, 4 * k, dark);
        const QPolygonF hull = draw_raised(draw_inset(tracks, 0.88), 4 * k);
        draw_block(p, hull, 5 * k, base);
        const QPolygonF turretBase = draw_raised(draw_inset(tracks, 0.45), 9 * k);
        // Barrel pointing down the u axis (down and right on screen).
        const QPointF pivot = (turretBase[0] + turretBase[2]) / 2 - QPointF(0, 2 * k);
        p.setPen(QPen(QColor(30, 30, 30), std::max(1.0, 2 * k), Qt::SolidLine, Qt::FlatCap));
        // Drawn before the turret, so that the turret covers the inner end of the barrel.
        p.drawLine(pivot, pivot + draw_iso(0.55 * k, 0));
        draw_block(p, turretBase, 4 * k, base.darker(110));
        topY = draw_raised(turretBase, 4 * k)[0].y();
    }
    // `topY` is the highest point of the shape drawn above, so the plate floats just over it.
    if (label)
        draw_label(p, QPointF(hot.x(), topY - 6), s.shortName, 7, s.bitmapWidth - 2, art.rect());
}

void infantryArt(QPainter& p, const ObjectLook& s, QImage& art, bool label)
{
    const double x = s.hotX, y = s.hotY;
    // Body parts are measured upwards from the feet at the hot spot. At hotY 33 the scale is 1 and
    // the helmet ends 25 pixels up, at y 8, leaving the top rows for the plate centred at y 5.
    const double k = std::clamp(s.hotY / 33.0, 0.5, 3.0);
    const QColor base = draw_ownerColor(s.owner);
    const QColor dark = base.darker(170);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(72, 72, 72));
    p.drawEllipse(QPointF(x, y - 1), 6 * k, 2.5 * k);
    // Legs, body, arms, head.
    p.setPen(QPen(dark, std::max(1.0, 2 * k), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x - 2 * k, y - 9 * k), QPointF(x - 3 * k, y - 1));
    p.drawLine(QPointF(x + 2 * k, y - 9 * k), QPointF(x + 3 * k, y - 1));
    p.setPen(QPen(base.darker(200), 1));
    p.setBrush(base);
    p.drawRect(QRectF(x - 4 * k, y - 18 * k, 8 * k, 9.5 * k));
    p.setPen(QPen(dark, std::max(1.0, 1.5 * k), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x - 4 * k, y - 17 * k), QPointF(x - 6 * k, y - 11 * k));
    p.drawLine(QPointF(x + 4 * k, y - 17 * k), QPointF(x + 6 * k, y - 13 * k));
    p.setPen(QPen(QColor(120, 80, 60), 1));
    p.setBrush(QColor(232, 192, 152));
    p.drawEllipse(QPointF(x, y - 21 * k), 3 * k, 3 * k);
    // Helmet or cap.
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    // The upper half of this ellipse lies over the top of the head, so it must follow the face.
    p.drawChord(QRectF(x - 3.5 * k, y - 25 * k, 7 * k, 6 * k), 0, 180 * 16);
    // Tests the GDI and Nod bits: owner 4, purely civilian, goes unarmed, while 5 carries a
    // weapon.
    if ((s.owner & 3) != 0) {
        // Soldiers carry a weapon.
        p.setPen(QPen(QColor(30, 30, 30), std::max(1.0, 2 * k), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x + 2 * k, y - 12 * k), QPointF(x + 10 * k, y - 18 * k));
    }
    if (label)
        draw_label(p, QPointF(x, 5), s.shortName, 7, s.bitmapWidth, art.rect());
}

void aircraftArt(QPainter& p, const ObjectLook& s, QImage& art, bool label)
{
    const QPointF hot(s.hotX, s.hotY);
    const QColor base = draw_ownerColor(s.owner);
    // The shadow marks the cell; the craft flies above it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(72, 72, 72));
    p.drawEllipse(hot, 12, 4);
    // The craft hovers 28 pixels above its cell, but its centre never goes above y 16: a hot spot
    // at 60 gives 32, one at 36 gives 16. The balloon reaches 16 pixels above the centre, so it
    // just fits.
    const QPointF c(hot.x(), std::max(16.0, hot.y() - 28));
    // Dividing by the length of a one-cell step makes `u` and `v` unit vectors, so the factors
    // below are pixels along and across the craft.
    const QPointF u = draw_iso(1, 0) / std::hypot(24.0, 12.0);  // along the fuselage
    const QPointF v = draw_iso(0, 1) / std::hypot(24.0, 12.0);  // across it

    // Name words select the shape and the first match wins; a name matching neither list is drawn
    // as a jet.
    if (nameHas(s.name, {"balloon", "blimp", "zeppelin"})) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.drawLine(c + QPointF(-8, 8), c + QPointF(-3, 18));
        p.drawLine(c + QPointF(8, 8), c + QPointF(3, 18));
        p.setBrush(QColor(140, 96, 50));
        p.drawRect(QRectF(c.x() - 4, c.y() + 17, 8, 6));
        p.setPen(QPen(base.darker(180), 1));
        p.setBrush(base.lighter(115));
        // The envelope comes after the ropes and hides their upper ends.
        p.drawEllipse(c + QPointF(0, -2), 15, 14);
        p.setBrush(QColor(240, 240, 232));
        p.drawEllipse(c + QPointF(0, -2), 5, 14);
    } else if (nameHas(s.name, {"copter", "gunship", "heli", "rotor", "harpy"})) {
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.drawLine(c - u * 10 + QPointF(0, 9), c + u * 10 + QPointF(0, 9));  // skid
        p.drawLine(c - u * 10 + QPointF(-5, 11), c + u * 10 + QPointF(-5, 11));
        p.setPen(QPen(base.darker(180), 3, Qt::SolidLine, Qt::FlatCap));
        // The boom starts at the centre and is drawn first, so the hull covers its root.
        p.drawLine(c, c - u * 24);  // tail boom
        p.setPen(QPen(base.darker(200), 1));
        p.setBrush(base);
        p.drawEllipse(c, 13, 8);
        p.setBrush(QColor(60, 80, 110));
        p.drawEllipse(c + u * 7 + QPointF(0, -1), 5, 4);
        p.setPen(QPen(QColor(30, 30, 30), 1));
        p.drawLine(c - u * 26 - QPointF(0, 5), c - u * 22 + QPointF(0, 3));  // tail rotor
        p.drawLine(c + QPointF(-26, -13), c + QPointF(26, -3));              // main rotor
        p.drawLine(c + QPointF(-26, -3), c + QPointF(26, -13));
    } else {
        // A jet: swept wings across the fuselage, nose down and right.
        p.setPen(QPen(base.darker(200), 1));
        p.setBrush(base.darker(115));
        // The wing outline mirrors the `v` offsets on both sides of the fuselage. Wings and tail
        // come before the fuselage, which hides their joint.
        p.drawPolygon(QPolygonF() << c + u * 2 << c - u * 8 + v * 22 << c - u * 13 + v * 22 << c - u * 6
                                  << c - u * 13 - v * 22 << c - u * 8 - v * 22);
        p.drawPolygon(QPolygonF() << c - u * 16 << c - u * 22 + v * 9 << c - u * 24 + v * 9 << c - u * 22
                                  << c - u * 24 - v * 9 << c - u * 22 - v * 9);
        p.setBrush(base);
        p.drawPolygon(QPolygonF() << c + u * 22 << c + u * 12 + v * 4 << c - u * 22 + v * 3 << c - u * 22 - v * 3
                                  << c + u * 12 - v * 4);
        p.setBrush(QColor(60, 80, 110));
        p.drawEllipse(c + u * 12 - QPointF(0, 1), 4, 2.5);
    }
    if (label)
        draw_label(p, c + QPointF(0, 1), s.shortName, 7, s.bitmapWidth - 4, art.rect());
}

// `foot` is the point on the ground and sizes are fractions of `height`. Styles are 1 pine, 2
// birch and 3 dead; 0 gives a broadleaf tree sharing the crown code with the birch. The styles
// draw different amounts from `rnd`, so changing one also changes the trees drawn after it.
void treeAt(QPainter& p, QPointF foot, double height, int style, DrawRandom& rnd)
{
    const QColor bark(104, 72, 44);
    if (style == 3) {  // dead tree: bare branches
        p.setPen(QPen(QColor(84, 62, 44), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(foot, foot - QPointF(0, height * 0.8));
        p.setPen(QPen(QColor(84, 62, 44), 2, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < 4; ++i) {
            // Branches leave the trunk at 0.35, 0.47, 0.59 and 0.71 of the height, alternately
            // right and left; the trunk itself ends at 0.8.
            const QPointF at = foot - QPointF(0, height * (0.35 + 0.12 * i));
            const double side = (i % 2 == 0) ? 1 : -1;
            p.drawLine(at, at + QPointF(side * height * rnd.range(0.18, 0.28), -height * 0.14));
        }
        return;
    }
    const bool birch = style == 2;
    p.setPen(QPen(birch ? QColor(60, 60, 60) : bark.darker(150), 1));
    p.setBrush(birch ? QColor(236, 236, 228) : bark);
    p.drawRect(QRectF(foot.x() - 2, foot.y() - height * 0.5, 4, height * 0.5));
    if (style == 1) {  // pine: three stacked cones
        for (int i = 0; i < 3; ++i) {
            // Cones start at 0.18, 0.44 and 0.70 of the height and narrow upwards. Each is 0.42
            // high, so the next one overlaps its tip.
            const double base = foot.y() - height * (0.18 + 0.26 * i);
            const double half = height * (0.26 - 0.06 * i);
            draw_shape(p, QPolygonF() << QPointF(foot.x() - half, base) << QPointF(foot.x() + half, base)
                                      << QPointF(foot.x(), base - height * 0.42),
                       QColor(34, 98 + 8 * i, 52));
        }
        return;
    }
    const QPointF crown = foot - QPointF(0, height * 0.66);
    const double r = height * 0.2;
    const QColor leaf = birch ? QColor(136, 186, 84) : QColor(56, 128, 48);
    for (int i = 0; i < 5; ++i) {
        // The limits keep the crown below the full height: 0.66 + 0.2 * (0.7 + 0.85) is 0.97.
        const QPointF at = crown + QPointF(rnd.range(-r, r), rnd.range(-r * 0.7, r * 0.7));
        p.setPen(QPen(leaf.darker(150), 1));
        // A factor from 100 to 124 gives the base colour or lighter, so the blobs can be told
        // apart.
        p.setBrush(leaf.lighter(100 + rnd.below(25)));
        p.drawEllipse(at, r * 0.95, r * 0.85);
    }
}

// Sorts the object by words in its name, and by height where they do not settle it, into trees, a
// stump, a pillar or a rock. The first three return early; what remains is drawn as a rock.
void terrainArt(QPainter& p, const ObjectLook& s, QImage& art, bool label)
{
    const int w = std::max(1, s.width), h = std::max(1, s.height);
    const QPointF hot(s.hotX, s.hotY);
    const QPolygonF quad = draw_footprint(hot, w, h);
    const double rise = std::max(4.0, quad[0].y());
    // A fresh source per call: sprite_object draws twice, and restarting from the same seed makes
    // the unlabelled art match the labelled picture.
    DrawRandom rnd(draw_hash(s.shortName));
    const QRectF bounds = art.rect();
    const QPointF mid = (quad[0] + quad[2]) / 2;

    int treeStyle = -1;
    // Specific kinds are tested before the general tree words, so "pine tree" gives a pine. The
    // last test makes a tree of an unmatched name if it has more than 40 pixels of room and names
    // neither stone nor stump.
    if (nameHas(s.name, {"pine", "fir", "spruce"}))
        treeStyle = 1;
    else if (nameHas(s.name, {"birch"}))
        treeStyle = 2;
    else if (nameHas(s.name, {"dead"}))
        treeStyle = 3;
    else if (nameHas(s.name, {"tree", "oak", "palm", "bush", "clump", "wood"}) && !nameHas(s.name, {"stump"}))
        treeStyle = 0;
    else if (!objectInfo_namesStone(s.name.toStdString()) && !nameHas(s.name, {"stump"}) && rise > 40)
        treeStyle = 0;

    if (treeStyle >= 0) {
        // One tree per cell, drawn from the back row to the front.
        std::vector<QPointF> feet;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                feet.push_back(hot + draw_iso(j, i));
        std::stable_sort(feet.begin(), feet.end(), [](QPointF l, QPointF r) { return l.y() < r.y(); });
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 110, 60));
        // All the shadows come before the first tree, so that none falls across a trunk already
        // drawn.
        for (const QPointF& f : feet)
            p.drawEllipse(f, 9, 4);
        // Leaves 2 pixels at the top of the picture. For hotY 50 a single tree is 48 high, while
        // trees in a group vary from 0.8 to 1.0 of that.
        const double top = std::max(8.0, hot.y() - 2);
        for (const QPointF& f : feet)
            treeAt(p, f, std::min(top, f.y() - 2) * (feet.size() > 1 ? rnd.range(0.8, 1.0) : 1.0), treeStyle, rnd);
        if (label)
            draw_label(p, QPointF(hot.x() - 24 * (w - h) / 2.0, hot.y() - top * 0.45), s.shortName, 7,
                   s.bitmapWidth - 2, bounds);
        return;
    }

    if (nameHas(s.name, {"stump"})) {
        const QPolygonF body = draw_inset(quad, 0.35);
        // A stump is at most 8 pixels high, however much room the picture has; the cut surface
        // below uses the same limit to sit on top.
        draw_block(p, body, std::min(rise, 8.0), QColor(110, 78, 48));
        p.setPen(QPen(QColor(90, 64, 40), 1));
        p.setBrush(QColor(196, 160, 110));
        p.drawEllipse((body[0] + body[2]) / 2 - QPointF(0, std::min(rise, 8.0)), 4, 2);
        if (label)
            draw_label(p, mid + QPointF(0, 2), s.shortName, 7, s.bitmapWidth - 2, bounds);
        return;
    }
    if (nameHas(s.name, {"monolith", "obelisk", "pillar"})) {
        const QPolygonF body = draw_inset(quad, 0.4);
        draw_block(p, body, rise - 2, QColor(64, 68, 80));
        if (label)
            draw_label(p, mid - QPointF(0, rise * 0.5), s.shortName, 7, s.bitmapWidth - 2, bounds);
        return;
    }
    // Rock: the footprint's ellipse, as high as the picture allows.
    const QPointF centre = hot + draw_iso((h - 1) / 2.0, (w - 1) / 2.0);
    // With little room the rock becomes a pebble: a rise of 9 gives half-axes of 0.25 cells and a
    // height of 8, a rise of 40 gives 0.45 and 36 on a single cell.
    const bool pebble = rise < 10;
    const QColor stone = nameHas(s.name, {"cliff"}) ? QColor(128, 110, 92) : QColor(132, 130, 124);
    const double scale = pebble ? 0.25 : 0.45;
    draw_rock(p, centre, h * scale, w * scale, pebble ? rise - 1 : rise * 0.9, stone, rnd);
    if (label)
        draw_label(p, centre - QPointF(0, pebble ? 0 : rise * 0.45), s.shortName, 7, s.bitmapWidth - 2, bounds);
}

} // namespace

// Splits a canvas into a picture that is black outside the drawing and a mask that is black inside
// and white outside. ANDing the mask and then ORing the picture onto a background thus changes
// just the drawn pixels.
Sprite sprite_finish(const QImage& art)
{
    // Converts to plain, not premultiplied, ARGB: pixels can then be read as QRgb, and
    // half-transparent ones keep their true colour. A red of 200 at alpha 128 would otherwise read
    // as about 100.
    const QImage straight = art.convertToFormat(QImage::Format_ARGB32);
    Sprite out;
    out.art = art;
    out.picture = QImage(art.size(), QImage::Format_RGB32);
    out.mask = QImage(art.size(), QImage::Format_RGB32);
    for (int y = 0; y < art.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        QRgb* pic = reinterpret_cast<QRgb*>(out.picture.scanLine(y));
        QRgb* msk = reinterpret_cast<QRgb*>(out.mask.scanLine(y));
        for (int x = 0; x < art.width(); ++x) {
            // There is no partial transparency in the output: alpha 128 and above counts as drawn,
            // anything less as background.
            const bool opaque = qAlpha(src[x]) >= 128;
            pic[x] = opaque ? qRgb(qRed(src[x]), qGreen(src[x]), qBlue(src[x])) : qRgb(0, 0, 0);
            msk[x] = opaque ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    return out;
}

Sprite sprite_object(const ObjectLook& look)
{
    // Returns null images for a missing size; the caller can still make an icon from the look.
    if (look.bitmapWidth <= 0 || look.bitmapHeight <= 0)
        return {};
    // Drawn twice: with the name plate for the map, without it for the icon
    // (which writes the name at a readable size itself).
    auto drawArt = [&](bool label) {
        QImage art = draw_canvas(look.bitmapWidth, look.bitmapHeight);
        QPainter p;
        draw_begin(p, art);
        switch (look.kind) {
        case ObjectKind::Building: buildingArt(p, look, art, label); break;
        case ObjectKind::Unit: vehicleArt(p, look, art, label); break;
        case ObjectKind::Infantry: infantryArt(p, look, art, label); break;
        case ObjectKind::Aircraft: aircraftArt(p, look, art, label); break;
        case ObjectKind::Terrain: terrainArt(p, look, art, label); break;
        }
        // Ends painting before the image is returned, as the painter refers to this local canvas.
        p.end();
        return art;
    };
    Sprite out = sprite_finish(drawArt(true));
    // Must follow sprite_finish, which stores its own input, the labelled version, in `art`.
    out.art = drawArt(false);
    return out;
}

// Builds a look from the shared generic size and hot spot and draws it without a plate, as it
// stands for no particular type. Fields not set here keep their defaults.
Sprite sprite_generic(GenericPicture picture)
{
    ObjectLook look;
    look.bitmapWidth = kGenericWidth;
    look.bitmapHeight = kGenericHeight;
    look.hotX = kGenericHotX;
    look.hotY = kGenericHotY;
    switch (picture) {
    case GenericPicture::Building: look.kind = ObjectKind::Building; break;
    case GenericPicture::Unit: look.kind = ObjectKind::Unit; break;
    case GenericPicture::Infantry: look.kind = ObjectKind::Infantry; break;
    case GenericPicture::Aircraft: look.kind = ObjectKind::Aircraft; break;
    // The name steers terrainArt: "tree" matches its general tree words and gives a broadleaf
    // tree.
    case GenericPicture::Tree: look.kind = ObjectKind::Terrain; look.name = QStringLiteral("tree"); break;
    case GenericPicture::Rock: look.kind = ObjectKind::Terrain; look.name = QStringLiteral("rock"); break;
    }
    QImage art = draw_canvas(look.bitmapWidth, look.bitmapHeight);
    QPainter p;
    draw_begin(p, art);
    switch (look.kind) {
    case ObjectKind::Building: buildingArt(p, look, art, false); break;
    case ObjectKind::Unit: vehicleArt(p, look, art, false); break;
    case ObjectKind::Infantry: infantryArt(p, look, art, false); break;
    case ObjectKind::Aircraft: aircraftArt(p, look, art, false); break;
    case ObjectKind::Terrain: terrainArt(p, look, art, false); break;
    }
    p.end();
    return sprite_finish(art);
}

} // namespace quib
