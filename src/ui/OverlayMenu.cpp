/*
 * Builds the tree of the overlay popup and translates a chosen command back into brush settings.
 * The two halves meet only in the command numbers: the builders write them into the menu entries,
 * and overlayMenu_choose looks them up in kToolCommands or in the two raw value ranges. A number
 * changed on one side must therefore change on the other. The tree is built at the first request
 * and then shared by all callers.
 */
#include "ui/OverlayMenu.h"

#include "ui/Commands.h"

#include <iterator>

namespace quib {

namespace {

using B = edit::OverlayBrush;

// The tool commands of the popup: the command, its tool and the tool's
// variant (which rock, which box).
struct ToolCommand {
    int command;
    B brush;
    // Counts from 0 while the menu labels count from 1: variant 2 of Rock is "Rock #3". Entries
    // that give none get 0.
    int variant = 0;
};

// The rock and box numbers must stay consecutive and in variant order, because rocks() and boxes()
// compute them as first number plus index.
constexpr ToolCommand kToolCommands[] = {
    {1200, B::GreenTiberium},   {1201, B::BlueTiberium},     {1202, B::BlueTiberium2}, {1203, B::Veins},
    {1204, B::VeinholeMonster}, {1205, B::NodWall},          {1206, B::SandbagWall},   {1207, B::Track},
    {1208, B::ConcreteWall},    {1209, B::Crystals},         {1210, B::RandomRock},    {1211, B::RandomDesertRock},
    {1212, B::Rock, 0},         {1213, B::Rock, 1},          {1214, B::Rock, 2},       {1215, B::Rock, 3},
    {1216, B::Rock, 4},         {1217, B::DesertRock, 0},    {1218, B::DesertRock, 1}, {1219, B::DesertRock, 2},
    {1220, B::DesertRock, 3},   {1221, B::DesertRock, 4},    {1222, B::RandomBox},     {1223, B::Box, 0},
    {1224, B::Box, 1},          {1225, B::Box, 2},           {1226, B::Box, 3},        {1227, B::Box, 4},
    {1228, B::Box, 5},          {1229, B::Box, 6},           {1230, B::Box, 7},        {1231, B::Box, 8},
    {1232, B::Box, 9},          {1233, B::Box, 10},          {1234, B::Box, 11},       {1235, B::Box, 12},
    {1236, B::EntranceNW},      {1237, B::EntranceNE},       {1238, B::EntranceSW},    {1239, B::EntranceSE},
    {cmdOverlayEraser, B::Eraser},
};
// The run First .. Last holds Last - First + 1 commands, and the eraser, outside that run, adds
// one more: 1239 - 1200 + 2 = 41 entries. Only the count is compared, not the numbers themselves.
static_assert(std::size(kToolCommands) == cmdOverlayToolLast - cmdOverlayToolFirst + 2);

MenuItem item(int command, const QString& text) { return MenuItem{command, text, {}, false, {}}; }

// The entry that opens a submenu carries 0 in place of a command; the commands sit in its
// children.
MenuItem submenu(const QString& text, std::vector<MenuItem> items)
{
    return MenuItem{0, text, {}, false, std::move(items)};
}

// "Random rock", a separator and "Rock #1" .. "Rock #5".
std::vector<MenuItem> rocks(int randomCommand, int firstRock)
{
    // Serves both rock submenus, which differ only in their numbers. With firstRock 1212, "Rock
    // #3" sends 1214, which the table maps to variant 2.
    std::vector<MenuItem> items = {item(randomCommand, QStringLiteral("Random rock")), menuSeparator()};
    for (int i = 0; i < 5; ++i)
        items.push_back(item(firstRock + i, QStringLiteral("Rock #%1").arg(i + 1)));
    return items;
}

// "0x1B": two upper-case hex digits.
QString hexByte(int v)
{
    // Only the digits are padded and upper-cased, so the prefix keeps its small x: 10 becomes "a",
    // "0a", then "0x0A".
    return QStringLiteral("0x") + QString::number(v, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

// Sixteen submenus "0x00 - 0x0F" .. "0xF0 - 0xFF" of sixteen values each;
// value v sends firstCommand + v.
std::vector<MenuItem> rawValues(int firstCommand)
{
    std::vector<MenuItem> groups;
    // Value 43 (0x2B) falls in the group with high = 32, titled "0x20 - 0x2F". With firstCommand
    // 2048 it sends 2091, and overlayMenu_choose subtracts the same base to get 43 back.
    for (int high = 0; high < 256; high += 16) {
        std::vector<MenuItem> values;
        for (int v = high; v < high + 16; ++v)
            values.push_back(item(firstCommand + v, hexByte(v)));
        groups.push_back(submenu(hexByte(high) + QStringLiteral(" - ") + hexByte(high + 15), std::move(values)));
    }
    return groups;
}

std::vector<MenuItem> boxes()
{
    std::vector<MenuItem> items = {item(1222, QStringLiteral("Random box")), menuSeparator()};
    // Thirteen boxes: the last, "Box #13", sends 1235 and has variant 12 in the table.
    for (int i = 0; i < 13; ++i)
        items.push_back(item(1223 + i, QStringLiteral("Box #%1").arg(i + 1)));
    return items;
}

std::vector<MenuItem> build()
{
    // The order here is only that of the display; 1209 stands among the tiberium entries and 1208
    // before 1207 without any effect on what they choose.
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
        item(cmdOverlayEraser, QStringLiteral("Eraser")),
        submenu(QStringLiteral("Advanced"), {submenu(QStringLiteral("Overlay paint value"), rawValues(cmdOverlayValueFirst)),
                                             submenu(QStringLiteral("Data paint value"), rawValues(cmdOverlayDataFirst))}),
        menuSeparator(),
        item(cmdStopOverlay, QStringLiteral("Don't edit overlay")),
    };
}

} // namespace

const std::vector<MenuItem>& resources_overlayPopup()
{
    // A static local is set up once, at the first call, and lives until the program ends, so
    // callers may keep the reference.
    static const std::vector<MenuItem> items = build();
    return items;
}

bool overlayMenu_choose(edit::OverlayTool& tool, int command)
{
    for (const ToolCommand& t : kToolCommands)
        if (t.command == command) {
            // The raw values in special and dataSpecial are not touched, so they are still there
            // when a raw value command is chosen later.
            tool.brush = t.brush;
            tool.variant = t.variant;
            return true;
        }
    if (command >= cmdOverlayValueFirst && command <= cmdOverlayValueLast) {
        tool.brush = B::RawValue;
        // Only the overlay half is set. Choosing 2091 and then 2347 leaves special = 43 and
        // dataSpecial = 43, both with the RawValue brush.
        tool.special = command - cmdOverlayValueFirst;
        return true;
    }
    if (command >= cmdOverlayDataFirst && command <= cmdOverlayDataLast) {
        tool.brush = B::RawValue;
        tool.dataSpecial = command - cmdOverlayDataFirst;
        return true;
    }
    return false;
}

} // namespace quib
