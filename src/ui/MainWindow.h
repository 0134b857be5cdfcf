#pragma once
// The main window: the map view with its scroll bars and the menu bar. Every
// menu command and accelerator arrives as a command number.
#include <QMainWindow>
#include <functional>

class QAction;

namespace quib {

class MapView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(std::function<void(int)> onCommand);
    MapView* mapView() const { return view_; }
    // The menu action of a command number, or null.
    QAction* action(int command) const;
    void setActions(std::vector<QAction*> actions) { actions_ = std::move(actions); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MapView* view_;
    std::vector<QAction*> actions_;
    std::function<void(int)> onCommand_;
};

// The area in which the map is drawn.
class MapView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quib
