#pragma once
// The splash window: the picture gfx/splash.bmp, 344 x 136 pixels, centred
// on the screen while the program prepares itself.
#include <QImage>
#include <QWidget>

namespace quib {

class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QImage picture);
    static constexpr int kWidth = 344;
    static constexpr int kHeight = 136;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace quib
