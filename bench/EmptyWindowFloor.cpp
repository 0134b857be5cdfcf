// The floor of FirstPaintBench: an empty maximised QMainWindow with a menu
// bar, shown as the editor shows its main window, quitting right after its
// first paint.
#include "app/ExitAfterFirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* title : {"&File", "&Edit", "&View", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title));
    quib::ExitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
