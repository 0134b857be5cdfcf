#pragma once
// The pack equality of the scenario comparison (support/IniDiff.h): the
// overlay packs are packed afresh on every save, so two of their texts are
// equal when they decode to the same cells. A text that does not give every
// cell (a corrupt or cut pack) cannot be packed afresh and must come back as
// read, as must every other pack text.
#include "document/OverlayPack.h"

#include <cstdint>
#include <string>

namespace quib::inidiff {

inline bool samePack(const std::string& section, const std::string& a, const std::string& b)
{
    // Equal texts are the same pack, complete or not (no need to decode).
    if (a == b || (section != "OverlayPack" && section != "OverlayDataPack"))
        return a == b;
    auto cells = [](const std::string& joined, std::uint8_t fill) {
        OverlayLayer layer;
        layer.fill(fill);
        overlayPack_decodeLayer(layer, joined);
        return layer;
    };
    const OverlayLayer before = cells(a, 0xFF);
    if (before != cells(a, 0x00))
        return a == b;
    return before == cells(b, 0xFF);
}

} // namespace quib::inidiff
