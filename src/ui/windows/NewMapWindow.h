#pragma once
// "New map": the size of a new, empty map, filled from the current map's
// size when opened. "Create new map" hands the six numbers on (the main
// window asks about unsaved work first); "Cancel" and the close box only
// hide the window.
#include "document/edit/Edits.h"
#include "ui/windows/SettingsWindow.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace quib {

class NewMapWindow : public SettingsWindow {
    Q_OBJECT
public:
    NewMapWindow(WindowServices& services, QWidget* owner);
    // The six fields: width, height, leftmost, topmost, rightmost and
    // bottommost tile shown.
    QLineEdit* field(int i) const { return fields_[static_cast<std::size_t>(i)]; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* createButton() const { return create_; }

Q_SIGNALS:
    // "Create new map" with sizes that make a map.
    void createRequested(const quib::edit::NewMapSize& size);

protected:
    void load() override;
    void store(QStringList&) override {}
    bool concerns(const Change&) const override { return false; }

private:
    void createPressed();

    std::array<QLineEdit*, 6> fields_{};
    QPushButton* cancel_ = nullptr;
    QPushButton* create_ = nullptr;
};

// The six texts read as a map size; nothing, with the reason, when one is
// no whole number or they make no map (a width or height outside 1 to the
// largest map, a rightmost tile left of the leftmost ...).
std::optional<edit::NewMapSize> newMapWindow_parse(const std::array<QString, 6>& texts, QString* why);

} // namespace quib
