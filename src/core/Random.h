#pragma once
// A pseudo-random generator: 0 to 32767, the same sequence on every
// platform, never seeded. Each map owns one; it draws new scripting IDs.
#include <cstdint>

namespace quib {

struct Random {
    std::uint32_t state = 1;
    friend bool operator==(const Random&, const Random&) = default;
};

int random_next(Random& random); // 0 .. 32767

} // namespace quib
