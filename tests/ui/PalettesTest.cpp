// The object palettes: the types each palette offers, its size and grid,
// scrolling and snapping to whole cells, the selection and its count as
// clicks change it, the drawn cells, the filter field, the tooltip, where a
// palette opens, and closing and showing again.
#include "typedb/ObjectInfo.h"
#include "ui/Palettes.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <vector>

using namespace quib;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

constexpr int CW = Palettes::kCellWidth, CH = Palettes::kCellHeight;
constexpr QRgb kBack = 0xFF3060A0u; // the cell background of the fixture

// Buildings: seven with the GDI bit (one of them also Nod, one also
// Civilian), one Nod only, one Civilian only.
constexpr int kBuildingOwners[] = {1, 2, 3, 1, 4, 1, 1, 1, 5};

// Each building's and unit's icon is one plain colour, larger than a cell.
QRgb iconColour(ObjectTable table, int t)
{
    return qRgb(20 + 20 * t, table == ObjectTable::Units ? 40 : 220 - 20 * t, 90);
}

QFont labelFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// `base` with cell (c, r) framed as the selected type's.
QImage framed(QImage base, int c, int r)
{
    QPainter p(&base);
    const int w = Palettes::kHighlightWidth;
    const QRect cell(c * CW, r * CH, CW, CH);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(Palettes::kHighlight));
    for (const QRect& edge : {QRect(cell.topLeft(), QSize(CW, w)), QRect(cell.left(), cell.bottom() - w + 1, CW, w),
                              QRect(cell.topLeft(), QSize(w, CH)), QRect(cell.right() - w + 1, cell.top(), w, CH)})
        p.drawRect(edge);
    return base;
}

// `base` with the black-on-white text `s` whose top-left corner is `at`.
QImage withText(QImage base, QPoint at, const QString& s)
{
    QPainter p(&base);
    const QFont f = labelFont();
    const QFontMetrics m(f);
    p.setFont(f);
    p.fillRect(QRect(at, QSize(m.horizontalAdvance(s), m.height())), Qt::white);
    p.setPen(Qt::black);
    p.drawText(at.x(), at.y() + m.ascent(), s);
    return base;
}

QRect cellRect(int c, int r) { return QRect(c * CW, r * CH, CW, CH); }
QPoint cellMiddle(int c, int r) { return cellRect(c, r).center(); }

} // namespace

class PalettesTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir root;
    TypeDatabase types;
    std::unique_ptr<QWidget> owner;
    PaletteSelection selection;
    Palettes* palettes = nullptr;

    int bar() const { return owner->style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
    QWidget* win(int p) { return palettes->window(p); }

    void showAndWait(int p)
    {
        palettes->show(p);
        QVERIFY(QTest::qWaitForWindowExposed(win(p)));
    }
    // Clicks land on the grid below the filter field; sizes are the grid's.
    void click(int p, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(palettes->grid(p), button, {}, at);
    }
    int filterHeight(int p) { return palettes->filterField(p)->sizeHint().height(); }
    QSize gridSize(int p) { return win(p)->size() - QSize(0, filterHeight(p)); }
    void resizeTo(int p, QSize size)
    {
        win(p)->resize(size + QSize(0, filterHeight(p)));
        QCoreApplication::processEvents();
    }
    QImage shown(int p) { return palettes->grid(p)->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The colour in the middle of cell (c, r)'s icon.
    QRgb iconPixel(const QImage& img, int c, int r) { return img.pixel(c * CW + 20, r * CH + 15); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        const QDir gfx(root.path());
        QVERIFY(gfx.mkpath(QStringLiteral("gfx/buildings")) && gfx.mkpath(QStringLiteral("gfx/units")));
        QImage back(CW, CH, QImage::Format_RGB32);
        back.fill(kBack);
        QVERIFY(back.save(root.filePath(QStringLiteral("gfx/toolback.bmp"))));

        const int nb = static_cast<int>(std::size(kBuildingOwners));
        objectInfo_createBuildings(types, nb);
        for (int t = 0; t < nb; ++t)
            objectInfo_insertBuilding(types, "B", 1, 1, "B" + std::to_string(t), 0, 24, 24, kBuildingOwners[t]);
        objectInfo_createUnits(types, 2);
        objectInfo_insertUnit(types, "U", 1, 1, "U0", 0, 24, 24, 0, 0, 3);
        objectInfo_insertUnit(types, "U", 1, 1, "U1", 0, 24, 24, 0, 0, 2);
        // Terrain objects have no icons: their short names are drawn.
        objectInfo_createTerrain(types, 3);
        const char* const terrainNames[] = {"Oak tree", "Pine tree", "Granite boulder"};
        for (int t = 0; t < 3; ++t)
            objectInfo_insertTerrain(types, terrainNames[t], 1, 1, "T" + std::to_string(t), 0, 24, 24, 0, 0);
        for (ObjectTable table : {ObjectTable::Buildings, ObjectTable::Units}) {
            const auto& all = objectInfo_types(types, table);
            for (int t = 0; t < static_cast<int>(all.size()); ++t) {
                QImage icon(80, 60, QImage::Format_RGB32);
                icon.fill(iconColour(table, t));
                const std::string path = objectInfo_bitmapPath(table, all[static_cast<std::size_t>(t)].shortName, BitmapRole::Icon);
                QVERIFY(icon.save(root.filePath(QString::fromStdString(path))));
            }
        }
    }

    void init()
    {
        owner = std::make_unique<QWidget>();
        selection = PaletteSelection{7, 7, 7}; // the palettes clear it
        palettes = new Palettes(types, selection, owner.get(), root.path().toStdString());
    }

    void cleanup() { owner.reset(); }

    // ---- The types, title and opening size of each palette -----------------

    void opensHiddenWithItsTypes_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::vector<int>>("shown");
        QTest::newRow("500") << 500 << "GDI buildings" << std::vector<int>{0, 2, 3, 5, 6, 7, 8};
        QTest::newRow("501") << 501 << "Nod buildings" << std::vector<int>{1, 2};
        QTest::newRow("502") << 502 << "Civilian buildings" << std::vector<int>{4, 8};
        QTest::newRow("503") << 503 << "GDI units" << std::vector<int>{0};
        QTest::newRow("504") << 504 << "Nod units" << std::vector<int>{0, 1};
        QTest::newRow("505") << 505 << "Civilian units" << std::vector<int>{};
        QTest::newRow("506") << 506 << "GDI infantry" << std::vector<int>{};
        QTest::newRow("510") << 510 << "Nod aircraft" << std::vector<int>{};
        QTest::newRow("511") << 511 << "Civilian aircraft" << std::vector<int>{};
        QTest::newRow("512") << 512 << "Terrain objects" << std::vector<int>{0, 1, 2};
    }
    void opensHiddenWithItsTypes()
    {
        QFETCH(int, p);
        QFETCH(QString, title);
        QFETCH(std::vector<int>, shown);
        const int n = static_cast<int>(shown.size());
        QCOMPARE(selection.palette, 0);
        QCOMPARE(selection.count, 0);
        QWidget* w = win(p);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->parentWidget(), owner.get());
        QVERIFY(w->windowFlags().testFlag(Qt::Tool));
        QCOMPARE(palettes->typeCount(p), n);
        for (int q = 0; q < n; ++q)
            QCOMPARE(palettes->typeAt(p, q), shown[static_cast<std::size_t>(q)]);
        QCOMPARE(palettes->typeAt(p, n), -1);
        // As many columns as the title needs to be read, at most five rows
        // (an empty palette: one empty cell), below the filter field.
        const int rows = std::clamp(n, 1, 5);
        const int columns = palettes->columns(p);
        QFont bold = w->font();
        bold.setBold(true);
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(title);
        QVERIFY(columns * CW + bar() >= titleWidth + 100);
        QVERIFY(columns == 1 || (columns - 1) * CW + bar() < titleWidth + 120);
        QCOMPARE(palettes->rows(p), rows);
        QCOMPARE(w->size(), QSize(columns * CW + bar(), rows * CH + filterHeight(p)));
        QCOMPARE(w->minimumWidth(), w->width());
        QVERIFY(palettes->filterField(p)->text().isEmpty());
        QCOMPARE(palettes->scrollBar(p)->minimum(), 0);
        QCOMPARE(palettes->scrollBar(p)->maximum(), std::max(0, n - 1));
        QCOMPARE(palettes->scrollPosition(p), 0);
        QCOMPARE(palettes->picture(p).size(), QSize(columns * CW, rows * CH));
    }

    // ---- Scrolling and the grid ---------------------------------------------

    void scrollStepsShiftTheGrid()
    {
        showAndWait(500);
        QScrollBar* sb = palettes->scrollBar(500);
        auto showsFrom = [&](int s) {
            const QImage img = shown(500);
            for (int r = 0; r < 5; ++r)
                QCOMPARE(iconPixel(img, 0, r), iconColour(ObjectTable::Buildings, palettes->typeAt(500, s + r)));
        };
        showsFrom(0);
        sb->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(palettes->scrollPosition(500), 1);
        showsFrom(1);
        // A page is the whole grid; the range ends at the last position.
        sb->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(palettes->scrollPosition(500), 6);
        QCOMPARE(iconPixel(shown(500), 0, 0), iconColour(ObjectTable::Buildings, 8));
        QCOMPARE(shown(500).pixel(cellMiddle(0, 1)), kBack);
        sb->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(palettes->scrollPosition(500), 5);
        sb->triggerAction(QAbstractSlider::SliderToMinimum);
        showsFrom(0);
    }

    void resizeSnapsToWholeCells_data()
    {
        QTest::addColumn<int>("extraW");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // extraW is the width beside the scroll bar.
        QTest::newRow("exact 3x4") << 3 * CW << 4 * CH << 3 << 4;
        QTest::newRow("a little larger") << 3 * CW + 7 << 4 * CH + 23 << 3 << 4;
        QTest::newRow("a little smaller") << 3 * CW - 62 << 4 * CH - 27 << 3 << 4;
        QTest::newRow("past the rounding") << 3 * CW + 8 << 4 * CH + 24 << 4 << 5;
        QTest::newRow("tiny") << 1 << 1 << 1 << 1;
    }
    void resizeSnapsToWholeCells()
    {
        QFETCH(int, extraW);
        QFETCH(int, h);
        QFETCH(int, columns);
        QFETCH(int, rows);
        showAndWait(500);
        // Never narrower than the title needs (the width it opens with).
        columns = std::max(columns, palettes->columns(500));
        resizeTo(500, QSize(bar() + extraW, h));
        QCOMPARE(palettes->columns(500), columns);
        QCOMPARE(palettes->rows(500), rows);
        QCOMPARE(gridSize(500), QSize(columns * CW + bar(), rows * CH));
        QCOMPARE(palettes->picture(500).size(), QSize(columns * CW, rows * CH));
        QCOMPARE(palettes->scrollBar(500)->pageStep(), columns * rows);
    }

    // Three columns of four rows show positions s .. s + 11 column by column.
    void enlargedGridFillsColumnByColumn()
    {
        showAndWait(512);
        showAndWait(500);
        resizeTo(500, QSize(3 * CW + bar(), 4 * CH));
        for (int s : {0, 1}) {
            palettes->scrollBar(500)->setValue(s);
            const QImage img = shown(500);
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 4; ++r) {
                    const int t = palettes->typeAt(500, s + c * 4 + r);
                    QCOMPARE(iconPixel(img, c, r), t < 0 ? kBack : iconColour(ObjectTable::Buildings, t));
                }
            // The second column begins with position s + 4, and a click there selects it.
            click(500, cellMiddle(1, 0));
            QCOMPARE(selection.palette, 500);
            QCOMPARE(selection.typeIndex, palettes->typeAt(500, s + 4));
            click(512, cellMiddle(0, 0)); // moves the selection away again
        }
    }

    // ---- Drawing --------------------------------------------------------------

    void cellsShowIconsCutToTheCellOrShortNames()
    {
        // Palette 500 copies 64 x 48 of an icon, the others a whole cell.
        const QImage gdi = palettes->picture(500);
        QCOMPARE(gdi.pixel(3 + 63, 3 + 47), iconColour(ObjectTable::Buildings, 0));
        QCOMPARE(gdi.pixel(3 + 64, 3 + 10), kBack);
        QCOMPARE(gdi.pixel(3 + 10, 3 + 48), kBack);
        const QImage units = palettes->picture(503);
        QCOMPARE(units.pixel(CW - 1, CH - 1), iconColour(ObjectTable::Units, 0));
        QCOMPARE(units.pixel(2, 2), kBack);
        // Without an icon the short name is written at (3, 3).
        QImage back(CW, CH, QImage::Format_RGB32);
        back.fill(kBack);
        const QImage terrain = palettes->picture(512);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(terrain.copy(cellRect(0, r)), withText(back, {3, 3}, QStringLiteral("T%1").arg(r)));
        // An empty palette shows one row of empty cells.
        QImage empty(palettes->columns(505) * CW, CH, QImage::Format_RGB32);
        empty.fill(kBack);
        QCOMPARE(palettes->picture(505), empty);
    }

    // ---- The selection ----------------------------------------------------------

    void clicksOnTheSelectedIconCountUpAndDown()
    {
        showAndWait(500);
        QSignalSpy changed(palettes, &Palettes::selectionChanged);
        const QImage before = shown(500);
        for (int i = 0; i < 3; ++i)
            click(500, cellMiddle(0, 1));
        QCOMPARE(selection.palette, 500);
        QCOMPARE(selection.typeIndex, 2);
        QCOMPARE(selection.count, 3);
        QCOMPARE(changed.count(), 3);
        // The selected icon is framed and shows its count.
        const QPoint label(3, CH + 27);
        const QImage selected = framed(before, 0, 1);
        QCOMPARE(shown(500), withText(selected, label, QStringLiteral("3")));
        click(500, cellMiddle(0, 1), Qt::RightButton);
        QCOMPARE(selection.count, 2);
        QCOMPARE(changed.count(), 4);
        QCOMPARE(shown(500), withText(selected, label, QStringLiteral("2")));
        // The main window lowers the count as it places, then redraws.
        selection.count = 9;
        palettes->redraw(500);
        QCOMPARE(shown(500), withText(selected, label, QStringLiteral("9")));
    }

    void theCountStopsAtZeroAndIsThenNotShown()
    {
        showAndWait(504);
        QSignalSpy changed(palettes, &Palettes::selectionChanged);
        const QImage before = shown(504);
        click(504, cellMiddle(0, 1));
        click(504, cellMiddle(0, 1), Qt::RightButton);
        click(504, cellMiddle(0, 1), Qt::RightButton);
        QCOMPARE(selection.palette, 504);
        QCOMPARE(selection.typeIndex, 1);
        QCOMPARE(selection.count, 0);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(shown(504), before);
        // A left click counts from 0 again.
        click(504, cellMiddle(0, 1));
        QCOMPARE(selection.count, 1);
    }

    void anotherIconStartsANewSelection_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("type");
        QTest::newRow("same palette") << 500 << 3 << 5;
        QTest::newRow("another palette") << 504 << 0 << 0;
        QTest::newRow("the same type in another palette") << 501 << 1 << 2;
    }
    void anotherIconStartsANewSelection()
    {
        QFETCH(int, p);
        QFETCH(int, row);
        QFETCH(int, type);
        showAndWait(500);
        showAndWait(p);
        const QImage plain = shown(500);
        click(500, cellMiddle(0, 1));
        click(500, cellMiddle(0, 1));
        QSignalSpy changed(palettes, &Palettes::selectionChanged);
        // A right click on an icon that is not selected does nothing.
        click(p, cellMiddle(0, row), Qt::RightButton);
        QCOMPARE(selection.count, 2);
        QCOMPARE(changed.count(), 0);
        click(p, cellMiddle(0, row));
        QCOMPARE(selection.palette, p);
        QCOMPARE(selection.typeIndex, type);
        QCOMPARE(selection.count, 1);
        QCOMPARE(changed.count(), 1);
        // The count has moved: the old icon shows none at once.
        const QImage now = shown(500);
        if (p == 500)
            QCOMPARE(now.copy(cellRect(0, 1)), plain.copy(cellRect(0, 1)));
        else
            QCOMPARE(now, plain);
    }

    void aClickWithoutAnIconSelectsNothing_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("past the last building") << 500 << 3 << cellMiddle(0, 4);
        QTest::newRow("past the last terrain object") << 512 << 0 << cellMiddle(1, 0);
        QTest::newRow("empty palette") << 505 << 0 << cellMiddle(0, 0);
    }
    void aClickWithoutAnIconSelectsNothing()
    {
        QFETCH(int, p);
        QFETCH(int, scroll);
        QFETCH(QPoint, at);
        showAndWait(p);
        resizeTo(p, QSize(2 * CW + bar(), gridSize(p).height()));
        palettes->scrollBar(p)->setValue(scroll);
        const QImage before = shown(p);
        QSignalSpy changed(palettes, &Palettes::selectionChanged);
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton})
            click(p, at, b);
        QCOMPARE(selection.palette, 0);
        QCOMPARE(selection.count, 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(shown(p), before);
    }

    // ---- Finding a type -----------------------------------------------------------

    // Text typed into the filter field leaves in the grid only the types
    // whose name or short name holds it, in any case; the grid starts again
    // at its first cell, and a click there selects the first match.
    void theFilterFieldNarrowsTheGrid_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::vector<int>>("matches");
        QTest::newRow("part of a name") << 512 << "tree" << std::vector<int>{0, 1};
        QTest::newRow("another case") << 512 << "PINE" << std::vector<int>{1};
        QTest::newRow("a short name") << 512 << "t2" << std::vector<int>{2};
        QTest::newRow("a short name among buildings") << 500 << "b8" << std::vector<int>{8};
        QTest::newRow("nothing matches") << 500 << "zz" << std::vector<int>{};
    }
    void theFilterFieldNarrowsTheGrid()
    {
        QFETCH(int, p);
        QFETCH(QString, typed);
        QFETCH(std::vector<int>, matches);
        showAndWait(p);
        const int all = palettes->typeCount(p);
        palettes->scrollBar(p)->setValue(1);
        QLineEdit* field = palettes->filterField(p);
        QVERIFY(field && field->isVisible());
        QCOMPARE(field->geometry().bottom() < palettes->grid(p)->geometry().top(), true);
        field->setFocus();
        QTest::keyClicks(field, typed);
        const int n = static_cast<int>(matches.size());
        QCOMPARE(palettes->typeCount(p), n);
        for (int q = 0; q < n; ++q)
            QCOMPARE(palettes->typeAt(p, q), matches[static_cast<std::size_t>(q)]);
        QCOMPARE(palettes->typeAt(p, n), -1);
        QCOMPARE(palettes->scrollPosition(p), 0);
        QCOMPARE(palettes->scrollBar(p)->maximum(), std::max(0, n - 1));
        QCOMPARE(palettes->nameAt(p, cellMiddle(0, 0)).isEmpty(), n == 0);
        QCOMPARE(shown(p).pixel(cellMiddle(0, n)), kBack); // the cell after the last match is empty
        click(p, cellMiddle(0, 0));
        QCOMPARE(selection.count, n > 0 ? 1 : 0);
        if (n > 0)
            QCOMPARE((std::pair{selection.palette, selection.typeIndex}), (std::pair{p, matches[0]}));
        // Emptied, the field gives back every type.
        field->clear();
        QCOMPARE(palettes->typeCount(p), all);
    }

    // The type under the mouse shows its full name as a tooltip.
    void theFullNameIsTheTooltip()
    {
        showAndWait(512);
        QCOMPARE(palettes->nameAt(512, cellMiddle(0, 2)), QStringLiteral("Granite boulder"));
        QCOMPARE(palettes->nameAt(512, cellMiddle(1, 0)), QString()); // no type there
        QWidget* grid = palettes->grid(512);
        const QPoint at = cellMiddle(0, 1);
        QHelpEvent help(QEvent::ToolTip, at, grid->mapToGlobal(at));
        QApplication::sendEvent(grid, &help);
        QCOMPARE(QToolTip::text(), QStringLiteral("Pine tree"));
        QToolTip::hideText();
    }

    // A palette shown for the first time sits at the right edge of the
    // place it is given, clear of its top; the next one a step lower.
    void palettesOpenAtTheRightEdgeOfTheirPlace()
    {
        const QRect area(100, 80, 1200, 700);
        palettes->setPlace([area] { return area; });
        showAndWait(500);
        showAndWait(503);
        const QRect first = win(500)->frameGeometry(), second = win(503)->frameGeometry();
        for (const QRect& r : {first, second}) {
            QVERIFY(area.contains(r.topLeft()));
            QVERIFY(r.right() > area.right() - 200 && r.right() <= area.right());
        }
        QVERIFY(second.top() > first.top());
        // Shown again after closing, a palette stays where it was.
        win(500)->move(first.topLeft() + QPoint(-50, 30));
        const QPoint moved = win(500)->pos();
        QVERIFY(win(500)->close());
        showAndWait(500);
        QCOMPARE(win(500)->pos(), moved);
    }

    // ---- Closing and showing again ----------------------------------------------

    void closeHidesAndShowBringsItBackUnchanged()
    {
        showAndWait(500);
        const int columns = std::max(2, palettes->columns(500));
        resizeTo(500, QSize(2 * CW + bar(), 3 * CH));
        palettes->scrollBar(500)->setValue(1);
        click(500, cellMiddle(1, 0));
        const QImage before = shown(500);
        QPointer<QWidget> w = win(500);
        QVERIFY(w->close());
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QCOMPARE(selection.count, 1);
        showAndWait(500);
        QCOMPARE(win(500), w.data());
        QCOMPARE(palettes->columns(500), columns);
        QCOMPARE(palettes->rows(500), 3);
        QCOMPARE(palettes->scrollPosition(500), 1);
        QCOMPARE(shown(500), before);
        // Showing a visible palette changes nothing either.
        palettes->show(500);
        QCOMPARE(shown(500), before);
    }
};

QTEST_MAIN(PalettesTest)
#include "PalettesTest.moc"
