#pragma once
// A fixture for GUI tests of the map view: the run folder's type database
// and a real main window of 1000 x 700 with the largest corpus map open.
#include "ui/Resources.h"
#include "platform/QtShell.h"
#include "typedb/INF.h"
#include "support/TestMainWindow.h"
#include "ui/MainWindow.h"
#include "ui/MapView.h"

#include <QDir>
#include <QString>
#include <QtTest>
#include <memory>
#include <string>

namespace quib::test {

class CorpusWindow {
protected:
    QtShell shell;
    TypeDatabase types;
    std::unique_ptr<TestMainWindow> window;
    const QString corpusMap = QStringLiteral(QUIB_CORPUS_DIR "/fs_cityscap.map");

    MapView* view() { return window->mapView(); }
    QWidget* port() { return view()->viewport(); }

    // Works in the run folder and loads its type database.
    bool loadTypes() { return QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR)) && INF_loadInformationFrom(types, "Quib.inf"); }
    // A new window, shown, with the corpus map open; false when it is not.
    bool openWindow()
    {
        window = std::make_unique<TestMainWindow>(shell, types);
        window->setWindowState(Qt::WindowNoState);
        window->resize(1000, 700);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        window->openFile(corpusMap.toStdString());
        return window->document().fileName() == "fs_cityscap.map";
    }
};

} // namespace quib::test
