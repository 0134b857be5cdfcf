#pragma once
// An event filter that quits the application once a watched widget has been
// painted the first time: start-up benchmarks take "first paint" as the end
// of the process. Header only, so that the benchmark's empty-window floor
// uses the very same hook as the editor.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace quib {

class ExitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !quitting_) {
            quitting_ = true;
            // Queued, so the paint this event starts is finished first.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool quitting_ = false;
};

} // namespace quib
