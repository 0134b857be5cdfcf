#pragma once
// Tile and preview packs made in a test: bytes cut into chunks of at most
// 8192, each packed with liblzo2's compressor behind its 2-byte packed and
// unpacked sizes, base64 by the core's encoder, written as numbered lines
// of 70 characters.
#include "core/Base64.h"
#include "document/Coordinate.h"

#include <lzo/lzo1x.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quib::test {

// The chunk sequence of `bytes`, before base64.
inline std::vector<std::uint8_t> lzoChunks(const std::vector<std::uint8_t>& bytes)
{
    if (lzo_init() != LZO_E_OK)
        throw std::runtime_error("lzo_init");
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> work(LZO1X_1_MEM_COMPRESS);
    for (std::size_t pos = 0; pos < bytes.size(); pos += 8192) {
        const std::size_t n = std::min<std::size_t>(8192, bytes.size() - pos);
        std::vector<std::uint8_t> packed(n + n / 16 + 64 + 3);
        lzo_uint packedSize = packed.size();
        lzo1x_1_compress(bytes.data() + pos, n, packed.data(), &packedSize, work.data());
        out.push_back(static_cast<std::uint8_t>(packedSize & 0xFF));
        out.push_back(static_cast<std::uint8_t>(packedSize >> 8));
        out.push_back(static_cast<std::uint8_t>(n & 0xFF));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    }
    return out;
}

// A section body ("1=...\n2=...\n") of the chunk bytes.
inline std::string packBody(const std::vector<std::uint8_t>& chunks)
{
    const std::string text = base64_encode(chunks);
    std::string body;
    int n = 1;
    for (std::size_t pos = 0; pos < text.size(); pos += 70, ++n)
        body += std::to_string(n) + "=" + text.substr(pos, 70) + "\n";
    return body;
}

struct TileCell {
    Coordinate cell;
    std::int32_t tile = 0;
    std::uint8_t subTile = 0, level = 0, extra = 0;
};

// The cells of a map of `width` x `height` in the order real packs hold
// them: double row by double row, (2 width - 1) x height cells; `make` gives
// each cell's contents.
template <class Make>
std::vector<TileCell> mapCells(int width, int height, Make make)
{
    std::vector<TileCell> cells;
    for (int dy = 0; dy < 2 * height; ++dy)
        for (int dx = dy & 1; dx < 2 * width - 1; dx += 2) {
            TileCell c;
            c.cell = Coordinate{(dx + dy) / 2 + 1, (dy - dx) / 2 + width};
            make(c);
            cells.push_back(c);
        }
    return cells;
}

inline std::vector<std::uint8_t> tileRecords(const std::vector<TileCell>& cells)
{
    std::vector<std::uint8_t> b;
    for (const TileCell& c : cells) {
        const auto t = static_cast<std::uint32_t>(c.tile);
        const std::uint8_t r[11] = {static_cast<std::uint8_t>(c.cell.u), static_cast<std::uint8_t>(c.cell.u >> 8),
                                    static_cast<std::uint8_t>(c.cell.v), static_cast<std::uint8_t>(c.cell.v >> 8),
                                    static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(t >> 8),
                                    static_cast<std::uint8_t>(t >> 16), static_cast<std::uint8_t>(t >> 24),
                                    c.subTile, c.level, c.extra};
        b.insert(b.end(), r, r + 11);
    }
    return b;
}

inline std::string tilePackBody(const std::vector<TileCell>& cells) { return packBody(lzoChunks(tileRecords(cells))); }

} // namespace quib::test
