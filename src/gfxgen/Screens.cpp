// The palette icons, the splash picture and the palette background.
#include "gfxgen/Draw.h"
#include "gfxgen/Sprites.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>

#include <algorithm>

namespace quib {

// Draws three fixed-size images: the palette icon of an object, the palette cell background and
// the splash picture. sprite_icon works on the Sprite made by sprite_object and uses its
// unlabelled `art`, because it writes the name itself at a readable size. The other two take no
// input and so give the same image on each call. In all three later strokes cover earlier ones, so
// the order of drawing matters.
QImage sprite_icon(const ObjectLook& look, const Sprite& sprite)
{
    constexpr int W = 64, H = 48, labelH = 11;
    QImage icon(W, H, QImage::Format_RGB32);
    // A pale wash of the owner's colour (green for terrain).
    const QColor hue = look.kind == ObjectKind::Terrain ? QColor(120, 170, 90) : draw_ownerColor(look.owner);
    // One quarter of the hue and three quarters of a near white. The terrain green (120, 170, 90)
    // becomes (213, 225, 202).
    const QColor tint((hue.red() + 3 * 244) / 4, (hue.green() + 3 * 244) / 4, (hue.blue() + 3 * 240) / 4);
    icon.fill(tint);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(tint.darker(150), 1));
    p.drawRect(0, 0, W - 1, H - 1);
    // An object without a bitmap size has no art, and its icon then shows just the frame and the
    // name.
    if (!sprite.art.isNull()) {
        // The picture, scaled down to fit above the name and centred.
        const QSize room(W - 4, H - labelH - 3);
        // `room` is 60 x 34 pixels. Larger art shrinks with its proportions kept, so 100 x 68
        // becomes 50 x 34 and lands at x 7; smaller art is not enlarged.
        QImage art = sprite.art;
        if (art.width() > room.width() || art.height() > room.height())
            art = art.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(QPoint((W - art.width()) / 2, 2 + (room.height() - art.height()) / 2), art);
    }
    draw_label(p, QPointF(W / 2.0, H - labelH / 2.0 - 1), look.shortName, 8, W - 4, QRectF(1, 1, W - 2, H - 2));
    return icon;
}

QImage sprite_toolBack()
{
    constexpr int W = 70, H = 51;
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, QColor(226, 224, 216));
    g.setColorAt(1, QColor(198, 196, 188));
    p.fillRect(0, 0, W, H, g);
    // A raised bevel around the cell.
    p.setPen(QColor(250, 250, 246));
    p.drawLine(0, 0, W - 1, 0);
    p.drawLine(0, 0, 0, H - 1);
    p.setPen(QColor(128, 126, 120));
    // The dark lines start at 1, leaving the corners where they meet the light lines light.
    p.drawLine(1, H - 1, W - 1, H - 1);
    p.drawLine(W - 1, 1, W - 1, H - 1);
    // A faint cell diamond, seen where an icon does not cover the cell.
    p.setPen(QColor(178, 176, 168));
    p.drawPolygon(QPolygonF() << QPointF(35, 14) << QPointF(11, 26) << QPointF(35, 38) << QPointF(59, 26));
    return img;
}

QImage sprite_splash()
{
    constexpr int W = 344, H = 136;
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0, QColor(22, 34, 62));
    sky.setColorAt(1, QColor(44, 76, 112));
    p.fillRect(0, 0, W, H, sky);

    // An isometric grid of diamond cells across the lower half.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(90, 126, 160), 1));
    // Both sets of lines fall 60 pixels over 120, the same 2:1 slope as the map cells. The range
    // of `i` runs past both sides so that slanted lines still fill the corners.
    for (int i = -12; i <= 24; ++i) {
        p.drawLine(QPointF(i * 48.0 - 120, 76), QPointF(i * 48.0 + 0, 136));
        p.drawLine(QPointF(i * 48.0 + 120, 76), QPointF(i * 48.0 + 0, 136));
    }
    // Clears whatever smoothing put above the horizon. The gradient keeps its full-height
    // coordinates, so the repainted strip shows no seam.
    p.fillRect(0, 0, W, 76, sky);
    // A few blocks standing on the grid.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Listed from back to front by `y`, since a later block covers an earlier one.
    const struct { double x, y; int w, h, z, owner; } blocks[] = {
        {270, 96, 2, 2, 26, 1}, {318, 108, 1, 1, 30, 2}, {236, 118, 1, 2, 14, 4}, {306, 128, 1, 1, 16, 1}};
    for (const auto& b : blocks)
        draw_block(p, draw_inset(draw_footprint(QPointF(b.x, b.y), b.w, b.h), 0.85), b.z, draw_ownerColor(b.owner));

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    const QString name = QStringLiteral("Quib 0.45(beta)");
    // The dark copy, 2 pixels right and down, goes first and serves as the shadow of the gold
    // title.
    p.setPen(QColor(8, 12, 24));
    p.drawText(QPointF(20, 50), name);
    p.setPen(QColor(246, 214, 96));
    p.drawText(QPointF(18, 48), name);

    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(214, 226, 240));
    p.drawText(QPointF(20, 74), QStringLiteral("Scenario map editor"));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(10);
    p.setFont(small);
    p.setPen(QColor(170, 190, 214));
    p.drawText(QPointF(20, 126), QStringLiteral("Loading the type database..."));

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(246, 214, 96));
    // Without this the frame would be filled with the brush left by earlier drawing, hiding the
    // picture.
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, W - 1, H - 1);
    return img;
}

} // namespace quib
