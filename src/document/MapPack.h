#pragma once
// MapPack: the [Map] section and the [IsoMapPack5] text.
#include <cstdint>
#include <memory>

namespace quib {

struct MapPack {
    std::int16_t sizeWidth = 100;
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for map pack" through crash when that fails.
std::unique_ptr<MapPack> mapPack_create();
void mapPack_reset(MapPack& r);
void mapPack_destroy(std::unique_ptr<MapPack>& r);
std::int16_t mapPack_getSizeWidth(const MapPack& r);

} // namespace quib
