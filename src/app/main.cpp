// Quib: a map editor for the scenario files of an isometric real-time
// strategy game. Run it in the folder that holds Quib.inf and gfx/.
#include "app/Quib.h"
#include "platform/QtShell.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv)
{
    // Past a file-size limit a write fails with "File too large" and the
    // save reports it, instead of the signal ending the program midway.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the main window's close box quits
    quib::QtShell shell;
    // `quib FILE` opens FILE after start-up.
    const QStringList args = QCoreApplication::arguments();
    const std::string openPath = args.size() > 1 ? args.at(1).toLocal8Bit().toStdString() : std::string();
    return quib::quib_run(shell, nullptr, openPath);
}
