#pragma once
// The tile pack ([IsoMapPack5]) and the preview pack ([PreviewPack]) read
// as pictures: base64, then chunks of a 2-byte packed size and a 2-byte
// unpacked size, each followed by LZO1X data. The sections themselves stay
// the text read; nothing here edits terrain. Hostile packs are bounded: a
// pack that does not decode cleanly answers nothing.
#include "document/Coordinate.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quib {

// One cell of the tile pack (11 bytes in the pack).
struct IsoTile {
    Coordinate cell;
    std::int32_t tile = 0;
    std::uint8_t subTile = 0;
    std::uint8_t level = 0; // height level
    std::uint8_t extra = 0;
};

// The cells of the tile pack, found by cell.
struct TileLayer {
    std::int32_t extent = 0;         // u and v run from 0 to extent - 1
    std::vector<std::int32_t> index; // extent * extent entries (v * extent + u), -1 for no cell
    std::vector<IsoTile> tiles;

    const IsoTile* at(Coordinate c) const
    {
        if (c.u < 0 || c.v < 0 || c.u >= extent || c.v >= extent)
            return nullptr;
        const std::int32_t i = index[static_cast<std::size_t>(c.v) * extent + c.u];
        return i < 0 ? nullptr : &tiles[static_cast<std::size_t>(i)];
    }
};

// The preview picture: 3 bytes (red, green, blue) per pixel, row by row.
struct PreviewPicture {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// Whether a tile pack of a map of `width` x `height` is decoded at all:
// both positive and width + height at most kTilePackMostWidthAndHeight, so
// that the layer's index stays within a few megabytes whatever a file
// claims.
inline constexpr std::int32_t kTilePackMostWidthAndHeight = 1023;
inline bool tilePack_decodesSize(std::int32_t width, std::int32_t height)
{
    return width > 0 && height > 0 && width + height <= kTilePackMostWidthAndHeight;
}

// Decodes the body of [IsoMapPack5] (its numbered lines) for a map of
// `width` x `height` ([Map] Size); nothing when it does not decode cleanly,
// disagrees with the size or the size is not decoded (tilePack_decodesSize).
std::optional<TileLayer> tilePack_decode(std::string_view body, std::int32_t width, std::int32_t height);
// Decodes the body of [PreviewPack] for a picture of `width` x `height`
// ([Preview] Size); nothing when the pixels disagree with the size.
std::optional<PreviewPicture> previewPack_decode(std::string_view body, std::int32_t width, std::int32_t height);

} // namespace quib
