#pragma once
// What a change notice names: a part of the document and, for the tables,
// the slot that changed (-1: the whole part).
#include <cstdint>

namespace quib {

enum class DocPart : std::uint8_t {
    All, // the whole map (a load, a new map)
    File, // the file's name, path or modified state
    Basic,
    SpecialFlags,
    Lighting,
    Houses,
    Units,
    Infantry,
    Structures,
    Aircraft,
    Terrain,
    Waypoints,
    Celltags,
    Tubes,
    MapPack,
    OverlayPack,
    OverlayDataPack,
    PreviewPack,
    Unknown,
    Triggers,
    Teamtypes,
    Scripttypes,
    Taskforces,
    AITriggers,
    VariableNames,
};

struct Change {
    DocPart part = DocPart::All;
    int slot = -1;
    friend bool operator==(const Change&, const Change&) = default;
};

} // namespace quib
