#include "core/Random.h"

namespace quib {

namespace {
constexpr std::uint32_t kStart = 1;
std::uint32_t state = kStart;
} // namespace

int random_next()
{
    // Linear congruential step; the upper 15 bits of the low word pair are
    // the better-mixed ones.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

void random_restart() { state = kStart; }

} // namespace quib
