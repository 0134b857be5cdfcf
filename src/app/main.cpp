// Quib: a map editor for the scenario files of an isometric real-time
// strategy game. Run it in the folder that holds Quib.inf and gfx/.
#include "app/Quib.h"
#include "platform/QtShell.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Past a file-size limit a write fails with "File too large" and the
    // save reports it, instead of the signal ending the program midway.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the main window's close box quits
    quib::QtShell shell;
    // `quib [--inf PATH] [FILE]`: another type database, and FILE opened
    // after start-up.
    std::vector<std::string> args;
    for (const QString& a : QCoreApplication::arguments().mid(1))
        args.push_back(a.toLocal8Bit().toStdString());
    quib::QuibArgs parsed;
    if (!quib::quib_parseArgs(args, parsed)) {
        std::fprintf(stderr, "quib: %s\nusage: quib [--inf PATH] [FILE]\n", parsed.error.c_str());
        return 2;
    }
    return quib::quib_run(shell, nullptr, parsed.openPath, parsed.typesPath);
}
