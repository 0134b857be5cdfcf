#pragma once
// A small picture kept as the runs of its opaque pixels, row by row, and
// written straight into the scanlines of an RGB32 image. For a picture whose
// every pixel is either opaque or wholly transparent this gives exactly the
// pixels QPainter::drawImage gives at a whole-pixel position without a
// transform (source over: an opaque pixel replaces what lies under it, a
// transparent one leaves it), without the painter's cost for each call; a
// frame draws thousands of such pictures.
#include <QImage>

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

class OpaqueRuns {
public:
    // Takes the runs of `image` (shared, not copied). False, and nothing
    // kept, for an image of a format other than RGB32 and
    // ARGB32_Premultiplied, or one with a partly transparent pixel.
    bool make(const QImage& image);
    bool valid() const { return !image_.isNull(); }
    void clear();

    // Writes the picture with its top-left corner at (x, y), clipped to the
    // target.
    void draw(const PixelTarget& target, int x, int y) const;

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    // The memory the runs take beside the picture.
    std::size_t bytes() const { return rowStart_.capacity() * sizeof(std::int32_t) + runs_.capacity() * sizeof(Run); }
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
    bool touchesEdge_ = false;
};

} // namespace quib
