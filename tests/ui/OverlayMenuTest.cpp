// The overlay popup: its submenus, their command numbers and texts, and the
// raw value submenus covering every byte.
#include "ui/OverlayMenu.h"

#include <QtTest>

#include <algorithm>
#include <functional>

using namespace quib;

namespace {

// Searches only the level it is given, not nested submenus, so deeper items are reached by calling
// it again on an item's `submenu`. The first match wins and no match gives null. The pointer
// refers into `items` and must not outlive that vector.
const MenuItem* find(const std::vector<MenuItem>& items, const QString& text)
{
    for (const MenuItem& i : items)
        if (i.text == text)
            return &i;
    return nullptr;
}

// The commands of a menu's items in order; -1 for a separator, 0 for a submenu.
std::vector<int> commands(const std::vector<MenuItem>& items)
{
    std::vector<int> out;
    // Submenus and separators both carry command 0; only an item with neither entries nor text
    // counts as a separator, so a titled submenu that is empty still gives 0.
    for (const MenuItem& i : items)
        out.push_back(i.command != 0 ? i.command : (i.submenu.empty() && i.text.isEmpty() ? -1 : 0));
    return out;
}

} // namespace

// Checks the popup data from `resources_overlayPopup` against `overlayMenu_choose`, which turns a
// command number into a tool. The first two tests pin the order, numbers and texts of the menus;
// the last feeds the commands through the chooser. The tests share no state, so they can run in
// any order.
class OverlayMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void topLevelAndTools()
    {
        const auto& popup = resources_overlayPopup();
        QCOMPARE(commands(popup), (std::vector<int>{0, 0, 0, 0, 0, -1, 1250, 0, -1, 1252}));
        // Positions count separators too: those at 5 and 8 put Eraser at 6 and the last item at 9.
        QCOMPARE(popup[6].text, QStringLiteral("Eraser"));
        QCOMPARE(popup[9].text, QStringLiteral("Don't edit overlay"));

        // The numbers are in menu order, which is not always numeric: 1209 stands between 1202 and
        // 1203.
        const struct {
            QString menu;
            std::vector<int> commands;
        } tools[] = {
            {QStringLiteral("Tiberium"), {1200, 1201, 1202, 1209, 1203, 1204}},
            {QStringLiteral("Walls"), {1205, 1206, 1208, 1207}},
            {QStringLiteral("Boxes"), {1222, -1, 1223, 1224, 1225, 1226, 1227, 1228, 1229, 1230, 1231, 1232, 1233,
                                       1234, 1235}},
            {QStringLiteral("Tunnel entrances"), {1236, 1237, 1238, 1239}},
        };
        for (const auto& t : tools) {
            const MenuItem* m = find(popup, t.menu);
            QVERIFY2(m, qPrintable(t.menu));
            QCOMPARE(commands(m->submenu), t.commands);
        }
        // The loop has already ended the test if one of these menus is missing, so the results are
        // used without a null check.
        const MenuItem* tiberium = find(popup, QStringLiteral("Tiberium"));
        QCOMPARE(tiberium->submenu[2].text, QStringLiteral("Paint blue tiberium(2)"));
        // Box #13 is at 14 because one item and a separator precede Box #1 at 2.
        QCOMPARE(find(popup, QStringLiteral("Boxes"))->submenu[14].text, QStringLiteral("Box #13"));
        QCOMPARE(find(popup, QStringLiteral("Tunnel entrances"))->submenu[2].text, QStringLiteral("SW entrance"));

        const MenuItem* rocks = find(popup, QStringLiteral("Rocks"));
        QVERIFY(rocks);
        const MenuItem* desert = find(rocks->submenu, QStringLiteral("Desert rocks"));
        QVERIFY(desert && find(rocks->submenu, QStringLiteral("Normal rocks")));
        QCOMPARE(commands(desert->submenu), (std::vector<int>{1211, -1, 1217, 1218, 1219, 1220, 1221}));
        QCOMPARE(desert->submenu[0].text, QStringLiteral("Random rock"));
        QCOMPARE(desert->submenu[6].text, QStringLiteral("Rock #5"));
    }

    void rawValues()
    {
        const MenuItem* advanced = find(resources_overlayPopup(), QStringLiteral("Advanced"));
        QVERIFY(advanced);
        const std::pair<QString, int> menus[] = {{QStringLiteral("Overlay paint value"), 2048},
                                                 {QStringLiteral("Data paint value"), 2304}};
        for (const auto& [text, first] : menus) {
            const MenuItem* m = find(advanced->submenu, text);
            QVERIFY2(m, qPrintable(text));
            // A failed comparison returns from the test, so the sizes are checked before anything
            // is indexed.
            QCOMPARE(m->submenu.size(), std::size_t(16));
            QCOMPARE(m->submenu[1].text, QStringLiteral("0x10 - 0x1F"));
            QCOMPARE(m->submenu[15].text, QStringLiteral("0xF0 - 0xFF"));
            // Group `g` is the high hex digit and `i` the low one: group 1, entry 11 is 0x1B,
            // giving 2048 + 16 + 11 = 2075.
            for (int g = 0; g < 16; ++g) {
                QCOMPARE(m->submenu[g].submenu.size(), std::size_t(16));
                for (int i = 0; i < 16; ++i)
                    QCOMPARE(m->submenu[g].submenu[i].command, first + 16 * g + i);
            }
            QCOMPARE(m->submenu[1].submenu[11].text, QStringLiteral("0x1B"));
            QCOMPARE(m->submenu[0].submenu[5].text, QStringLiteral("0x05"));
        }
    }

    // Every tool item of the popup chooses a tool of its own; the raw value
    // items choose the raw tool and keep the other value; other commands
    // leave the tool as it was.
    void commandsChooseTools()
    {
        using B = edit::OverlayBrush;
        std::vector<std::pair<B, int>> chosen;
        // A `std::function` because the lambda calls itself by name.
        std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
            for (const MenuItem& i : items) {
                // Descends before the skip below, since submenu items themselves have command 0.
                walk(i.submenu);
                if (i.command == 0 || i.command == 1252 || i.command >= 2048)
                    continue;
                // A fresh tool for each command, so no brush or variant carries over from the
                // previous one.
                edit::OverlayTool tool;
                QVERIFY2(overlayMenu_choose(tool, i.command), qPrintable(i.text));
                chosen.emplace_back(tool.brush, tool.variant);
            }
        };
        walk(resources_overlayPopup());
        // The lists checked in `topLevelAndTools` give 34 of these and Eraser one; the other six
        // come from the popup's remaining items.
        QCOMPARE(chosen.size(), std::size_t(41));
        // `adjacent_find` compares neighbours only, so equal pairs must first be sorted together.
        std::sort(chosen.begin(), chosen.end());
        QVERIFY(std::adjacent_find(chosen.begin(), chosen.end()) == chosen.end());

        const struct {
            int command;
            B brush;
            int variant;
        } picks[] = {{1206, B::SandbagWall, 0}, {1212, B::Rock, 0},   {1221, B::DesertRock, 4},
                     {1235, B::Box, 12},        {1239, B::EntranceSE, 0}, {1250, B::Eraser, 0}};
        for (const auto& p : picks) {
            edit::OverlayTool tool;
            QVERIFY(overlayMenu_choose(tool, p.command));
            QCOMPARE(int(tool.brush), int(p.brush));
            QCOMPARE(tool.variant, p.variant);
        }

        // One tool takes all three choices, which shows that setting either raw value preserves
        // the other. 2048 + 0xFF is 2303, the last overlay value before the data values start at
        // 2304.
        edit::OverlayTool tool;
        QVERIFY(overlayMenu_choose(tool, 2048 + 0x1B));
        QVERIFY(overlayMenu_choose(tool, 2304 + 0x05));
        QCOMPARE(int(tool.brush), int(B::RawValue));
        QCOMPARE(tool.special, 0x1B);
        QCOMPARE(tool.dataSpecial, 0x05);
        QVERIFY(overlayMenu_choose(tool, 2048 + 0xFF));
        QCOMPARE(tool.special, 0xFF);
        QCOMPARE(tool.dataSpecial, 0x05);
        // Mostly numbers just outside the accepted ranges, such as 2560 = 2304 + 256; 1252 is a
        // real popup item that chooses no tool.
        for (int other : {1199, 1240, 1251, 1252, 2047, 2560}) {
            edit::OverlayTool kept{B::Track};
            QVERIFY(!overlayMenu_choose(kept, other));
            QCOMPARE(int(kept.brush), int(B::Track));
        }
    }
};

// The `Q_OBJECT` class is defined in a .cpp file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(OverlayMenuTest)
#include "OverlayMenuTest.moc"
