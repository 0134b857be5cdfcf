#include "core/Format80.h"

#include "core/Text.h"

#include <algorithm>
#include <cstring>

namespace quib {

namespace {

constexpr std::uint8_t kEnd = 0x80;
constexpr std::uint8_t kPaint = 0xFE;
constexpr std::uint8_t kLongCopy = 0xFF;
constexpr std::uint8_t kChunkMark = 0x20;
constexpr std::size_t kMaxLiteral = 63;
constexpr std::size_t kMinPaint = 5;
constexpr std::size_t kMaxCount = 0xFFFF;

// Copies bytes that do not overlap: the short copies most commands make
// byte by byte (cheaper than a call), the longer ones with memcpy.
inline void copyBytes(std::uint8_t* dst, const std::uint8_t* src, std::size_t count)
{
    if (count <= 16) {
        for (std::size_t i = 0; i < count; ++i)
            dst[i] = src[i];
    } else {
        std::memcpy(dst, src, count);
    }
}

// Output being rebuilt: `w` bytes produced so far. `problem`, when given,
// receives the first reason why the stream is not clean.
struct Output {
    std::span<std::uint8_t> bytes;
    std::size_t w = 0;
    std::string* problem = nullptr;

    std::size_t room() const { return bytes.size() - w; }

    void note(const char* what)
    {
        if (problem && problem->empty())
            *problem = text_format("%s (at output byte %d)", what, static_cast<int>(w));
    }

    std::size_t take(std::size_t count)
    {
        if (count > room())
            note("a command that runs past the end of the output");
        return std::min(count, room());
    }

    // Copies `count` bytes from absolute position `from` (which may lie
    // before the start) as if one at a time: a source that overlaps the
    // bytes being written repeats them, and unproduced source bytes read as
    // 0. The bound is checked once; a source wholly produced is one memcpy.
    void copyFrom(std::ptrdiff_t from, std::size_t count)
    {
        count = take(count);
        if (count == 0)
            return;
        std::uint8_t* const dst = bytes.data() + w;
        if (from >= 0 && static_cast<std::size_t>(from) + count <= w) {
            copyBytes(dst, bytes.data() + from, count);
            w += count;
            return;
        }
        if (from < 0 || static_cast<std::size_t>(from) >= w)
            note("a copy from bytes not yet produced");
        if (from >= 0 && static_cast<std::size_t>(from) >= w) {
            // Every source byte lies at or after the byte being written.
            std::memset(dst, 0, count);
            w += count;
            return;
        }
        std::size_t i = 0;
        if (from < 0) {
            // Bytes before the start read as 0.
            const std::size_t zeros = std::min(count, static_cast<std::size_t>(-from));
            std::memset(dst, 0, zeros);
            i = zeros;
        }
        // The rest overlaps the bytes being written: it repeats them.
        const std::uint8_t* const base = bytes.data();
        if (i == 0) {
            // The source starts `distance` bytes back: the output repeats
            // those bytes, so the copy grows by doubling a run that is a
            // whole number of repetitions.
            const std::size_t distance = w - static_cast<std::size_t>(from);
            if (distance == 1) {
                std::memset(dst, base[from], count);
            } else {
                std::size_t done = std::min(distance, count);
                copyBytes(dst, base + from, done);
                while (done < count) {
                    const std::size_t n = std::min(done, count - done);
                    copyBytes(dst + done, dst, n);
                    done += n;
                }
            }
        } else {
            for (; i < count; ++i)
                dst[i] = base[from + static_cast<std::ptrdiff_t>(i)];
        }
        w += count;
    }

