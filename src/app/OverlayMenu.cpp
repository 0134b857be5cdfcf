#include "app/OverlayMenu.h"

namespace quib {

// Placeholder until the overlay tools are built: only the two mode items.
const std::vector<MenuItem>& resources_overlayPopup()
{
    static const std::vector<MenuItem> items = {
        MenuItem{1250, QStringLiteral("Eraser"), {}, false, {}},
        menuSeparator(),
        MenuItem{1252, QStringLiteral("Don't edit overlay"), {}, false, {}},
    };
    return items;
}

} // namespace quib
