#include "document/OverlayDataPack.h"

#include "core/Fatal.h"
#include "document/Map.h"
#include "document/OverlayPack.h"
#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<OverlayDataPack> overlayDataPack_create()
{
    auto r = module_allocate<OverlayDataPack>("overlay data pack");
    overlayDataPack_reset(*r);
    return r;
}

void overlayDataPack_reset(OverlayDataPack& r)
{
    r.cells.fill(kNoOverlay);
    r.kept.reset();
}

void overlayDataPack_destroy(std::unique_ptr<OverlayDataPack>& r)
{
    if (!r)
        crash("Unable to deallocate null pointer... (overlayDataPack_destroy)");
    r.reset();
}

std::uint8_t overlayDataPack_getPos(const OverlayDataPack& r, Coordinate c)
{
    if (c.u < 0 || c.u >= kOverlaySide || c.v < 0 || c.v >= kOverlaySide)
        return kNoOverlay;
    return r.cells[static_cast<std::size_t>(c.v) * kOverlaySide + static_cast<std::size_t>(c.u)];
}

void overlayDataPack_setPos(OverlayDataPack& r, Coordinate c, std::uint8_t value)
{
    if (c.u < 0 || c.u >= kOverlaySide || c.v < 0 || c.v >= kOverlaySide)
        return;
    auto& cell = r.cells[static_cast<std::size_t>(c.v) * kOverlaySide + static_cast<std::size_t>(c.u)];
    if (cell == value)
        return;
    cell = value;
    r.kept.reset(); // an edited layer is written from its cells
}

std::string overlayDataPack_setOverlayDataPack(OverlayDataPack& r, std::string_view joinedText)
{
    r.kept.reset();
    return overlayPack_decodeLayer(r.cells, joinedText);
}

void overlayDataPack_keepText(OverlayDataPack& r, KeptPackText kept) { r.kept = std::make_shared<const KeptPackText>(std::move(kept)); }

const KeptPackText* overlayDataPack_getKeptText(const OverlayDataPack& r) { return r.kept.get(); }

std::string overlayDataPack_getOverlayDataPack(const OverlayDataPack& r, const Progress& progress)
{
    return overlayPack_encodeLayer(r.cells, progress);
}

void overlayDataPack_writeOverlayDataPack(const Map& map, std::string& out)
{
    overlayPack_writeLines(out, overlayDataPack_getOverlayDataPack(map_getOverlayDataPack(map)));
}

} // namespace quib