    void fill(std::uint8_t value, std::size_t count)
    {
        count = take(count);
        std::memset(bytes.data() + w, value, count);
        w += count;
    }
};

std::size_t word(std::span<const std::uint8_t> s, std::size_t at)
{
    return std::size_t{s[at]} | (std::size_t{s[at + 1]} << 8);
}

// Fixed-size moves: a constant-size memcpy is a single load or store.
template <std::size_t N> struct Block {
    std::uint8_t b[N];
};

template <std::size_t N> inline Block<N> load(const std::uint8_t* p)
{
    Block<N> v;
    std::memcpy(&v, p, N);
    return v;
}

template <std::size_t N> inline void store(std::uint8_t* p, const Block<N>& v) { std::memcpy(p, &v, N); }

// Copies `count` (1..64) bytes that do not overlap with fixed-size moves
// from each end, all read before any is written: no byte outside the
// source is read and none outside the destination is written.
inline void copyShort(std::uint8_t* dst, const std::uint8_t* src, std::size_t count)
{
    if (count >= 32) {
        const auto a = load<16>(src), b = load<16>(src + 16);
        const auto c = load<16>(src + count - 32), d = load<16>(src + count - 16);
        store(dst, a);
        store(dst + 16, b);
        store(dst + count - 32, c);
        store(dst + count - 16, d);
    } else if (count >= 16) {
        const auto head = load<16>(src), tail = load<16>(src + count - 16);
        store(dst, head);
        store(dst + count - 16, tail);
    } else if (count >= 8) {
        const auto head = load<8>(src), tail = load<8>(src + count - 8);
        store(dst, head);
        store(dst + count - 8, tail);
    } else if (count >= 4) {
        const auto head = load<4>(src), tail = load<4>(src + count - 4);
        store(dst, head);
        store(dst + count - 4, tail);
    } else {
        const std::uint8_t a = src[0], b = src[count / 2], c = src[count - 1];
        dst[0] = a;
        dst[count / 2] = b;
        dst[count - 1] = c;
    }
}

inline void copyAny(std::uint8_t* dst, const std::uint8_t* src, std::size_t count)
{
    if (count <= 64)
        copyShort(dst, src, count);
    else
        std::memcpy(dst, src, count);
}

// Writes `value` `count` times (0 allowed), short runs with fixed-size stores.
inline void fillAny(std::uint8_t* dst, std::uint8_t value, std::size_t count)
{
    if (count > 16 && count <= 64) {
        Block<16> pattern;
        std::memset(pattern.b, value, 16);
        store(dst, pattern);
        store(dst + count - 16, pattern);
        if (count > 32) {
            store(dst + 16, pattern);
            store(dst + count - 32, pattern);
        }
    } else if (count >= 8 && count <= 16) {
        const std::uint64_t pattern = 0x0101010101010101ull * value;
        std::memcpy(dst, &pattern, 8);
        std::memcpy(dst + count - 8, &pattern, 8);
    } else if (count < 8) {
        for (std::size_t i = 0; i < count; ++i)
            dst[i] = value;
    } else {
        std::memset(dst, value, count);
    }
}

// Every command but a literal fits in this many stream bytes with its
// parameters (the long copy); a literal checks its own length.
constexpr std::size_t kStreamMargin = 5;

// Carries out commands from `r`, `w` on while the whole command lies inside
// the stream, fits in the output and copies only bytes already produced, so
// that nothing about it can be a problem. Stops before the first command that
// is not such (the end command among them), or when the stream has fewer
// than kStreamMargin bytes left or the output is full; the careful path
// takes over from there.
inline void fastRun(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out, std::size_t& rIo,
                    std::size_t& wIo)
{
    const std::uint8_t* const s = stream.data();
    std::uint8_t* const o = out.data();
    const std::size_t size = stream.size();
    const std::size_t osize = out.size();
    std::size_t r = rIo, w = wIo;
    while (size - r >= kStreamMargin && w < osize) {
        const std::uint8_t cmd = s[r];
        const std::size_t room = osize - w;
        if ((cmd & 0x80) == 0) {
            const std::size_t count = ((cmd >> 4) & 0x07) + 3;
            const std::size_t offset = (std::size_t{cmd & 0x0Fu} << 8) | s[r + 1];
            if (count > room || offset > w)
                break;
            if (offset >= count)
                copyShort(o + w, o + w - offset, count);
            else if (offset == 1)
                fillAny(o + w, o[w - 1], count);
            else
                break; // overlapping at a longer distance, or offset 0
            w += count;
            r += 2;
        } else if ((cmd & 0x40) == 0) {
            const std::size_t n = cmd & 0x3F;
            if (n == 0 || n > room || n >= size - r)
                break; // n == 0: the end command; n >= size - r: cut off
            copyAny(o + w, s + r + 1, n);
            w += n;
            r += 1 + n;
        } else {
            std::size_t count, from, length;
            if (cmd == kPaint) {
                count = std::size_t{s[r + 1]} | (std::size_t{s[r + 2]} << 8);
                if (count > room)
                    break;
                fillAny(o + w, s[r + 3], count);
                w += count;
                r += 4;
                continue;
            }
            if (cmd == kLongCopy) {
                count = std::size_t{s[r + 1]} | (std::size_t{s[r + 2]} << 8);
                from = std::size_t{s[r + 3]} | (std::size_t{s[r + 4]} << 8);
                length = 5;
            } else {
                count = std::size_t{cmd & 0x3Fu} + 3;
                from = std::size_t{s[r + 1]} | (std::size_t{s[r + 2]} << 8);
                length = 3;
            }
            if (count > room || from + count > w)
                break;
            if (count != 0)
                copyAny(o + w, o + from, count);
            w += count;
            r += length;
        }
    }
    rIo = r;
    wIo = w;
}

std::size_t decode(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out, std::string* problem)
{
    Output o{out, 0, problem};
    std::size_t r = 0;
    bool ended = false;
    auto cutOff = [&] { o.note("a command cut off by the end of the stream"); };
    for (;;) {
        fastRun(stream, out, r, o.w);
        // One command the careful way: near the ends, or one that is a problem.
        if (!(r < stream.size() && o.room() > 0))
            break;
        const std::uint8_t cmd = stream[r];
        const std::size_t left = stream.size() - r - 1; // bytes after the command byte
        if (cmd == kEnd) {
            ended = true;
            break;
        }
        if ((cmd & 0x80) == 0) {
            if (left < 1) {
                cutOff();
                break;
            }
            const std::size_t count = ((cmd >> 4) & 0x07) + 3;
            const std::size_t offset = (std::size_t{cmd & 0x0Fu} << 8) | stream[r + 1];
            o.copyFrom(static_cast<std::ptrdiff_t>(o.w) - static_cast<std::ptrdiff_t>(offset), count);
            r += 2;
        } else if ((cmd & 0x40) == 0) {
            const std::size_t n = cmd & 0x3F;
            const std::size_t taken = std::min({n, left, o.take(std::min(n, left))});
            copyBytes(o.bytes.data() + o.w, stream.data() + r + 1, taken);
            o.w += taken;
            if (n > left) {
                cutOff();
                break; // the stream ends inside the literal
            }
            r += 1 + n;
        } else if (cmd == kPaint) {
            if (left < 3) {
                cutOff();
                break;
            }
            o.fill(stream[r + 3], word(stream, r + 1));
            r += 4;
        } else if (cmd == kLongCopy) {
            if (left < 4) {
                cutOff();
                break;
            }
            o.copyFrom(static_cast<std::ptrdiff_t>(word(stream, r + 3)), word(stream, r + 1));
            r += 5;
        } else {
            if (left < 2) {
                cutOff();
                break;
            }
            o.copyFrom(static_cast<std::ptrdiff_t>(word(stream, r + 1)), std::size_t{cmd & 0x3Fu} + 3);
            r += 3;
        }
    }
    if (problem && problem->empty()) {
        if (o.room() > 0)
            o.note("the commands end before the output is full");
        else if (!ended && (r >= stream.size() || stream[r] != kEnd))
            o.note("no end command after the output is full");
        else if (r + 1 != stream.size())
            o.note("bytes after the end command");
    }
    return o.w;
}

} // namespace

std::size_t format80_decodeInto(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out)
{
    return decode(stream, out, nullptr);
}

std::size_t format80_decodeChecked(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out,
                                   std::string& problem)
{
    problem.clear();
    return decode(stream, out, &problem);
}

std::vector<std::uint8_t> format80_decode(std::span<const std::uint8_t> stream, std::size_t outputLength)
{
    std::vector<std::uint8_t> out(outputLength, 0);
    format80_decodeInto(stream, out);
    return out;
}

namespace {

// Reports the whole percentage of the source done whenever it changes. The next position at which it can change is kept so that the
// common case costs one comparison.
class PackProgress {
public:
    PackProgress(std::size_t total, const Progress& report) : total_(total), report_(report) {}

