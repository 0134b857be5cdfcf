#pragma once
// How reading and writing report how far they are: the whole percentage
// done, each time it changes. An empty callback reports nothing.
#include <functional>

namespace quib {

using Progress = std::function<void(int percent)>;

} // namespace quib
