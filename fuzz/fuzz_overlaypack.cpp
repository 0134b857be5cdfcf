// The overlay pack reader over arbitrary chunk sequences and pack texts, and
// the layer's round trip through its pack text.
#include "FuzzShell.h"
#include "document/OverlayPack.h"
#include "core/Base64.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>

using namespace quib;

namespace {

std::unique_ptr<OverlayPack> layer;
std::unique_ptr<OverlayPack> again;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::installShell();
    layer = overlayPack_create();
    again = overlayPack_create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input as the decoded bytes of a pack (a chunk sequence), and as a
    // pack text itself.
    overlayPack_reset(*layer);
    overlayPack_setOverlayPack(*layer, base64_encode(std::span<const std::uint8_t>(data, size)));
    overlayPack_setOverlayPack(*layer, std::string_view(reinterpret_cast<const char*>(data), size));

    // Whatever the layer holds now comes back unchanged through its text.
    const std::string text = overlayPack_getOverlayPack(*layer);
    again->cells.fill(0x00);
    overlayPack_setOverlayPack(*again, text);
    if (again->cells != layer->cells) {
        std::fprintf(stderr, "overlay pack round trip changed the layer\n");
        std::abort();
    }
    return 0;
}
