#pragma once
// A cell of the map: u is the cell's x, v its y. In scenario files a cell is
// one number v * 1000 + u.
#include <cstdint>

namespace quib {

struct Coordinate {
    std::int32_t u = 0;
    std::int32_t v = 0;
    friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

inline Coordinate coordinate_make(std::int32_t u, std::int32_t v) { return Coordinate{u, v}; }
inline std::int32_t coordinate_getU(Coordinate c) { return c.u; }
inline std::int32_t coordinate_getV(Coordinate c) { return c.v; }
// Cell number of a scenario file line and back.
inline long coordinate_toCellNumber(Coordinate c) { return static_cast<long>(c.v) * 1000 + c.u; }
inline Coordinate coordinate_fromCellNumber(long n)
{
    return Coordinate{static_cast<std::int32_t>(n % 1000), static_cast<std::int32_t>(n / 1000)};
}

} // namespace quib
