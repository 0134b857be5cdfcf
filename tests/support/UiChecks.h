#pragma once
// Checks inside event-loop callbacks for the GUI tests. A Qt Test check that
// fails inside a callback only returns from that callback: the command that
// would have ended the program never runs and the test hangs until its
// time-out. These helpers end every running event loop at once instead (a
// modal box's loop too), so the test function goes on after quib_run and
// reports the failure straight away.
#include "ui/MainWindow.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace quib::test {

// The program's main window while it exists, else null.
inline MainWindow* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MainWindow*>(w))
            return m;
    return nullptr;
}

// When a check of the running test has failed: closes the open modal boxes
// and makes every running event loop return.
inline void endLoopsOnFailure()
{
    if (!QTest::currentTestFailed())
        return;
    for (int i = 0; i < 16; ++i) {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            break;
        box->close();
    }
    QCoreApplication::exit(1); // ends the nested loops as well
}

// `f` as a callback that ends the loops when a check inside it failed.
inline std::function<void()> checked(std::function<void()> f)
{
    return [f = std::move(f)] {
        f();
        endLoopsOnFailure();
    };
}

// Calls `f` (as `checked`) once the main window is shown (start-up processes
// events while the splash is up, so a timer may fire before that).
inline void whenShown(std::function<void()> f)
{
    QTimer::singleShot(10, [f = std::move(f)]() mutable {
        if (mainWindow() && mainWindow()->isVisible())
            checked(std::move(f))();
        else
            whenShown(std::move(f));
    });
}

} // namespace quib::test
