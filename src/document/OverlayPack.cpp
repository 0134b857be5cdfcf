/*
 * Stores one byte per map cell and converts the whole layer to and from numbered lines of base64
 * text. On reading, the text becomes bytes, the bytes are split into chunks by their headers, and
 * each chunk is unpacked into its own stretch of cells; writing runs the same steps backwards. The
 * kept text is valid only while the cells are unchanged, so edits, resets and decodes drop it. A
 * layer without overlay takes a shortcut in both directions.
 */
#include "document/OverlayPack.h"

#include "core/Fatal.h"
#include "core/Text.h"
#include "document/Map.h"
#include "document/ModuleAlloc.h"
#include "core/Base64.h"
#include "core/Format80.h"

#include <cstring>
#include <memory>

namespace quib {

namespace {

constexpr std::size_t kChunkCount = 32;
// 262144 / 32 = 8192 cells, which is 16 full rows: chunk 1 (counting from 0) starts at cell (0,
// 16).
constexpr std::size_t kChunkSize = kOverlayCells / kChunkCount;
constexpr std::size_t kChunkHeader = 4;
constexpr std::size_t kLineLength = 70;

bool inLayer(Coordinate c) { return c.u >= 0 && c.u < kOverlaySide && c.v >= 0 && c.v < kOverlaySide; }

std::size_t cellIndex(Coordinate c)
{
    // Cell (3, 2) is at 2 * 512 + 3 = 1027. Callers test inLayer first, because a negative
    // coordinate would turn into a huge index here.
    return static_cast<std::size_t>(c.v) * kOverlaySide + static_cast<std::size_t>(c.u);
}

} // namespace

std::unique_ptr<OverlayPack> overlayPack_create() { return overlayCells_create<OverlayPack>("overlay pack"); }

void overlayCells_reset(OverlayCells& r)
{
    r.cells.fill(kNoOverlay);
    r.kept.reset();
}

std::uint8_t overlayCells_getPos(const OverlayCells& r, Coordinate c)
{
    return inLayer(c) ? r.cells[cellIndex(c)] : kNoOverlay;
}

void overlayCells_setPos(OverlayCells& r, Coordinate c, std::uint8_t value)
{
    // Writing the value a cell already has returns here, so it does not cost the record its kept
    // text.
    if (!inLayer(c) || r.cells[cellIndex(c)] == value)
        return;
    r.cells[cellIndex(c)] = value;
    r.kept.reset(); // an edited layer is written from its cells
}

std::string overlayCells_setPackText(OverlayCells& r, std::string_view joinedText)
{
    // Dropped before decoding, so overlayCells_keepText has to be called after this function for
    // the text to survive.
    r.kept.reset();
    return overlayPack_decodeLayer(r.cells, joinedText);
}

void overlayCells_keepText(OverlayCells& r, KeptPackText kept) { r.kept = std::make_shared<const KeptPackText>(std::move(kept)); }

void overlayPack_reset(OverlayPack& r) { overlayCells_reset(r); }

void overlayPack_destroy(std::unique_ptr<OverlayPack>& r) { overlayCells_destroy(r, "overlayPack_destroy"); }

std::uint8_t overlayPack_getPos(const OverlayPack& r, Coordinate c) { return overlayCells_getPos(r, c); }

void overlayPack_setPos(OverlayPack& r, Coordinate c, std::uint8_t value) { overlayCells_setPos(r, c, value); }

std::string overlayPack_setOverlayPack(OverlayPack& r, std::string_view joinedText)
{
    return overlayCells_setPackText(r, joinedText);
}

void overlayPack_keepText(OverlayPack& r, KeptPackText kept) { overlayCells_keepText(r, std::move(kept)); }

const KeptPackText* overlayPack_getKeptText(const OverlayPack& r) { return r.kept.get(); }

std::string overlayPack_getOverlayPack(const OverlayPack& r, const Progress& progress)
{
    return overlayPack_encodeLayer(r.cells, progress);
}

void overlayPack_writeOverlayPack(const Map& map, std::string& out)
{
    // This encodes the cells whether or not a text is kept; a caller that wants the body as read
    // takes it from overlayPack_getKeptText.
    overlayPack_writeLines(out, overlayPack_getOverlayPack(map_getOverlayPack(map)));
}

void overlayPack_writeLines(std::string& out, std::string_view packText)
{
    int number = 1;
    for (std::size_t at = 0; at < packText.size(); at += kLineLength, ++number) {
        text_appendInt(out, number);
        out += '=';
        text_appendLine(out, packText.substr(at, kLineLength));
    }
}

namespace {

std::string encode(const OverlayLayer& cells, const Progress& progress)
{
    return base64_encode(format80_encode(cells, static_cast<int>(kChunkCount), progress));
}

bool isEmptyLayer(const OverlayLayer& cells)
{
    // Comparing the array with itself shifted by one byte proves that each cell equals its
    // neighbour; with the first one 0xFF, all are. The size less one keeps the shifted read inside
    // the array.
    return cells[0] == kNoOverlay && std::memcmp(cells.data(), cells.data() + 1, cells.size() - 1) == 0;
}

// The text of a layer without overlay (every new map, and each save of a
// map that has none). Every chunk of such a layer packs to the same bytes,
// so one chunk is packed and repeated.
std::string emptyLayerText()
{
    std::vector<std::uint8_t> chunk(kChunkSize, kNoOverlay);
    const std::vector<std::uint8_t> one = format80_encode(chunk, 1, {});
    std::vector<std::uint8_t> all;
    all.reserve(one.size() * kChunkCount);
    for (std::size_t k = 0; k < kChunkCount; ++k)
        all.insert(all.end(), one.begin(), one.end());
    // The chunks are joined before the base64 step, since encoding them one by one could put
    // padding in the middle of the text.
    return base64_encode(all);
}

} // namespace

std::string overlayPack_decodeLayer(OverlayLayer& cells, std::string_view packText)
{
    // The empty layer's text (the one every save of a map without overlay
    // writes) decodes to the empty layer.
    // (Made once: a file may hold thousands of overlay sections.)
    static const std::string empty = emptyLayerText();
    if (packText == empty) {
        cells.fill(kNoOverlay);
        return {};
    }
    std::string problem = base64_strictProblem(packText);
    const std::vector<std::uint8_t> bytes = base64_decode(packText);
    const std::span<const std::uint8_t> all(bytes);
    // Keeps only the first problem found; later ones are often its consequences. Decoding goes on
    // after most problems, to recover as many cells as possible.
    auto note = [&](std::string what) {
        if (problem.empty())
            problem = std::move(what);
    };
    std::size_t offset = 0;
    std::size_t k = 0;
    // offset never passes the end, because a length is checked before it is added, so the unsigned
    // subtraction cannot wrap. An empty input skips the loop and is reported as 0 of the 32
    // chunks.
    for (; k < kChunkCount && all.size() - offset > kChunkHeader; ++k) {
        const std::size_t length =
            std::size_t{all[offset]} | (std::size_t{all[offset + 1]} << 8) | (std::size_t{all[offset + 2]} << 16);
        // With 100 bytes left, 96 follow the header, so a claimed length of 97 ends the reading
        // and this chunk is not counted in k.
        if (length > all.size() - offset - kChunkHeader) {
            note(text_format("chunk %d claims %d bytes where %d remain", static_cast<int>(k + 1),
                             static_cast<int>(length), static_cast<int>(all.size() - offset - kChunkHeader)));
            break;
        }
        if (all[offset + 2] != 0 || all[offset + 3] != 0x20)
            note(text_format("chunk %d has a header that is not a chunk header", static_cast<int>(k + 1)));
        std::string chunkProblem;
        // The target is computed from k, so a chunk that unpacks short does not shift the cells of
        // the chunks after it.
        format80_decodeChecked(all.subspan(offset + kChunkHeader, length),
                               std::span<std::uint8_t>(cells).subspan(k * kChunkSize, kChunkSize), chunkProblem);
        if (!chunkProblem.empty())
            note(text_format("chunk %d: %s", static_cast<int>(k + 1), chunkProblem.c_str()));
        // Advances by the length in the header, not by what the decoder used, so a damaged chunk
        // does not misplace the next header.
        offset += kChunkHeader + length;
    }
    if (k < kChunkCount)
        note(text_format("%d of the %d chunks", static_cast<int>(k), static_cast<int>(kChunkCount)));
    else if (offset != all.size())
        note(text_format("%d bytes after the last chunk", static_cast<int>(all.size() - offset)));
    return problem;
}


std::string overlayPack_encodeLayer(const OverlayLayer& cells, const Progress& progress)
{
    // With progress shown the layer is encoded, so that the reports stay
    // the same.
    if (!progress && isEmptyLayer(cells))
        return emptyLayerText();
    return encode(cells, progress);
}

} // namespace quib
