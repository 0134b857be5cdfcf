#include "document/TilePacks.h"

namespace quib {

// Placeholder until the LZO chunks are read.
std::optional<TileLayer> tilePack_decode(std::string_view, std::int32_t, std::int32_t) { return std::nullopt; }
std::optional<PreviewPicture> previewPack_decode(std::string_view, std::int32_t, std::int32_t) { return std::nullopt; }

} // namespace quib
