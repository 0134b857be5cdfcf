#include "app/Quib.h"

#include "ui/Resources.h"
#include "app/ExitAfterFirstPaint.h"
#include "app/Splash.h"
#include "core/Fatal.h"
#include "document/Document.h"
#include "document/edit/Editor.h"
#include "platform/QtShell.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "ui/MainWindow.h"
#include "ui/MapView.h"

#include <QApplication>
#include <QScreen>
#include <filesystem>
#include <memory>

namespace quib {

bool quib_parseArgs(const std::vector<std::string>& args, QuibArgs& out)
{
    out = QuibArgs{};
    bool fileGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--inf") {
            if (i + 1 >= args.size()) {
                out.error = "--inf needs the path of a type database";
                return false;
            }
            out.typesPath = args[++i];
        } else if (!fileGiven) {
            out.openPath = args[i];
            fileGiven = true;
        } else {
            out.error = "only one file can be opened: \"" + args[i] + "\"";
            return false;
        }
    }
    return true;
}

int quib_run(QtShell& shell, std::vector<std::string>* trace, const std::string& openPath,
             const std::string& typesPath)
{
    auto step = [trace](const char* name) {
        if (trace)
            trace->emplace_back(name);
    };
    TypeDatabase types;
    objectInfo_setShell(types, &shell);
    // The document outlives the window, which gets only the edit layer's
    // handle on it.
    std::unique_ptr<Document> document;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Splash> splash;
    try {
        // 1-2: the splash shows until the main window is ready.
        const std::filesystem::path folder = std::filesystem::path(typesPath).parent_path();
        const std::filesystem::path root = folder.empty() ? std::filesystem::path(".") : folder;
        QImage picture;
        picture.load(QString::fromStdString((root / "gfx" / "splash.bmp").string()));
        splash = std::make_unique<Splash>(std::move(picture));
        splash->show();
        splash->repaint();
        QApplication::processEvents();
        step("splash shown");

        // 3-4: the type database (the pictures it names load when first
        // drawn).
        step("objectInfo_initialize");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(typesPath, ec)) {
            // Told with the folder looked in, and not over the splash: the
            // box stands alone where the main window would have come.
            splash.reset();
            QApplication::processEvents();
            const std::filesystem::path lookedIn =
                std::filesystem::absolute(std::filesystem::path(typesPath), ec).parent_path();
            shell.crash(INF_notFoundText(typesPath) + "\n\nQuib looked for it in the folder " +
                        lookedIn.lexically_normal().string() +
                        ". Start Quib in the folder that holds it, or name the type database with "
                        "quib --inf PATH.");
        }
        INF_loadInformationFrom(types, typesPath);
        step("INF_loadInformation");

        // 5-6: the untitled document and the main window on it.
        document = std::make_unique<Document>(types);
        window = std::make_unique<MainWindow>(shell, resources_menuBar(), edit::Editor(*document), root);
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
        // With QUIB_EXIT_AFTER_FIRST_PAINT set, the program quits once the map
        // view has been painted the first time (the start-up benchmark).
        std::unique_ptr<ExitAfterFirstPaint> exitHook;
        if (qEnvironmentVariableIsSet("QUIB_EXIT_AFTER_FIRST_PAINT")) {
            exitHook = std::make_unique<ExitAfterFirstPaint>();
            window->mapView()->viewport()->installEventFilter(exitHook.get());
        }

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
    window.reset(); // owns the about window and every other child
    document.reset();
    step("main window destroyed");
    types.clear();
    step("objectInfo_deinitialize");
    return 0;
}

} // namespace quib
