#include "core/Random.h"

namespace quib {

int random_next(Random& random)
{
    // Linear congruential step; the upper 15 bits of the low word pair are
    // the better-mixed ones.
    random.state = random.state * 214013u + 2531011u;
    return static_cast<int>((random.state >> 16) & 0x7FFF);
}

} // namespace quib
