// The tile pack and preview pack decoders over arbitrary chunk sequences
// and pack texts. The first two bytes give the map's (and the picture's)
// width and height; the rest is the chunk sequence, base64 encoded into
// numbered lines, and also taken as a section body itself. Whatever
// decodes must hold only cells of the map, each found at its cell.
#include "core/Base64.h"
#include "document/TilePacks.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

using namespace quib;

namespace {

std::string numberedLines(std::string_view text)
{
    std::string body;
    int n = 1;
    for (std::size_t pos = 0; pos < text.size(); pos += 70, ++n) {
        body += std::to_string(n);
        body += '=';
        body.append(text.substr(pos, 70));
        body += "\r\n";
    }
    return body;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "tile pack decode: %s\n", what);
    std::abort();
}

void checkLayer(const std::optional<TileLayer>& layer, int w, int h)
{
    if (!layer)
        return;
    if (layer->tiles.size() > static_cast<std::size_t>((2 * w - 1) * h))
        fail("more cells than the map has");
    for (const IsoTile& t : layer->tiles) {
        const int dx = t.cell.u - t.cell.v + w - 1, dy = t.cell.u + t.cell.v - w - 1;
        if (dx < 0 || dx >= 2 * w || dy < 0 || dy >= 2 * h)
            fail("a cell outside the map");
        if (layer->at(t.cell) != &t)
            fail("a cell not found at its place");
    }
}

void checkPicture(const std::optional<PreviewPicture>& p, int w, int h)
{
    if (p && (p->width != w || p->height != h || p->rgb.size() != static_cast<std::size_t>(w * h * 3)))
        fail("a preview of another size");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int w = 1 + data[0], h = 1 + data[1];
    const std::span<const std::uint8_t> chunks(data + 2, size - 2);
    const std::string body = numberedLines(base64_encode(chunks));
    const std::string_view raw(reinterpret_cast<const char*>(data + 2), size - 2);
    checkLayer(tilePack_decode(body, w, h), w, h);
    checkLayer(tilePack_decode(raw, w, h), w, h);
    checkPicture(previewPack_decode(body, w, h), w, h);
    checkPicture(previewPack_decode(raw, w, h), w, h);
    return 0;
}
