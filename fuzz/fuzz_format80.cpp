// format80 decoding of arbitrary command streams and the encode / decode
// round trip of arbitrary bytes.
#include "FuzzShell.h"
#include "core/Format80.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

using namespace quib;

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The bytes of a chunk sequence back as one array, each chunk decoded to
// `chunkLength` bytes.
std::vector<std::uint8_t> decodeChunks(std::span<const std::uint8_t> seq, int chunkCount, std::size_t total)
{
    std::vector<std::uint8_t> out(total, 0xAA);
    const std::size_t chunkLength = total / static_cast<std::size_t>(chunkCount);
    std::size_t offset = 0;
    for (int k = 0; k < chunkCount; ++k) {
        if (seq.size() - offset < 4)
            fail("format80_encode: chunk sequence ends before its last chunk");
        const std::size_t length = std::size_t{seq[offset]} | (std::size_t{seq[offset + 1]} << 8) |
                                   (std::size_t{seq[offset + 2]} << 16);
        if (seq[offset + 3] != 0x20)
            fail("format80_encode: chunk header without 0x20");
        if (length > seq.size() - offset - 4)
            fail("format80_encode: chunk header claims more bytes than follow");
        const std::size_t start = static_cast<std::size_t>(k) * chunkLength;
        const std::size_t want = k == chunkCount - 1 ? total - start : chunkLength;
        const std::size_t made =
            format80_decodeInto(seq.subspan(offset + 4, length), std::span<std::uint8_t>(out).subspan(start, want));
        if (made != want)
            fail("format80 round trip: a chunk decodes to fewer bytes than it encoded");
        offset += 4 + length;
    }
    if (offset != seq.size())
        fail("format80_encode: bytes after the last chunk");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::installShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);

    // Any stream decodes into a chunk of 8192 bytes without reading or
    // writing outside it; what it produces is a prefix.
    {
        std::vector<std::uint8_t> out(8192, 0x5A);
        const std::size_t made = format80_decodeInto(input, out);
        if (made > out.size())
            fail("format80_decodeInto claims more bytes than its output holds");
        if (std::any_of(out.begin() + static_cast<std::ptrdiff_t>(made), out.end(), [](auto b) { return b != 0x5A; }))
            fail("format80_decodeInto wrote past the bytes it says it produced");
        const auto whole = format80_decode(input, 8192);
        if (whole.size() != 8192 || !std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(made), whole.begin()))
            fail("format80_decode differs from format80_decodeInto");
    }

    // Any bytes survive the encoder: the first byte picks the chunk count.
    if (size > 1) {
        const int chunks = 1 + data[0] % 32;
        const auto source = input.subspan(1);
        const auto seq = format80_encode(source, chunks);
        if (source.size() >= static_cast<std::size_t>(chunks)) {
            const auto back = decodeChunks(seq, chunks, source.size());
            if (!std::equal(back.begin(), back.end(), source.begin()))
                fail("format80 round trip changed the bytes");
        }
    }

    return 0;
}
