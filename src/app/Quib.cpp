#include "app/Quib.h"

#include "ui/Resources.h"
#include "app/Splash.h"
#include "core/Fatal.h"
#include "platform/QtShell.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QScreen>
#include <memory>

namespace quib {

int quib_run(QtShell& shell, std::vector<std::string>* trace, const std::string& openPath)
{
    auto step = [trace](const char* name) {
        if (trace)
            trace->emplace_back(name);
    };
    TypeDatabase types;
    objectInfo_setShell(types, &shell);
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Splash> splash;
    try {
        // 1-2: the splash shows until the main window is ready.
        QImage picture;
        picture.load(QStringLiteral("gfx/splash.bmp"));
        splash = std::make_unique<Splash>(std::move(picture));
        splash->show();
        splash->repaint();
        QApplication::processEvents();
        step("splash shown");

        // 3-4: the type database (the pictures it names load when first
        // drawn).
        step("objectInfo_initialize");
        INF_loadInformation(types);
        step("INF_loadInformation");

        // 5-6: the main window with its untitled document.
        window = std::make_unique<MainWindow>(shell, resources_menuBar(), types);
        shell.setMainWindow(window.get());
        step("main window created");

        // 7-8: the splash goes, the main window comes.
        splash.reset();
        step("splash closed");
        // Without a window manager "maximised" alone does not size the
        // window, so it is also given the whole available screen.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
        step("main window shown");
        // Work a run that ended abnormally left behind is offered first; a
        // recovered document stays in place of FILE.
        const bool recovered = window->offerRecovery();
        if (!openPath.empty() && !recovered)
            window->openFile(openPath);

        // 9: the message loop, until Exit or the close box.
        QApplication::exec();
        step("message loop ended");
    } catch (const FatalError& e) {
        // The box shows over what is on the screen (the splash while the
        // type database loads).
        objectInfo_setShell(types, nullptr);
        shell.crash(e.what()); // shows the fatal box and ends the program
    }

    shell.setMainWindow(nullptr);
    window.reset(); // owns the about window and every other child, and the document
    step("main window destroyed");
    types.clear();
    step("objectInfo_deinitialize");
    return 0;
}

} // namespace quib
