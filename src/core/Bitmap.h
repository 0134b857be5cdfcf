#pragma once
// An opaque picture loaded through the shell. The core only stores and hands
// these out; the window layer knows what is inside.
#include <memory>

namespace quib {

class Bitmap {
public:
    virtual ~Bitmap() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

using BitmapPtr = std::shared_ptr<const Bitmap>;

} // namespace quib
