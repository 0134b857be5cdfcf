#include "ui/Palettes.h"

#include <QWidget>
#include <array>

namespace quib {

// Placeholder until the palette windows are built: plain hidden windows.
struct Palettes::Impl {
    std::array<QWidget*, kLast - kFirst + 1> windows{};
};

Palettes::Palettes(const TypeDatabase&, PaletteSelection&, QWidget* owner, const std::filesystem::path&)
    : QObject(owner), impl_(new Impl)
{
    for (auto& w : impl_->windows)
        w = new QWidget(owner, Qt::Tool);
}

Palettes::~Palettes() { delete impl_; }

void Palettes::show(int p)
{
    if (QWidget* w = window(p))
        w->show();
}

QWidget* Palettes::window(int p) const { return p >= kFirst && p <= kLast ? impl_->windows[p - kFirst] : nullptr; }

void Palettes::redraw(int p)
{
    if (QWidget* w = window(p))
        w->update();
}

} // namespace quib