    void at(std::size_t done)
    {
        if (done < next_)
            return;
        const std::size_t percent = 100 * done / total_;
        if (!shown_ || percent != last_) {
            shown_ = true;
            last_ = percent;
            if (report_)
                report_(static_cast<int>(percent));
        }
        // Smallest position whose percentage is above `percent`.
        next_ = ((percent + 1) * total_ + 99) / 100;
    }

private:
    std::size_t total_;
    const Progress& report_;
    std::size_t next_ = 0;
    std::size_t last_ = 0;
    bool shown_ = false;
};

// The length of the run of `value` that starts at `bytes` (whose first byte
// is `value`), at most `limit`: eight bytes are compared at a time, since
// whole chunks of one value are common.
std::size_t runLength(const std::uint8_t* bytes, std::size_t limit, std::uint8_t value)
{
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    std::size_t run = 1;
    while (run + 8 <= limit) {
        std::uint64_t word;
        std::memcpy(&word, bytes + run, 8);
        if (word != pattern)
            break;
        run += 8;
    }
    while (run < limit && bytes[run] == value)
        ++run;
    return run;
}

void encodeChunk(std::span<const std::uint8_t> chunk, std::size_t chunkStart, PackProgress& progress,
                 std::vector<std::uint8_t>& out)
{
    const std::size_t header = out.size();
    out.insert(out.end(), 4, 0);
    std::size_t literal = 0; // index of the open literal command, 0 for none
    std::size_t pos = 0;
    while (pos < chunk.size()) {
        progress.at(chunkStart + pos);
        const std::uint8_t value = chunk[pos];
        const std::size_t run = runLength(chunk.data() + pos, std::min(chunk.size() - pos, kMaxCount), value);
        if (run >= kMinPaint) {
            out.push_back(kPaint);
            out.push_back(static_cast<std::uint8_t>(run & 0xFF));
            out.push_back(static_cast<std::uint8_t>(run >> 8));
            out.push_back(value);
            literal = 0;
            pos += run;
            continue;
        }
        if (literal != 0 && (out[literal] & 0x3F) < kMaxLiteral) {
            ++out[literal];
        } else {
            literal = out.size();
            out.push_back(0x81);
        }
        out.push_back(value);
        ++pos;
    }
    out.push_back(kEnd);
    const std::size_t length = out.size() - header - 4;
    out[header] = static_cast<std::uint8_t>(length & 0xFF);
    out[header + 1] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
    out[header + 2] = static_cast<std::uint8_t>((length >> 16) & 0xFF);
    out[header + 3] = kChunkMark;
}

} // namespace

std::vector<std::uint8_t> format80_encode(std::span<const std::uint8_t> source, int chunkCount,
                                         const Progress& report)
{
    std::vector<std::uint8_t> out;
    if (chunkCount < 1)
        return out;
    const std::size_t chunks = static_cast<std::size_t>(chunkCount);
    const std::size_t chunkLength = source.size() / chunks;
    // Worst case: every byte a literal, one command byte per 63 of them,
    // plus header and end command.
    out.reserve(source.size() + source.size() / kMaxLiteral + chunks * 6);
    PackProgress progress(source.size(), report);
    for (std::size_t k = 0; k < chunks; ++k) {
        const std::size_t start = k * chunkLength;
        const std::size_t length = k + 1 == chunks ? source.size() - start : chunkLength;
        encodeChunk(source.subspan(start, length), start, progress, out);
    }
    return out;
}

} // namespace quib
