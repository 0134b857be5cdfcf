/*
 * Splits a picture into runs of opaque pixels once, then copies those runs into a frame as often
 * as needed, with no blending. make() scans the pixels and fills the run list, the row index and
 * the per-row bounds; draw() reads them together with the shared image and clips to the
 * PixelTarget. A CoverMask given to draw() must already be reset to the target's size, because
 * markRow() does no clipping.
 */
#include "render/OpaqueRuns.h"

#include <algorithm>
#include <cstring>

namespace quib {

PixelTarget PixelTarget::of(QImage& image)
{
    PixelTarget t;
    if (image.format() != QImage::Format_RGB32 || image.isNull())
        return t;
    // bits() detaches a shared image, so writes reach this image alone. The pointer goes stale
    // once the image is reassigned or detaches again.
    t.bits = reinterpret_cast<QRgb*>(image.bits());
    t.stride = image.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(QRgb));
    t.width = image.width();
    t.height = image.height();
    return t;
}

void CoverMask::reset(int width, int height)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounds up twice, pixels to groups and groups to 64-bit words: width 1021 gives 256 groups in
    // 4 words, 1025 gives 257 groups in 5.
    words_ = ((width_ + kGroup - 1) / kGroup + 63) / 64;
    bits_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height_), 0);
}

void CoverMask::mark(int x0, int y0, int x1, int y1)
{
    x0 = std::max(0, x0), y0 = std::max(0, y0);
    x1 = std::min(width_, x1), y1 = std::min(height_, y1);
    for (int y = y0; y < y1; ++y)
        markRow(y, x0, x1);
}

void OpaqueRuns::clear()
{
    image_ = QImage();
    rowStart_.clear();
    runs_.clear();
    rowLeft_.clear();
    rowRight_.clear();
    touchesEdge_ = false;
}

bool OpaqueRuns::make(const QImage& image)
{
    clear();
    const bool opaque = image.format() == QImage::Format_RGB32;
    if (image.isNull() || (!opaque && image.format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    const int w = image.width(), h = image.height();
    rowStart_.reserve(static_cast<std::size_t>(h) + 1);
    for (int y = 0; y < h; ++y) {
        rowStart_.push_back(static_cast<std::int32_t>(runs_.size()));
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (opaque) {
            runs_.push_back({0, w});
            continue;
        }
        for (int x = 0; x < w;) {
            const QRgb alpha = line[x] >> 24;
            // A transparent pixel with colour would add it under source over.
            if ((alpha != 0 && alpha != 0xFF) || (alpha == 0 && line[x] != 0)) {
                clear();
                return false;
            }
            int end = x + 1;
            // A transparent stretch also ends at a pixel with colour, so that the next turn of the
            // outer loop meets and rejects it. Alphas 0, 255, 255, 0 give the single run {1, 2}.
            while (end < w && (line[end] >> 24) == alpha && (alpha != 0 || line[end] == 0))
                ++end;
            if (alpha == 0xFF)
                runs_.push_back({x, end - x});
            x = end;
        }
    }
    // The extra entry closes the last row: row y owns the runs from rowStart_[y] up to rowStart_[y
    // + 1], an empty range when nothing in it is opaque.
    rowStart_.push_back(static_cast<std::int32_t>(runs_.size()));
    for (int y = 0; y < h; ++y) {
        const Run* first = runs_.data() + rowStart_[static_cast<std::size_t>(y)];
        const Run* last = runs_.data() + rowStart_[static_cast<std::size_t>(y) + 1];
        const bool empty = first == last;
        rowLeft_.push_back(empty ? 0 : first->x);
        rowRight_.push_back(empty ? 0 : (last - 1)->x + (last - 1)->length);
        touchesEdge_ = touchesEdge_ || (!empty && (y == 0 || y == h - 1 || rowLeft_.back() == 0 || rowRight_.back() == w));
    }
    // Set last, so valid() turns true only after a complete scan.
    image_ = image;
    return true;
}

void OpaqueRuns::draw(const PixelTarget& target, int x, int y, CoverMask* cover) const
{
    if (!target.bits || image_.isNull())
        return;
    const int w = image_.width(), h = image_.height();
    if (x >= target.width || y >= target.height || x + w <= 0 || y + h <= 0)
        return;
    // Rows and columns are clipped in picture coordinates: a picture 10 wide at x = -3 in a target
    // 8 wide keeps columns 3 to 9.
    const int y0 = std::max(0, -y), y1 = std::min(h, target.height - y);
    // The picture's columns that lie inside the target.
    const int left = std::max(0, -x), right = std::min(w, target.width - x);
    const bool whole = left == 0 && right == w;
    const auto* source = reinterpret_cast<const QRgb*>(image_.constBits());
    const std::ptrdiff_t sourceStride = image_.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(QRgb));
    for (int row = y0; row < y1; ++row) {
        const QRgb* from = source + row * sourceStride;
        // Offset by x so that one column index serves both rows; with a negative x, only indices
        // from `left` on fall inside the target row.
        QRgb* to = target.bits + (y + row) * target.stride + x;
        const Run* run = runs_.data() + rowStart_[static_cast<std::size_t>(row)];
        const Run* end = runs_.data() + rowStart_[static_cast<std::size_t>(row) + 1];
        for (; run != end; ++run) {
            int a = run->x, b = run->x + run->length;
            if (!whole) {
                a = std::max(a, left);
                b = std::min(b, right);
                if (a >= b)
                    continue;
            }
            // Short runs (most of them below 100 %) without a call.
            if (b - a <= 8)
                for (int k = a; k < b; ++k)
                    to[k] = from[k];
            else
                std::memcpy(to + a, from + a, static_cast<std::size_t>(b - a) * sizeof(QRgb));
        }
        if (cover) {
            // Marks one span per row, gaps between runs included. An empty row has bounds 0, 0,
            // which gives a >= b, and markRow() ignores it.
            const int a = std::max(rowLeft_[static_cast<std::size_t>(row)], left);
            const int b = std::min(rowRight_[static_cast<std::size_t>(row)], right);
            cover->markRow(y + row, x + a, x + b);
        }
    }
}

} // namespace quib
