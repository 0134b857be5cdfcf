#include "document/OverlayPack.h"

#include "core/Shell.h"
#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"
#include "mapfile/Base64.h"
#include "mapfile/Format80.h"

namespace quib {

namespace {

constexpr std::size_t kChunkCount = 32;
constexpr std::size_t kChunkSize = kOverlayCells / kChunkCount;
constexpr std::size_t kChunkHeader = 4;
constexpr std::size_t kLineLength = 70;

bool inLayer(Coordinate c) { return c.u >= 0 && c.u < kOverlaySide && c.v >= 0 && c.v < kOverlaySide; }

std::size_t cellIndex(Coordinate c)
{
    return static_cast<std::size_t>(c.v) * kOverlaySide + static_cast<std::size_t>(c.u);
}

} // namespace

std::unique_ptr<OverlayPack> overlayPack_create()
{
    auto r = module_allocate<OverlayPack>("overlay pack");
    overlayPack_reset(*r);
    return r;
}

void overlayPack_reset(OverlayPack& r) { r.cells.fill(kNoOverlay); }

void overlayPack_destroy(std::unique_ptr<OverlayPack>& r)
{
    if (!r)
        crash("Unable to deallocate null pointer... (overlayPack_destroy)");
    r.reset();
}

std::uint8_t overlayPack_getPos(const OverlayPack& r, Coordinate c)
{
    return inLayer(c) ? r.cells[cellIndex(c)] : kNoOverlay;
}

void overlayPack_setPos(OverlayPack& r, Coordinate c, std::uint8_t value)
{
    if (inLayer(c))
        r.cells[cellIndex(c)] = value;
}

void overlayPack_setOverlayPack(OverlayPack& r, std::string_view joinedText)
{
    overlayPack_decodeLayer(r.cells, joinedText);
}

std::string overlayPack_getOverlayPack(const OverlayPack& r) { return overlayPack_encodeLayer(r.cells); }

void overlayPack_writeOverlayPack(const Map& map, std::string& out)
{
    overlayPack_writeLines(out, overlayPack_getOverlayPack(map_getOverlayPack(map)));
}

void overlayPack_writeLines(std::string& out, std::string_view packText)
{
    int number = 1;
    for (std::size_t at = 0; at < packText.size(); at += kLineLength, ++number) {
        out += text_format("%d=", number);
        text_appendLine(out, packText.substr(at, kLineLength));
    }
}

void overlayPack_decodeLayer(OverlayLayer& cells, std::string_view packText)
{
    const std::vector<std::uint8_t> bytes = base64_decode(packText);
    const std::span<const std::uint8_t> all(bytes);
    std::size_t offset = 0;
    for (std::size_t k = 0; k < kChunkCount && all.size() - offset > kChunkHeader; ++k) {
        const std::size_t length =
            std::size_t{all[offset]} | (std::size_t{all[offset + 1]} << 8) | (std::size_t{all[offset + 2]} << 16);
        if (length > all.size() - offset - kChunkHeader)
            break;
        format80_decodeInto(all.subspan(offset + kChunkHeader, length),
                            std::span<std::uint8_t>(cells).subspan(k * kChunkSize, kChunkSize));
        offset += kChunkHeader + length;
    }
}

std::string overlayPack_encodeLayer(const OverlayLayer& cells)
{
    return base64_encode(format80_encode(cells, static_cast<int>(kChunkCount)));
}

} // namespace quib
