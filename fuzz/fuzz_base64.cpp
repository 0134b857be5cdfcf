// Base64 decoding of arbitrary text, and the encode / decode round trip of
// arbitrary bytes.
#include "core/Base64.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

using namespace quib;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Any text decodes to exactly the size the size function promises.
    const auto decoded = base64_decode(text);
    if (decoded.size() != base64_getSize(text)) {
        std::fprintf(stderr, "base64_decode gave %zu bytes, base64_getSize says %zu\n", decoded.size(),
                     base64_getSize(text));
        std::abort();
    }

    // Any bytes come back unchanged through encode and decode.
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string encoded = base64_encode(bytes);
    if (encoded.size() != (size + 2) / 3 * 4) {
        std::fprintf(stderr, "base64_encode of %zu bytes gave %zu characters\n", size, encoded.size());
        std::abort();
    }
    const auto back = base64_decode(encoded);
    if (back.size() != size || !std::equal(back.begin(), back.end(), bytes.begin())) {
        std::fprintf(stderr, "base64 round trip of %zu bytes gave %zu different bytes\n", size, back.size());
        std::abort();
    }
    return 0;
}
