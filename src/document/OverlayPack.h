#pragma once
// OverlayPack: the [OverlayPack] section, the overlay type of every cell.
// Also the glue between a 512 x 512 cell layer and its pack text (base64 of
// 32 format80 chunks), which the overlay data layer shares.
#include "core/Fatal.h"
#include "core/Progress.h"
#include "document/Coordinate.h"
#include "document/ModuleAlloc.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quib {

struct Map;

inline constexpr int kOverlaySide = 512;
inline constexpr std::size_t kOverlayCells = 512 * 512;
// One cell layer, cell (x, y) at y * 512 + x.
using OverlayLayer = std::array<std::uint8_t, kOverlayCells>;
// Value of a cell without overlay, and of every cell after a reset.
inline constexpr std::uint8_t kNoOverlay = 0xFF;

// The section body of a pack as read (its line ends made CR LF), written
// back unchanged while the layer is not edited: a save of an untouched map
// gives the same pack text, and a pack that did not decode cleanly is not
// replaced by what little of it could be decoded.
struct KeptPackText {
    std::string body;    // the numbered lines, each ended by CR LF
    std::string problem; // why the pack did not decode cleanly; "" when it did
    friend bool operator==(const KeptPackText&, const KeptPackText&) = default;
};

// A cell layer with its pack text as read; the overlay type and the overlay
// data records are each one.
struct OverlayCells {
    OverlayLayer cells;
    // Shared, so that copies of the record (undo steps) cost little.
    std::shared_ptr<const KeptPackText> kept;
};

struct OverlayPack : OverlayCells {};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for overlay pack" through crash when that fails.
std::unique_ptr<OverlayPack> overlayPack_create();
// Every cell 0xFF.
void overlayPack_reset(OverlayPack& r);
// "Unable to deallocate null pointer... (overlayPack_destroy)" through crash
// when there is no record.
void overlayPack_destroy(std::unique_ptr<OverlayPack>& r);

// The byte of cell (u, v); 0xFF when u or v is outside 0 to 511.
std::uint8_t overlayPack_getPos(const OverlayPack& r, Coordinate c);
// Stores the byte; does nothing when u or v is outside 0 to 511. A changed
// byte drops the kept text.
void overlayPack_setPos(OverlayPack& r, Coordinate c, std::uint8_t value);

// Decodes the joined values of [OverlayPack] into the layer and drops any
// kept text; answers why the pack did not decode cleanly ("" when it did).
std::string overlayPack_setOverlayPack(OverlayPack& r, std::string_view joinedText);
// Keeps the section body as read, to be written instead of the encoded
// layer until a cell changes (setPos with another value) or a reset.
void overlayPack_keepText(OverlayPack& r, KeptPackText kept);
// The kept body, or null when the layer is written from its cells.
const KeptPackText* overlayPack_getKeptText(const OverlayPack& r);
// Encodes the layer into its pack text (shows the packing progress).
std::string overlayPack_getOverlayPack(const OverlayPack& r, const Progress& progress = {});
// Body of [OverlayPack]: the encoded layer as numbered lines.
void overlayPack_writeOverlayPack(const Map& map, std::string& out);

// The operations both layers share, under the rules given for the overlay
// type layer above. `what` names the record in the allocation message,
// `function` the destroy function in its message.
void overlayCells_reset(OverlayCells& r);
std::uint8_t overlayCells_getPos(const OverlayCells& r, Coordinate c);
void overlayCells_setPos(OverlayCells& r, Coordinate c, std::uint8_t value);
std::string overlayCells_setPackText(OverlayCells& r, std::string_view joinedText);
void overlayCells_keepText(OverlayCells& r, KeptPackText kept);
template <class T>
std::unique_ptr<T> overlayCells_create(const char* what)
{
    auto r = module_allocate<T>(what);
    overlayCells_reset(*r);
    return r;
}
template <class T>
void overlayCells_destroy(std::unique_ptr<T>& r, const char* function)
{
    if (!r)
        crash(std::string("Unable to deallocate null pointer... (") + function + ")");
    r.reset();
}

// Appends `packText` as lines "1=...", "2=...", each of 70 characters (the
// last one shorter) and ended by CR LF. Nothing for an empty text.
void overlayPack_writeLines(std::string& out, std::string_view packText);

// Decodes a pack text into a layer: the base64 bytes are taken as up to 32
// chunks, chunk k filling cells 8192 k onward. Reading ends when no more
// than the 4 header bytes remain or when a header claims more bytes than
// remain. Cells that the text does not produce keep their values.
// Answers why the text does not decode cleanly, "" when it does: strict
// base64 (see base64_strictProblem), exactly 32 chunks and nothing after
// them, every header a chunk header, every chunk's commands clean (see
// format80_decodeChecked) and filling exactly its 8192 cells.
std::string overlayPack_decodeLayer(OverlayLayer& cells, std::string_view packText);
// Encodes a layer as 32 chunks and base64.
std::string overlayPack_encodeLayer(const OverlayLayer& cells, const Progress& progress = {});

} // namespace quib
