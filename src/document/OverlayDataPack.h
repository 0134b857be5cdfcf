#pragma once
// OverlayDataPack: the [OverlayDataPack] section, the overlay data byte of
// every cell. Encoded and decoded as the overlay type layer is.
#include "document/OverlayPack.h"

#include <memory>
#include <string>
#include <string_view>

namespace quib {

struct Map;

struct OverlayDataPack : OverlayCells {};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for overlay data pack" through crash when that fails.
std::unique_ptr<OverlayDataPack> overlayDataPack_create();
// Every cell 0xFF.
void overlayDataPack_reset(OverlayDataPack& r);
// "Unable to deallocate null pointer... (overlayDataPack_destroy)" through
// crash when there is no record.
void overlayDataPack_destroy(std::unique_ptr<OverlayDataPack>& r);

// The byte of cell (u, v); 0xFF when u or v is outside 0 to 511.
std::uint8_t overlayDataPack_getPos(const OverlayDataPack& r, Coordinate c);
// Stores the byte; does nothing when u or v is outside 0 to 511. A changed
// byte drops the kept text.
void overlayDataPack_setPos(OverlayDataPack& r, Coordinate c, std::uint8_t value);

// Decodes the joined values of [OverlayDataPack] into the layer and drops
// any kept text; answers why the pack did not decode cleanly ("" when it
// did). Kept text as for the overlay type layer.
std::string overlayDataPack_setOverlayDataPack(OverlayDataPack& r, std::string_view joinedText);
void overlayDataPack_keepText(OverlayDataPack& r, KeptPackText kept);
const KeptPackText* overlayDataPack_getKeptText(const OverlayDataPack& r);
// Encodes the layer into its pack text (shows the packing progress).
std::string overlayDataPack_getOverlayDataPack(const OverlayDataPack& r, const Progress& progress = {});
// Body of [OverlayDataPack]: the encoded layer as numbered lines.
void overlayDataPack_writeOverlayDataPack(const Map& map, std::string& out);

} // namespace quib
