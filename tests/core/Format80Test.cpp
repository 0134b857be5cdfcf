/*
 * Tests the Format80 encoder and decoders at the level of single command bytes, so a change of the
 * stream format shows as a wrong byte and not just as a failed round trip. chunksOf strips the
 * 4-byte headers from what format80_encode returns, and the bare command streams go on to the
 * decoders. format80_decode, format80_decodeInto and format80_decodeChecked are held to the same
 * output for the same stream. referenceDecode is a slow second implementation kept in the test,
 * and seeded random streams run through both it and the real decoders. The fixed seeds make a
 * failing round repeatable.
 */
#include "core/Format80.h"

#include "support/RecordingShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace quib;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The command streams of every chunk of a chunk sequence.
std::vector<Bytes> chunksOf(const Bytes& seq)
{
    std::vector<Bytes> chunks;
    std::size_t at = 0;
    while (at + 4 <= seq.size()) {
        // The header is the payload length in three bytes, low byte first, then 0x20. 05 00 00 20
        // announces 5 command bytes, so the next header starts 9 bytes further on.
        const std::size_t len = seq[at] | (seq[at + 1] << 8) | (seq[at + 2] << 16);
        EXPECT_EQ(seq[at + 3], 0x20);
        EXPECT_LE(at + 4 + len, seq.size());
        // The checks above do not stop the function, so the end is clamped to keep the iterators
        // inside seq when a header claims too much. at then passes seq.size(), and the comparison
        // after the loop fails as well.
        chunks.emplace_back(seq.begin() + static_cast<std::ptrdiff_t>(at + 4),
                            seq.begin() + static_cast<std::ptrdiff_t>(std::min(seq.size(), at + 4 + len)));
        at += 4 + len;
    }
    EXPECT_EQ(at, seq.size());
    return chunks;
}

