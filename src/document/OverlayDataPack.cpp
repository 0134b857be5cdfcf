/*
 * Keeps a second byte layer beside the overlay types and moves it to and from pack text by handing
 * the work to the overlayCells_ and overlayPack_ functions. Reading decodes first and hands over
 * the kept text afterwards, since decoding drops it. Writing encodes the cells and numbers the
 * resulting lines.
 */
#include "document/OverlayDataPack.h"

#include "core/Fatal.h"
#include "document/Map.h"
#include "document/OverlayPack.h"
#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<OverlayDataPack> overlayDataPack_create()
{
    return overlayCells_create<OverlayDataPack>("overlay data pack");
}

void overlayDataPack_reset(OverlayDataPack& r) { overlayCells_reset(r); }

void overlayDataPack_destroy(std::unique_ptr<OverlayDataPack>& r) { overlayCells_destroy(r, "overlayDataPack_destroy"); }

std::uint8_t overlayDataPack_getPos(const OverlayDataPack& r, Coordinate c) { return overlayCells_getPos(r, c); }

void overlayDataPack_setPos(OverlayDataPack& r, Coordinate c, std::uint8_t value) { overlayCells_setPos(r, c, value); }

std::string overlayDataPack_setOverlayDataPack(OverlayDataPack& r, std::string_view joinedText)
{
    return overlayCells_setPackText(r, joinedText);
}

void overlayDataPack_keepText(OverlayDataPack& r, KeptPackText kept) { overlayCells_keepText(r, std::move(kept)); }

// The pointer is borrowed from the record: a changed cell, a reset or another decode can free the
// text behind it.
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
