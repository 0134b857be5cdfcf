#include "document/MapPack.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<MapPack> mapPack_create() { return module_allocate<MapPack>("map pack"); }

void mapPack_reset(MapPack& r) { r = MapPack{}; }

void mapPack_destroy(std::unique_ptr<MapPack>& r) { r.reset(); }

} // namespace quib

namespace quib {
std::int16_t mapPack_getSizeWidth(const MapPack& r) { return r.sizeWidth; }
}