// chunkSize is the decoded size of a chunk, not the encoded one. Each chunk is decoded into an
// output of its own, so copy positions count from the start of that chunk.
Bytes decodeAll(const Bytes& seq, std::size_t chunkSize)
{
    Bytes out;
    for (const auto& c : chunksOf(seq)) {
        const Bytes part = format80_decode(c, chunkSize);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

} // namespace

TEST(Format80, ResetLayerIsOnePaintPerChunk)
{
    test::RecordingShell shell;
    const Bytes layer(262144, 0xFF);
    const Bytes seq = format80_encode(layer, 32);
    // 262144 bytes in 32 chunks are 8192 (0x2000) bytes each. A chunk is then a 4-byte header, a
    // 4-byte paint and the end command, 9 bytes, and 32 * 9 = 288. The loop below indexes up to
    // that size, hence the assert.
    ASSERT_EQ(seq.size(), 288u);
    const Bytes chunk = {0x05, 0x00, 0x00, 0x20, 0xFE, 0x00, 0x20, 0xFF, 0x80};
    for (std::size_t k = 0; k < 32; ++k)
        EXPECT_EQ(Bytes(seq.begin() + static_cast<std::ptrdiff_t>(9 * k), seq.begin() + static_cast<std::ptrdiff_t>(9 * k + 9)), chunk) << k;
}

TEST(Format80, EncoderChoosesLiteralsOrPaints)
{
    test::RecordingShell shell;
    struct Case {
        const char* what;
        Bytes source;
        Bytes stream; // the one chunk's commands
    };
    Bytes hundred(100);
    for (std::size_t i = 0; i < hundred.size(); ++i)
        hundred[i] = static_cast<std::uint8_t>(i / 4); // runs of four only
    // A literal has six bits for its count, so 63 bytes is the most it carries. The 100 bytes need
    // 0xBF (0x80 + 63) and 0xA5 (0x80 + 37), each followed by its data.
    Bytes hundredStream{0x80 + 63};
    hundredStream.insert(hundredStream.end(), hundred.begin(), hundred.begin() + 63);
    hundredStream.push_back(0x80 + 37);
    hundredStream.insert(hundredStream.end(), hundred.begin() + 63, hundred.end());
    hundredStream.push_back(0x80);

    // Four and five equal bytes stand side by side to fix the run length at which the encoder
    // switches. In the third case the run of 2s ends the literal holding 1, and the 3 after the
    // run needs a new literal.
    const Case cases[] = {
        {"four equal bytes are literals", {7, 7, 7, 7}, {0x84, 7, 7, 7, 7, 0x80}},
        {"five equal bytes are a paint", {7, 7, 7, 7, 7}, {0xFE, 5, 0, 7, 0x80}},
        {"a paint closes the literal before it", {1, 2, 2, 2, 2, 2, 3},
         {0x81, 1, 0xFE, 5, 0, 2, 0x81, 3, 0x80}},
        {"100 bytes without a run of five: literals of 63 and 37", hundred, hundredStream},
        {"empty chunk: only the end command", {}, {0x80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto chunks = chunksOf(format80_encode(c.source, 1));
        ASSERT_EQ(chunks.size(), 1u);
        EXPECT_EQ(chunks[0], c.stream);
    }
}

// The six bytes would fit one literal, but a chunk has to decode without its neighbour. The
// literal therefore ends after three bytes, and each chunk gets its own end command.
TEST(Format80, ChunkBoundaryClosesLiterals)
{
    test::RecordingShell shell;
    const Bytes source = {1, 2, 3, 4, 5, 6};
    const auto chunks = chunksOf(format80_encode(source, 2));
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], (Bytes{0x83, 1, 2, 3, 0x80}));
    EXPECT_EQ(chunks[1], (Bytes{0x83, 4, 5, 6, 0x80}));
}

TEST(Format80, LayersSurviveARoundTrip)
{
    test::RecordingShell shell;
    std::mt19937 rng(11);
    // With this seed the bytes hold no run of five, so the layer encodes as literals alone. 8192 /
    // 63 rounds up to 131 command bytes per chunk, which the size check at the end of the test
    // counts on.
    Bytes random(262144);
    for (auto& b : random)
        b = static_cast<std::uint8_t>(rng());
    // In one row of 512 out of seven, the first 300 bytes alternate five bytes of 0x1B with
    // fifteen cycling through 0, 1, 2. The rest stays 0xFF, so short paints, literals and long
    // paints mix.
    Bytes structured(262144, 0xFF);
    for (std::size_t i = 0; i < structured.size(); ++i)
        if ((i / 512) % 7 == 3 && i % 512 < 300)
            structured[i] = static_cast<std::uint8_t>((i % 512) / 5 % 4 == 0 ? 0x1B : i % 3);
    Bytes runsAcrossChunks(262144, 0x00);
    // The run covers 8190 to 8199 and crosses the chunk boundary at 8192: two bytes fall in the
    // first chunk and eight in the second. The 9 at 16383 is the last byte of the second chunk.
    std::fill(runsAcrossChunks.begin() + 8190, runsAcrossChunks.begin() + 8200, 0x42);
    runsAcrossChunks[16383] = 9;

    for (const Bytes* layer : {&random, &structured, &runsAcrossChunks}) {
        const Bytes seq = format80_encode(*layer, 32);
        EXPECT_EQ(chunksOf(seq).size(), 32u);
        EXPECT_EQ(decodeAll(seq, 8192), *layer);
    }
    // Literal-heavy input: one command byte per 63 literals.
    EXPECT_EQ(format80_encode(random, 32).size(), 32 * (4 + 8192 + 131 + 1));
}

TEST(Format80, ProgressOnEveryWholePercent)
{
    std::vector<int> seen;
    const Progress record = [&seen](int percent) { seen.push_back(percent); };
    // Chunk k starts at k * 100 / 32 percent, rounded down: 3 for the second chunk and 96 for the
    // last. Progress is reported at the start of a command, so 100 does not appear.
    format80_encode(Bytes(262144, 0xFF), 32, record);
    // One paint per chunk: the steps start at 0, 3, 6, 9, ... percent.
    ASSERT_EQ(seen.size(), 32u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen[1], 3);
    EXPECT_EQ(seen.back(), 96);

    seen.clear();
    std::mt19937 rng(3);
    Bytes random(262144);
    for (auto& b : random)
        b = static_cast<std::uint8_t>(rng());
    // One percent is about 2621 bytes and a literal covers at most 63, so no whole percent can be
    // jumped over. Exactly 100 reports also means that none comes twice.
    format80_encode(random, 32, record);
    ASSERT_EQ(seen.size(), 100u);
    for (int p = 0; p < 100; ++p)
        EXPECT_EQ(seen[static_cast<std::size_t>(p)], p);

    // Each call starts afresh; without a callback nothing is reported.
    seen.clear();
    // Ten equal bytes are a single paint, so one call reports just 0. The second call has to
    // report 0 again, which would fail if the last percent reported outlived the call.
    format80_encode(Bytes(10, 1), 1, record);
    format80_encode(Bytes(10, 1), 1, record);
    format80_encode(Bytes(10, 1), 1);
    EXPECT_EQ(seen, (std::vector<int>{0, 0}));
}

TEST(Format80, DecoderCarriesOutEveryCommand)
{
    struct Case {
        const char* what;
        Bytes stream;
        std::size_t outputLength;
        Bytes output;
    };
    // The first byte selects the command: below 0x80 a 2-byte copy, 0x80 the end, 0x81 to 0xBF a
    // literal, 0xC0 to 0xFD a 3-byte copy, 0xFE a paint, 0xFF a 5-byte copy. The two shorter
    // copies store their count minus 3, so 0x70 means 7 + 3 = 10 bytes and 0xC1 means 1 + 3 = 4.
    // Several streams lack an end command because a full output stops decoding too.
    const Case cases[] = {
        {"literal", {0x83, 1, 2, 3, 0x80}, 3, {1, 2, 3}},
        {"paint", {0xFE, 4, 0, 9, 0x80}, 4, {9, 9, 9, 9}},
        {"2-byte copy: one byte back, count 10 repeats it",
         {0x81, 5, 0x70, 0x01, 0x80}, 11, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"2-byte copy: count 3 from three back", {0x83, 1, 2, 3, 0x00, 0x03}, 6, {1, 2, 3, 1, 2, 3}},
        {"2-byte copy: the low four bits of the first byte are the offset's high bits",
         {0x81, 8, 0xFE, 0x00, 0x01, 7, 0x01, 0x01}, 260, [] {
             Bytes b(260, 7); // 8, 256 sevens, then 3 bytes from 257 back: 8, 7, 7
             b[0] = 8;
             b[257] = 8;
             return b;
         }()},
        {"3-byte copy from an absolute position", {0x84, 1, 2, 3, 4, 0xC0, 0x01, 0x00}, 7, {1, 2, 3, 4, 2, 3, 4}},
        {"3-byte copy overlapping its own output", {0x82, 1, 2, 0xC1, 0x00, 0x00}, 6, {1, 2, 1, 2, 1, 2}},
        {"5-byte copy: count and position", {0x83, 1, 2, 3, 0xFF, 5, 0, 1, 0}, 8, {1, 2, 3, 2, 3, 2, 3, 2}},
        {"end command stops; the rest stays 0", {0x81, 6, 0x80, 0x81, 7}, 3, {6, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(format80_decode(c.stream, c.outputLength), c.output);
    }
}

TEST(Format80, DecoderIsSafeOnHostileStreams)
{
    struct Case {
        const char* what;
        Bytes stream;
        std::size_t outputLength;
        Bytes output;
        // Counts the bytes the commands wrote, while output is the full length with zeros behind
        // them. Zeros read by a copy from outside the produced bytes do count.
        std::size_t produced;
    };
    // In the first case one byte is out and the offset is 5, so the copy starts at -4; its three
    // bytes read as 0 and 1 + 3 = 4 are produced. A literal cut off by the stream still yields the
    // bytes that are there, whereas a copy or paint lacking operand bytes yields none.
    const Case cases[] = {
        {"copy from before the start reads 0", {0x81, 9, 0x00, 0x05}, 5, {9, 0, 0, 0, 0}, 4},
        {"copy from offset 0 reads unproduced bytes as 0", {0x81, 9, 0x00, 0x00}, 4, {9, 0, 0, 0}, 4},
        {"absolute copy beyond the output reads 0", {0x81, 9, 0xFF, 3, 0, 0xFF, 0xFF}, 4, {9, 0, 0, 0}, 4},
        {"paint longer than the output is cut off", {0xFE, 0xFF, 0xFF, 1}, 3, {1, 1, 1}, 3},
        {"literal longer than the output is cut off", {0x84, 1, 2, 3, 4}, 2, {1, 2}, 2},
        {"literal running past the stream", {0x85, 1, 2}, 5, {1, 2, 0, 0, 0}, 2},
        {"2-byte copy without its second byte", {0x81, 1, 0x10}, 3, {1, 0, 0}, 1},
        {"3-byte copy cut off", {0x81, 1, 0xC0, 0x00}, 3, {1, 0, 0}, 1},
        {"paint cut off", {0xFE, 2, 0}, 3, {0, 0, 0}, 0},
        {"5-byte copy cut off", {0x81, 1, 0xFF, 1, 0, 0}, 3, {1, 0, 0}, 1},
        {"empty stream", {}, 2, {0, 0}, 0},
        {"zero-length output", {0x81, 1}, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(format80_decode(c.stream, c.outputLength), c.output);
        // The 0xAB marks bytes nobody wrote: format80_decodeInto has to leave them alone, whereas
        // format80_decode returns them as 0.
        Bytes into(c.outputLength, 0xAB);
        EXPECT_EQ(format80_decodeInto(c.stream, into), c.produced);
        for (std::size_t i = c.produced; i < into.size(); ++i)
            EXPECT_EQ(into[i], 0xAB) << "byte not produced was changed at " << i;
    }

    // Random streams: nothing but the sanitizers to check, and the length.
    std::mt19937 rng(5);
    // Both lengths can come out as 0, so empty streams and empty outputs are drawn as well.
    for (int round = 0; round < 2000; ++round) {
        Bytes stream(rng() % 64);
        for (auto& b : stream)
            b = static_cast<std::uint8_t>(rng());
        const std::size_t length = rng() % 300;
        EXPECT_EQ(format80_decode(stream, length).size(), length);
    }
}

namespace {
// The commands carried out one output byte at a time, every byte checked:
// what the decoder's block copies must equal. `problem`, when given, gets
// the first reason why the stream is not clean, as the checked decoder words it.
std::size_t referenceDecode(const Bytes& s, Bytes& out, std::string* problem = nullptr)
{
    // r is the position of the next command byte; w counts the bytes produced and is also where
    // the next one goes.
    std::size_t r = 0, w = 0;
    // Later reasons are dropped, so the order of the checks below decides which one is told. w is
    // read at the moment of the call: a check made before a command writes names the byte where
    // that command begins.
    auto note = [&](const char* what) {
        if (problem && problem->empty())
            *problem = std::string(what) + " (at output byte " + std::to_string(w) + ")";
    };
    auto copy = [&](std::ptrdiff_t from, std::size_t count) {
        if (count > out.size() - w)
            note("a command that runs past the end of the output");
        // Testing the start of the source is enough, because from and w advance together and a
        // source behind w stays behind it. A copy of no bytes, or one into a full output, reads
        // nothing and is not reported.
        if (count > 0 && w < out.size() && (from < 0 || static_cast<std::size_t>(from) >= w))
            note("a copy from bytes not yet produced");
        // Going byte by byte lets a copy read what it has just written: one byte back with count
        // 10 repeats that byte ten times. A source before the start gives 0 until from reaches 0
        // and real bytes after that.
        for (std::size_t i = 0; i < count && w < out.size(); ++i, ++from, ++w)
            out[w] = from >= 0 && static_cast<std::size_t>(from) < w ? out[static_cast<std::size_t>(from)] : 0;
    };
    // Reads two bytes, low byte first, without a bounds check, so each caller compares left with
    // the command's operand size beforehand.
    auto word = [&](std::size_t at) { return std::size_t{s[at]} | (std::size_t{s[at + 1]} << 8); };
    auto cutOff = [&] { note("a command cut off by the end of the stream"); };
    bool ended = false;
    // A full output ends the loop before the end command is read; the checks after the loop look
    // for it at r.
    while (r < s.size() && w < out.size()) {
        const std::uint8_t cmd = s[r];
        const std::size_t left = s.size() - r - 1;
        if (cmd == 0x80) {
            ended = true;
            break;
        }
        if ((cmd & 0x80) == 0) {
            if (left < 1) {
                cutOff();
                break;
            }
            // The offset has 12 bits, the low four of the command byte above the whole second
            // byte: 0x01 0x01 is 257 back.
            const std::size_t offset = (std::size_t{cmd & 0x0Fu} << 8) | s[r + 1];
            copy(static_cast<std::ptrdiff_t>(w) - static_cast<std::ptrdiff_t>(offset), ((cmd >> 4) & 7) + 3u);
            r += 2;
        } else if ((cmd & 0x40) == 0) {
            const std::size_t n = cmd & 0x3F;
            // Just the literal bytes present in the stream are held against the output. A literal
            // of 5 with 2 bytes left and room for 3 is thus reported as cut off, not as running
            // past the output.
            if (std::min(n, left) > out.size() - w)
                note("a command that runs past the end of the output");
            for (std::size_t i = 0; i < n && i < left && w < out.size(); ++i)
                out[w++] = s[r + 1 + i];
            if (n > left) {
                cutOff();
                break;
            }
            r += 1 + n;
        } else if (cmd == 0xFE) {
            if (left < 3) {
                cutOff();
                break;
            }
            if (word(r + 1) > out.size() - w)
                note("a command that runs past the end of the output");
            for (std::size_t i = 0; i < word(r + 1) && w < out.size(); ++i)
                out[w++] = s[r + 3];
            r += 4;
        } else if (cmd == 0xFF) {
            if (left < 4) {
                cutOff();
                break;
            }
            copy(static_cast<std::ptrdiff_t>(word(r + 3)), word(r + 1));
            r += 5;
        } else {
            if (left < 2) {
                cutOff();
                break;
            }
            // 0xFE and 0xFF have both top bits set too and are handled above, so the count field
            // ends at 0x3D here and the longest such copy is 61 + 3 = 64 bytes.
            copy(static_cast<std::ptrdiff_t>(word(r + 1)), (cmd & 0x3Fu) + 3u);
            r += 3;
        }
    }
    // These apply to the stream as a whole and are told only if no command was reported before.
    // For a clean stream the output is full, r stands on 0x80, and that is the last byte.
    if (w < out.size())
        note("the commands end before the output is full");
    else if (!ended && (r >= s.size() || s[r] != 0x80))
        note("no end command after the output is full");
    else if (r + 1 != s.size())
        note("bytes after the end command");
    return w;
}
} // namespace

// Random streams rich in copies of every kind (back-references that overlap
// their output at any distance, sources before the start or not yet
// produced, counts past the end): the same bytes as one byte at a time.
TEST(Format80, BlockCopiesEqualByteByByteDecoding)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 20000; ++round) {
        Bytes stream;
        const int commands = static_cast<int>(rng() % 12);
        for (int k = 0; k < commands; ++k) {
            switch (rng() % 5) {
            case 0: { // literal
                const std::uint8_t n = static_cast<std::uint8_t>(1 + rng() % 20);
                stream.push_back(static_cast<std::uint8_t>(0x80 | n));
                for (int i = 0; i < n; ++i)
                    stream.push_back(static_cast<std::uint8_t>(rng()));
                break;
            }
            case 1: // relative copy, short offsets mostly
                // The mask leaves the high offset bits 0, so offsets run from 0 to 23 against
                // counts of 3 to 10, and many copies overlap their own output.
                stream.push_back(static_cast<std::uint8_t>(rng() & 0x70));
                stream.push_back(static_cast<std::uint8_t>(rng() % 24));
                break;
            case 2: // short absolute copy
                // The remainder stays below 0x3E so that the byte cannot become 0xFE or 0xFF,
                // which are other commands with other lengths.
                stream.push_back(static_cast<std::uint8_t>(0xC0 | (rng() % 0x3E)));
                stream.push_back(static_cast<std::uint8_t>(rng() % 80));
                stream.push_back(0);
                break;
            case 3: // long copy
                // The count reaches 199 + 256 = 455, more than the longest output of 399, so some
                // copies have to be cut off.
                stream.insert(stream.end(), {0xFF, static_cast<std::uint8_t>(rng() % 200), static_cast<std::uint8_t>(rng() % 2),
                                             static_cast<std::uint8_t>(rng() % 120), 0});
                break;
            default: // paint
                stream.insert(stream.end(), {0xFE, static_cast<std::uint8_t>(rng() % 90), 0, static_cast<std::uint8_t>(rng())});
                break;
            }
        }
        if (rng() % 4 == 0 && !stream.empty())
            stream.resize(rng() % stream.size()); // cut off anywhere
        const std::size_t length = rng() % 400;
        // Both buffers start with the same marker, so comparing them whole also shows a write
        // beyond the produced bytes.
        Bytes expected(length, 0xAB), got(length, 0xAB);
        const std::size_t produced = referenceDecode(stream, expected);
        ASSERT_EQ(format80_decodeInto(stream, got), produced) << "round " << round;
        ASSERT_EQ(got, expected) << "round " << round;
    }
}

// Long streams of commands of every kind, most of them clean, a few that are
// not (copies from offset 0, from bytes not produced, overlapping their own
// output), cut a few bytes short of their end and run into outputs a few
// bytes short of or past what they make: the same bytes and the same problem
// as one byte at a time, wherever the end of the stream or of the output
// falls.
TEST(Format80, LongStreamsCutNearTheirEndsDecodeAsByteByByte)
{
    std::mt19937 rng(80);
    for (int round = 0; round < 3000; ++round) {
        Bytes stream;
        // Steers copy sources towards bytes already written. A relative copy makes 3 to 10 bytes
        // and is counted as 6, a short absolute one makes 3 to 64 and is counted as 32.
        std::size_t made = 0; // bytes the commands make, roughly
        const int commands = 20 + static_cast<int>(rng() % 120);
        for (int k = 0; k < commands; ++k) {
            const bool odd = rng() % 16 == 0; // a command that is not clean
            switch (rng() % 6) {
            case 0:
            case 1: { // literal, any length
                const std::uint8_t n = static_cast<std::uint8_t>(1 + rng() % 63);
                stream.push_back(static_cast<std::uint8_t>(0x80 | n));
                for (int i = 0; i < n; ++i)
                    stream.push_back(static_cast<std::uint8_t>(rng()));
                made += n;
                break;
            }
            case 2: { // relative copy
                // 4095 is the largest offset the command's 12 bits can hold. The odd case draws 0
                // to 10, where 0 points at the byte about to be written.
                const std::size_t back = odd ? rng() % 11 : 1 + rng() % std::max<std::size_t>(1, std::min<std::size_t>(made, 4095));
                stream.push_back(static_cast<std::uint8_t>((rng() & 0x70) | (back >> 8)));
                stream.push_back(static_cast<std::uint8_t>(back & 0xFF));
                made += 6;
                break;
            }
            case 3: { // short absolute copy
                // The odd case aims from 4 before to 3 after the estimated write position. With
                // made below 4 the subtraction can wrap, and the low 16 bits then give a position
                // near 65535, far beyond the output.
                const std::size_t from = odd ? made + rng() % 8 - 4 : rng() % std::max<std::size_t>(1, made);
                stream.insert(stream.end(), {static_cast<std::uint8_t>(0xC0 | (rng() % 0x3E)),
                                             static_cast<std::uint8_t>(from & 0xFF), static_cast<std::uint8_t>(from >> 8)});
                made += 32;
                break;
            }
            case 4: { // long copy
                const std::size_t count = rng() % (odd ? 400 : 120);
                const std::size_t from = odd ? made + rng() % 8 - 4 : rng() % std::max<std::size_t>(1, made);
                stream.insert(stream.end(), {0xFF, static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8),
                                             static_cast<std::uint8_t>(from & 0xFF), static_cast<std::uint8_t>(from >> 8)});
                made += count;
                break;
            }
            default: { // paint, mostly short
                const std::size_t count = rng() % 4 == 0 ? rng() % 300 : rng() % 20;
                stream.insert(stream.end(), {0xFE, static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8),
                                             static_cast<std::uint8_t>(rng())});
                made += count;
                break;
            }
            }
        }
        stream.push_back(0x80);
        // Too large to be filled: at most 139 commands of at most 399 bytes make 55461, below
        // 65536. natural is therefore the exact number of bytes the uncut stream makes.
        Bytes whole(1 << 16);
        const std::size_t natural = referenceDecode(stream, whole);
        // Takes off 0 to 71 bytes, after natural was measured. The longest literal and the end
        // command together are 65 bytes, so the cut can fall inside the last command or before it.
        if (rng() % 2 == 0)
            stream.resize(stream.size() - std::min<std::size_t>(stream.size(), rng() % 72));
        const std::size_t shift = rng() % 4 == 0 ? 70 : rng() % 141; // 70: exactly what it makes
        // The length lies between natural - 70 and natural + 70. Comparing the sum with 70 first
        // keeps the unsigned subtraction from wrapping: natural 30 with shift 10 gives 0.
        const std::size_t length = natural + shift >= 70 ? natural + shift - 70 : 0;
        Bytes expected(length, 0xAB), got(length, 0xAB), checked(length, 0xAB);
        std::string expectedProblem, problem;
        const std::size_t produced = referenceDecode(stream, expected, &expectedProblem);
        ASSERT_EQ(format80_decodeInto(stream, got), produced) << "round " << round;
        ASSERT_EQ(got, expected) << "round " << round;
        // The messages are compared whole, with the output byte they name, so the checked decoder
        // has to find the same problem first and at the same position.
        ASSERT_EQ(format80_decodeChecked(stream, checked, problem), produced) << "round " << round;
        ASSERT_EQ(checked, expected) << "round " << round;
        ASSERT_EQ(problem, expectedProblem) << "round " << round;
    }
}

