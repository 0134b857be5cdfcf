// The layout of every settings window (the map settings, "New map", the
// property windows) and of "About QUIB", filled from a corpus map: every control shown lies inside its
// window, is at least as large as it asks to be (so no text is cut), and
// overlaps no other control; at the default font and at a large one. The
// program runs this test a second time at QT_SCALE_FACTOR=2. With
// QUIB_SHOT_DIR set, each window is also saved there as a PNG to look at.
#include "document/Structure.h"
#include "document/edit/FieldEdit.h"
#include "support/QueuedShell.h"
#include "support/UiFixture.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/Commands.h"
#include "ui/MainWindow.h"
#include "ui/Resources.h"
#include "ui/windows/PropertyWindows.h"
#include "ui/windows/SettingsWindows.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QtTest>

#include <memory>

using namespace quib;

namespace {

// The controls a user reads or works: they must show whole.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QSlider*>(w);
}

// Controls in a scrolled area may lie beyond its visible part: the area is
// checked, not what it scrolls.
bool scrolled(const QWidget* c, const QWidget* window)
{
    for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

    test::QueuedShell shell;
    TypeDatabase types;
    std::unique_ptr<test::TestMainWindow> window;

    // The window a command or property opening shows.
    QWidget* shown(const QString& title)
    {
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isWindow() && w->isVisible() && w->windowTitle() == title)
                return w;
        return nullptr;
    }

    void check(QWidget* w, const QString& name)
    {
        QVERIFY2(w, qPrintable(name));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        std::vector<std::pair<QWidget*, QRect>> controls;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            // (The edit field inside an editable drop-down list belongs to the list.)
            if (!isControl(c) || !c->isVisibleTo(w) || qobject_cast<QComboBox*>(c->parentWidget()) || scrolled(c, w))
                continue;
            if (qobject_cast<QLabel*>(c) && static_cast<QLabel*>(c)->text().isEmpty())
                continue;
            const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
            const QString what = name + ": " + c->objectName() + " " + c->metaObject()->className() + " " +
                                 (qobject_cast<QLabel*>(c) ? static_cast<QLabel*>(c)->text()
                                  : qobject_cast<QAbstractButton*>(c) ? static_cast<QAbstractButton*>(c)->text()
                                                                       : QString());
            QVERIFY2(w->rect().contains(r), qPrintable(what + " lies outside the window"));
            const QSize wanted = qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c)
                                     ? c->sizeHint()
                                     : c->minimumSizeHint();
            QVERIFY2(r.width() >= wanted.width() && r.height() >= wanted.height(),
                     qPrintable(what + QStringLiteral(" is cut: %1x%2 of %3x%4")
                                           .arg(r.width()).arg(r.height()).arg(wanted.width()).arg(wanted.height())));
            for (const auto& [other, o] : controls)
                QVERIFY2(!o.intersects(r), qPrintable(what + " overlaps " + other->objectName()));
            controls.emplace_back(c, r);
        }
        QVERIFY2(controls.size() >= 2, qPrintable(name));
        const QString dir = qEnvironmentVariable("QUIB_SHOT_DIR");
        if (!dir.isEmpty())
            w->grab().save(QDir(dir).filePath(name + ".png"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(test::loadRunFolderTypes(types));
    }
    void cleanup() { window.reset(); }

    void everyWindow_data()
    {
        QTest::addColumn<int>("pointSize"); // 0: the default font
        QTest::newRow("default font") << 0;
        QTest::newRow("large font") << 18;
    }
    void everyWindow()
    {
        QFETCH(int, pointSize);
        const QFont original = QApplication::font();
        if (pointSize > 0) {
            QFont f = original;
            f.setPointSize(pointSize);
            QApplication::setFont(f);
        }
        const QString suffix = (pointSize ? QStringLiteral("-font%1").arg(pointSize) : QString()) +
                               (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                    ? QStringLiteral("-scale") + qEnvironmentVariable("QT_SCALE_FACTOR")
                                    : QString());
        window = test::newMainWindow(shell, types);
        window->openFile(QUIB_CORPUS_DIR "/ti_n5.map");
        Document& doc = window->document();

        for (const int command : {int(cmdGeneralSettings), int(cmdLighting), int(cmdNew), int(cmdHouses),
                                  int(cmdTriggers), int(cmdTeams), int(cmdScripts), int(cmdTaskforces),
                                  int(cmdAITriggers), int(cmdVariableNames)}) {
            window->doCommand(command);
            SettingsWindow* w = window->settingsWindows().forCommand(command);
            QVERIFY2(w && w->isVisible(), qPrintable(QString::number(command)));
            check(w, w->windowTitle() + suffix);
            w->dismiss();
        }
        window->doCommand(cmdAbout);
        check(shown(QStringLiteral("About QUIB")), QStringLiteral("About QUIB") + suffix);

        // A building of a kind with three upgrade slots, so that every row
        // of its window shows.
        int three = -1;
        for (int t = 0; t < objectInfo_numBuildings(types) && three < 0; ++t)
            if (objectInfo_getBuildingPowerups(types, t) == 3)
                three = t;
        QVERIFY(three >= 0);
        for (const RecordKind kind : {RecordKind::Structure, RecordKind::Unit, RecordKind::Infantry,
                                      RecordKind::Aircraft, RecordKind::Terrain, RecordKind::Celltag}) {
            int slot = 0;
            while (slot < 16384 && !fields_exists(doc.map(), kind, slot))
                ++slot;
            QVERIFY(slot < 16384);
            if (kind == RecordKind::Structure)
                edit::setField(doc, kind, slot, static_cast<int>(StructureField::Type), std::int64_t{three});
            RecordWindow* w = window->settingsWindows().propertyWindow(kind);
            w->openFor(slot);
            check(w, w->windowTitle() + suffix);
            w->dismiss();
        }
        QApplication::setFont(original);
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
