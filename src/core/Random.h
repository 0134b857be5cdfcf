#pragma once
// The program's one pseudo-random generator: 0 to 32767, the same sequence on
// every platform, never seeded. It draws new scripting IDs and the random
// rocks and boxes of overlay painting.
#include <cstdint>

namespace quib {

int random_next();          // 0 .. 32767
void random_restart();      // back to the start of the sequence (tests)

} // namespace quib