// The checked decoder gives the tolerant decoder's output and tells why a
// stream is not a clean chunk.
TEST(Format80, CheckedDecodingTellsWhyAStreamIsNotClean)
{
    struct Case {
        const char* what;
        Bytes stream;
        std::size_t outputLength;
        const char* problem; // a part of the reason, "" for a clean stream
    };
    // Where a stream has two problems, the earlier one is expected: the literal cut off by the
    // stream also leaves its output unfilled. The two copies from bytes not yet produced make
    // exactly 1 + 3 = 4 bytes, so no overrun is reported ahead of them.
    const Case cases[] = {
        {"literal and end", {0x83, 1, 2, 3, 0x80}, 3, ""},
        {"paint and end", {0xFE, 4, 0, 9, 0x80}, 4, ""},
        {"copy of the byte just written", {0x81, 5, 0x70, 0x01, 0x80}, 11, ""},
        {"absolute copies inside the output", {0x84, 1, 2, 3, 4, 0xC0, 0x01, 0x00, 0x80}, 7, ""},
        {"no end command", {0x83, 1, 2, 3}, 3, "no end command"},
        {"end before the output is full", {0x81, 6, 0x80}, 3, "end before the output is full"},
        {"bytes after the end command", {0x83, 1, 2, 3, 0x80, 0x81, 7}, 3, "bytes after the end command"},
        {"paint past the output", {0xFE, 5, 0, 9, 0x80}, 4, "past the end of the output"},
        {"literal past the output", {0x84, 1, 2, 3, 4, 0x80}, 3, "past the end of the output"},
        {"copy of a byte not yet produced", {0x81, 9, 0x00, 0x00, 0x80}, 4, "not yet produced"},
        {"absolute copy beyond the output", {0x81, 9, 0xC0, 3, 0, 0x80}, 4, "not yet produced"},
        {"command cut off by the stream", {0x81, 1, 0xFE, 2}, 3, "cut off by the end of the stream"},
        {"literal cut off by the stream", {0x85, 1, 2}, 5, "cut off by the end of the stream"},
        {"empty stream", {}, 2, "end before the output is full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes tolerant(c.outputLength, 0xAB), checked(c.outputLength, 0xAB);
        const std::size_t produced = format80_decodeInto(c.stream, tolerant);
        // The old text has to be gone after the call: a clean stream must leave the string empty,
        // not untouched.
        std::string problem = "stale";
        EXPECT_EQ(format80_decodeChecked(c.stream, checked, problem), produced);
        EXPECT_EQ(checked, tolerant);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }

    // Whatever the stream, the output is the tolerant decoder's.
    std::mt19937 rng(11);
    for (int round = 0; round < 2000; ++round) {
        Bytes stream(rng() % 64);
        for (auto& b : stream)
            b = static_cast<std::uint8_t>(rng());
        const std::size_t length = rng() % 300;
        Bytes tolerant(length, 0xCD), checked(length, 0xCD);
        std::string problem;
        EXPECT_EQ(format80_decodeChecked(stream, checked, problem), format80_decodeInto(stream, tolerant));
        EXPECT_EQ(checked, tolerant);
    }

    // What the encoder writes is clean.
    Bytes layer(8192 * 4);
    // Three random bytes alternate with four of 0x11. Where a neighbouring random byte happens to
    // be 0x11 as well, the run reaches five and a paint appears among the literals.
    for (std::size_t i = 0; i < layer.size(); ++i)
        layer[i] = static_cast<std::uint8_t>(i % 7 < 3 ? rng() : 0x11);
    for (const Bytes& stream : chunksOf(format80_encode(layer, 4))) {
        // Has to be the chunk's exact decoded size, 32768 / 4; a larger buffer would be reported
        // as not filled.
        Bytes out(8192);
        std::string problem;
        format80_decodeChecked(stream, out, problem);
        EXPECT_EQ(problem, "");
    }
}
