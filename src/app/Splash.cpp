/*
 * Shows a frameless, fixed-size picture window above the others; the constructor places it and
 * each paint redraws it from the stored image.
 */
#include "app/Splash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace quib {

Splash::Splash(QImage picture)
    : QWidget(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint),
      picture_(std::move(picture))
{
    setWindowTitle(QStringLiteral("QUIB"));
    setFixedSize(kWidth, kHeight);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the area equals the splash, which puts it at 0, 0.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, kWidth, kHeight);
    move(area.width() / 2 - kWidth / 2, area.height() / 2 - kHeight / 2);
}

void Splash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background also covers for a picture that failed to load.
    painter.fillRect(rect(), palette().window());
    if (!picture_.isNull())
        painter.drawImage(QPoint(0, 0), picture_, QRect(0, 0, kWidth, kHeight));
}

} // namespace quib
