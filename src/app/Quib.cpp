#include "app/Quib.h"

#include "app/Resources.h"
#include "app/Splash.h"
#include "mapfile/MPR.h"
#include "platform/QtShell.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/MainWindow.h"
#include "ui/Wins.h"

#include <QApplication>
#include <QScreen>
#include <memory>

namespace quib {

int quib_run(QtShell& shell, std::vector<std::string>* trace)
{
    auto step = [trace](const char* name) {
        if (trace)
            trace->emplace_back(name);
    };
    shell_install(&shell);

    // 1-2: the splash shows until the main window is ready.
    QImage picture;
    picture.load(QStringLiteral("gfx/splash.bmp"));
    auto splash = std::make_unique<Splash>(std::move(picture));
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    step("splash shown");

    // 3-4: the type database (the pictures it names load when first drawn).
    TypeDatabase types;
    step("objectInfo_initialize");
    INF_loadInformation(types);
    step("INF_loadInformation");

    // 5-7: the document, the windows, the file state and the scroll ranges.
    wins_initialize(shell, resources_menuBar(), types);
    step("wins_initialize");
    MPR_initialize();
    step("MPR_initialize");
    wins_calcMainWindowScrollBars();
    step("wins_calcMainWindowScrollBars");

    // 8-9: the splash goes, the main window comes.
    splash.reset();
    step("splash closed");
    // Without a window manager "maximised" alone does not size the window,
    // so it is also given the whole available screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        wins().mainWindow->setGeometry(screen->availableGeometry());
    wins().mainWindow->showMaximized();
    step("main window shown");

    // 10: the message loop, until Exit or the close box.
    QApplication::exec();
    step("message loop ended");

    wins_deinitialize();
    step("wins_deinitialize");
    types.clear();
    step("objectInfo_deinitialize");
    shell.setMainWindow(nullptr);
    shell_install(nullptr);
    return 0;
}

} // namespace quib
