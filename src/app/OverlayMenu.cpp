/*
 * Builds the tree of items behind the overlay popup, where a leaf carries a command number and a
 * submenu carries its children. Helpers produce the leaves and the numbered groups, and one
 * function puts them in display order. The tree is built on the first request and then shared
 * read-only by later calls. The generated command ranges sit close together, so lengthening one
 * can run into the next.
 */
#include "app/OverlayMenu.h"

namespace quib {

namespace {

MenuItem item(int command, const QString& text) { return MenuItem{command, text, {}, false, {}}; }

// The title itself gets command 0; only the items below it carry numbers of their own.
MenuItem submenu(const QString& text, std::vector<MenuItem> items)
{
    return MenuItem{0, text, {}, false, std::move(items)};
}

// "Random rock", a separator and "Rock #1" .. "Rock #5".
std::vector<MenuItem> rocks(int randomCommand, int firstRock)
{
    std::vector<MenuItem> items = {item(randomCommand, QStringLiteral("Random rock")), menuSeparator()};
    // Labels count from 1 but commands from firstRock: with 1212, the last pass gives "Rock #5"
    // and 1216, just below the desert rocks' 1217.
    for (int i = 0; i < 5; ++i)
        items.push_back(item(firstRock + i, QStringLiteral("Rock #%1").arg(i + 1)));
    return items;
}

// "0x1B": two upper-case hex digits.
QString hexByte(int v)
{
    // toUpper binds to the digits alone, so the "x" stays lower case: 10 becomes "a", "0a", then
    // "0x0A".
    return QStringLiteral("0x") + QString::number(v, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

// Sixteen submenus "0x00 - 0x0F" .. "0xF0 - 0xFF" of sixteen values each;
// value v sends firstCommand + v.
std::vector<MenuItem> rawValues(int firstCommand)
{
    std::vector<MenuItem> groups;
    for (int high = 0; high < 256; high += 16) {
        std::vector<MenuItem> values;
        // With firstCommand 2048, v = 27 sends 2075 and the last value 2303, so the second table
        // can start at 2304.
        for (int v = high; v < high + 16; ++v)
            values.push_back(item(firstCommand + v, hexByte(v)));
        groups.push_back(submenu(hexByte(high) + QStringLiteral(" - ") + hexByte(high + 15), std::move(values)));
    }
    return groups;
}

std::vector<MenuItem> boxes()
{
    std::vector<MenuItem> items = {item(1222, QStringLiteral("Random box")), menuSeparator()};
    // Thirteen boxes take 1223 to 1235; the tunnel entrances follow at 1236.
    for (int i = 0; i < 13; ++i)
        items.push_back(item(1223 + i, QStringLiteral("Box #%1").arg(i + 1)));
    return items;
}

std::vector<MenuItem> build()
{
    return {
        submenu(QStringLiteral("Tiberium"),
                {item(1200, QStringLiteral("Paint green tiberium")), item(1201, QStringLiteral("Paint blue tiberium")),
                 item(1202, QStringLiteral("Paint blue tiberium(2)")),
                 item(1209, QStringLiteral("Paint tiberium crystals")),
                 item(1203, QStringLiteral("Paint tiberium veins")),
                 item(1204, QStringLiteral("Place veinhole monsters"))}),
        submenu(QStringLiteral("Walls"),
                {item(1205, QStringLiteral("Paint Nod wall")), item(1206, QStringLiteral("Paint sandbag wall")),
                 item(1208, QStringLiteral("Paint concrete wall")), item(1207, QStringLiteral("Paint train track"))}),
        submenu(QStringLiteral("Rocks"), {submenu(QStringLiteral("Normal rocks"), rocks(1210, 1212)),
                                          submenu(QStringLiteral("Desert rocks"), rocks(1211, 1217))}),
        submenu(QStringLiteral("Boxes"), boxes()),
        submenu(QStringLiteral("Tunnel entrances"),
                {item(1236, QStringLiteral("NW entrance")), item(1237, QStringLiteral("NE entrance")),
                 item(1238, QStringLiteral("SW entrance")), item(1239, QStringLiteral("SE entrance"))}),
        menuSeparator(),
        item(1250, QStringLiteral("Eraser")),
        submenu(QStringLiteral("Advanced"), {submenu(QStringLiteral("Overlay paint value"), rawValues(2048)),
                                             submenu(QStringLiteral("Data paint value"), rawValues(2304))}),
        menuSeparator(),
        item(1252, QStringLiteral("Don't edit overlay")),
    };
}

} // namespace

const std::vector<MenuItem>& resources_overlayPopup()
{
    static const std::vector<MenuItem> items = build();
    return items;
}

} // namespace quib
