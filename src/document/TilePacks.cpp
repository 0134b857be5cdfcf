#include "document/TilePacks.h"
#include "core/Base64.h"

#include <lzo/lzo1x.h>


namespace quib {

namespace {

// The values of the numbered lines ("1=...", "2=..."), joined in the order
// of the lines; a line without "=" holds nothing.
std::string joinValues(std::string_view body)
{
    std::string joined;
    joined.reserve(body.size());
    std::size_t pos = 0;
    while (pos < body.size()) {
        std::size_t end = body.find('\n', pos);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view line = body.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos)
            joined.append(line.substr(eq + 1));
        pos = end + 1;
    }
    return joined;
}

// The library's check of its own build; cheap enough to run per pack.
bool lzoReady() { return lzo_init() == LZO_E_OK; }

// Unpacks the chunk sequence. `limit` bounds the unpacked size: a pack that
// would unpack to more, a chunk whose data runs past the end, a header cut
// short, or a chunk that does not unpack to exactly the size it claims makes
// the whole pack fail.
std::optional<std::vector<std::uint8_t>> unpackChunks(std::string_view body, std::size_t limit)
{
    if (!lzoReady())
        return std::nullopt;
    const std::vector<std::uint8_t> packed = base64_decode(joinValues(body));
    // The headers first, so that nothing is allocated for a pack that
    // claims more than it may hold.
    std::size_t total = 0;
    for (std::size_t pos = 0; pos < packed.size();) {
        if (packed.size() - pos < 4)
            return std::nullopt;
        const std::size_t in = packed[pos] | (packed[pos + 1] << 8);
        const std::size_t out = packed[pos + 2] | (packed[pos + 3] << 8);
        pos += 4;
        if (in > packed.size() - pos)
            return std::nullopt;
        pos += in;
        total += out;
        if (total > limit)
            return std::nullopt;
    }
    std::vector<std::uint8_t> unpacked(total);
    std::size_t at = 0;
    for (std::size_t pos = 0; pos < packed.size();) {
        const std::size_t in = packed[pos] | (packed[pos + 1] << 8);
        const std::size_t out = packed[pos + 2] | (packed[pos + 3] << 8);
        pos += 4;
        lzo_uint written = out;
        // The safe decompressor never writes past `written` bytes nor reads
        // past `in`.
        const int r = lzo1x_decompress_safe(packed.data() + pos, in, unpacked.data() + at, &written, nullptr);
        if (r != LZO_E_OK || written != out)
            return std::nullopt;
        pos += in;
        at += out;
    }
    return unpacked;
}

constexpr std::size_t kRecordSize = 11;

} // namespace

std::optional<TileLayer> tilePack_decode(std::string_view body, std::int32_t width, std::int32_t height)
{
    if (!tilePack_decodesSize(width, height))
        return std::nullopt;
    // A map of width W and height H has 2W - 1 cells in each of its H
    // double rows. A pack holds at most that many records (real packs may
    // hold a few less: those cells stay plain), and may end with a few
    // bytes less than a record.
    const std::size_t mapCells = static_cast<std::size_t>(2 * width - 1) * static_cast<std::size_t>(height);
    const auto bytes = unpackChunks(body, mapCells * kRecordSize + kRecordSize - 1);
    if (!bytes || bytes->size() / kRecordSize > mapCells || bytes->size() < kRecordSize)
        return std::nullopt;
    const std::size_t cells = bytes->size() / kRecordSize;

    TileLayer layer;
    // Cells of the map have u + v from W + 1 to W + 2H and u - v from
    // 1 - W to W.
    layer.extent = width + height + 1;
    layer.index.assign(static_cast<std::size_t>(layer.extent) * static_cast<std::size_t>(layer.extent), -1);
    layer.tiles.reserve(cells);
    const std::uint8_t* r = bytes->data();
    for (std::size_t i = 0; i < cells; ++i, r += kRecordSize) {
        const std::int32_t u = r[0] | (r[1] << 8);
        const std::int32_t v = r[2] | (r[3] << 8);
        const std::int32_t dx = u - v + width - 1, dy = u + v - width - 1;
        // A cell outside the map, or one given twice, is passed over.
        if (dx < 0 || dx >= 2 * width || dy < 0 || dy >= 2 * height)
            continue;
        std::int32_t& slot = layer.index[static_cast<std::size_t>(v) * static_cast<std::size_t>(layer.extent) +
                                         static_cast<std::size_t>(u)];
        if (slot >= 0)
            continue;
        IsoTile t;
        t.cell = Coordinate{u, v};
        const std::uint32_t tile = static_cast<std::uint32_t>(r[4]) | (static_cast<std::uint32_t>(r[5]) << 8) |
               (static_cast<std::uint32_t>(r[6]) << 16) | (static_cast<std::uint32_t>(r[7]) << 24);
        t.tile = static_cast<std::int32_t>(tile);
        t.subTile = r[8];
        t.level = r[9];
        t.extra = r[10];
        slot = static_cast<std::int32_t>(layer.tiles.size());
        layer.tiles.push_back(t);
    }
    return layer;
}

std::optional<PreviewPicture> previewPack_decode(std::string_view body, std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return std::nullopt;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    auto bytes = unpackChunks(body, size);
    if (!bytes || bytes->size() != size)
        return std::nullopt;
    PreviewPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgb = std::move(*bytes);
    return picture;
}

} // namespace quib
