#pragma once
// A small picture kept as the runs of its opaque pixels, row by row, and
// written straight into the scanlines of an RGB32 image. For a picture whose
// every pixel is either opaque or wholly transparent this gives exactly the
// pixels QPainter::drawImage gives at a whole-pixel position without a
// transform (source over: an opaque pixel replaces what lies under it, a
// transparent one leaves it), without the painter's cost for each call; a
// frame draws thousands of such pictures.
#include <QImage>

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quib {

// Where the runs are written: the pixels of an RGB32 image, taken once a
// frame (a painter may draw into the same image between the runs).
struct PixelTarget {
    QRgb* bits = nullptr;
    std::ptrdiff_t stride = 0; // in pixels
    int width = 0, height = 0;
    // Null (bits == nullptr) for an image of another format.
    static PixelTarget of(QImage& image);
};

// The pixels of a frame drawn over, row by row in groups of kGroup pixels
// (a bit each): what a repaint must copy back from the frame's ground.
class CoverMask {
public:
    static constexpr int kGroup = 4;
    // Nothing covered, for a frame of width x height pixels.
    void reset(int width, int height);
    // Pixels x0 .. x1 by y0 .. y1 (past the last), clipped to the frame.
    void mark(int x0, int y0, int x1, int y1);
    // Pixels x0 .. x1 of row y, both within the frame.
    void markRow(int y, int x0, int x1)
    {
        if (x0 >= x1)
            return;
        std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(words_);
        const int g0 = x0 / kGroup, g1 = (x1 - 1) / kGroup; // the first and the last group
        const int w0 = g0 >> 6, w1 = g1 >> 6;
        const std::uint64_t head = ~std::uint64_t{0} << (g0 & 63), tail = ~std::uint64_t{0} >> (63 - (g1 & 63));
        if (w0 == w1) {
            row[w0] |= head & tail;
            return;
        }
        row[w0] |= head;
        for (int w = w0 + 1; w < w1; ++w)
            row[w] = ~std::uint64_t{0};
        row[w1] |= tail;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    // Calls `copy(y, x0, x1)` for every run of covered pixels, row by row.
    template <class Copy>
    void forEachRun(Copy&& copy) const;

private:
    // The first group from `from` on that is covered (or, with `clear`,
    // not covered); past the row's words when there is none.
    int next(const std::uint64_t* row, int from, bool clear) const
    {
        int w = from >> 6;
        if (w >= words_)
            return words_ * 64;
        const std::uint64_t flip = clear ? ~std::uint64_t{0} : 0;
        std::uint64_t word = (row[w] ^ flip) & (~std::uint64_t{0} << (from & 63));
        while (word == 0) {
            if (++w >= words_)
                return words_ * 64;
            word = row[w] ^ flip;
        }
        return w * 64 + __builtin_ctzll(word);
    }
    int width_ = 0, height_ = 0, words_ = 0; // words a row
    std::vector<std::uint64_t> bits_;
};

template <class Copy>
void CoverMask::forEachRun(Copy&& copy) const
{
    const int groups = (width_ + kGroup - 1) / kGroup;
    for (int y = 0; y < height_; ++y) {
        const std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(words_);
        for (int g = next(row, 0, false); g < groups;) {
            const int end = std::min(groups, next(row, g, true));
            copy(y, g * kGroup, std::min(width_, end * kGroup));
            g = end < groups ? next(row, end, false) : groups;
        }
    }
}

class OpaqueRuns {
public:
    // Takes the runs of `image` (shared, not copied). False, and nothing
    // kept, for an image of a format other than RGB32 and
    // ARGB32_Premultiplied, or one with a partly transparent pixel.
    bool make(const QImage& image);
    bool valid() const { return !image_.isNull(); }
    void clear();

    // Writes the picture with its top-left corner at (x, y), clipped to the
    // target, and marks the pixels written in `cover` when given.
    void draw(const PixelTarget& target, int x, int y, CoverMask* cover = nullptr) const;

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    // The memory the runs take beside the picture.
    std::size_t bytes() const
    {
        return (rowStart_.capacity() + rowLeft_.capacity() + rowRight_.capacity()) * sizeof(std::int32_t) +
               runs_.capacity() * sizeof(Run);
    }
    // The picture's bounds of its opaque pixels touch its edge (nothing
    // opaque lies on the outermost rows and columns otherwise).
    bool touchesEdge() const { return touchesEdge_; }

private:
    struct Run {
        std::int32_t x, length;
    };
    QImage image_;
    std::vector<std::int32_t> rowStart_; // first run of each row, and the end
    std::vector<Run> runs_;
    // The columns from the first run's start to the last run's end of each
    // row (what a row marks in a cover mask); empty rows 0, 0.
    std::vector<std::int32_t> rowLeft_, rowRight_;
    bool touchesEdge_ = false;
};

} // namespace quib
