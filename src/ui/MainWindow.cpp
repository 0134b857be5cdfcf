#include "ui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>

namespace quib {

MainWindow::MainWindow(std::function<void(int)> onCommand)
    : view_(new MapView(this)), onCommand_(std::move(onCommand))
{
    setCentralWidget(view_);
    view_->setMouseTracking(true);
}

QAction* MainWindow::action(int command) const
{
    for (QAction* a : actions_)
        if (a->data().toInt() == command)
            return a;
    return nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the message loop; nothing asks about
    // unsaved changes.
    event->accept();
    QCoreApplication::quit();
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

} // namespace quib
