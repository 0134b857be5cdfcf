#pragma once
// A clip (document/edit/Clipboard.h) as text, for the system clipboard: a
// header section with the clip's size, then the lines of the map's own
// sections for what it holds, at cells relative to (0, 0):
//
//   [QuibClip]
//   Size=12,8
//   [Units]
//   0=GDI,QUTANK,256,3,4,64,Guard,None,0,-1,0,-1,1,1
//   [OverlayPack] ...
//
// Owners are named by house, tags by ID, so another map (another Quib
// window) reads the same objects.
#include "document/edit/Clipboard.h"

#include <optional>
#include <string>
#include <string_view>

namespace quib {

class TypeDatabase;

std::string clipText_write(const Clip& clip);
// True when the text is a clip (looks only at its header section).
bool clipText_isClip(std::string_view text);
// The clip a text holds, read with `types`; nothing when the text is not a
// clip (no [QuibClip] section with a Size of two positive numbers).
std::optional<Clip> clipText_read(const TypeDatabase& types, std::string_view text);

} // namespace quib
