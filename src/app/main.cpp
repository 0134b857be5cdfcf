// Quib: a map editor for the scenario files of an isometric real-time
// strategy game. Run it in the folder that holds Quib.inf and gfx/.
#include "app/Quib.h"
#include "platform/QtShell.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the main window's close box quits
    quib::QtShell shell;
    return quib::quib_run(shell);
}
