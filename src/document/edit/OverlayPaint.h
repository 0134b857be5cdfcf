#pragma once
// The overlay tools of the map's overlay mode: what each tool writes at the
// cell under the mouse, and how the cells around it are brought up to date
// afterwards (walls and track joining their neighbours, the ring of a
// veinhole monster). Every write goes through the edit layer; a paint
// stroke is one transaction of the caller.
#include "document/Coordinate.h"
#include "document/edit/Editor.h"

#include <cstdint>

namespace quib {
class Document;
}

namespace quib::edit {

// The overlay tools. The menu that chooses them belongs to the user
// interface; the tools themselves are the edit layer's.
enum class OverlayBrush : std::uint8_t {
    None, // no tool: painting only brings cells up to date
    GreenTiberium,
    BlueTiberium,
    BlueTiberium2,
    Veins,
    VeinholeMonster,
    NodWall,
    SandbagWall,
    Track,
    ConcreteWall,
    Crystals,
    RandomRock,
    RandomDesertRock,
    Rock,       // variant: rock 0 .. 4
    DesertRock, // variant: rock 0 .. 4
    RandomBox,
    Box, // variant: box 0 .. 12
    EntranceNW,
    EntranceNE,
    EntranceSW,
    EntranceSE,
    Eraser,
    RawValue, // the raw overlay value `special` with the data value `dataSpecial`
};

inline constexpr int kOverlayRocks = 5;
inline constexpr int kOverlayBoxes = 13;

// The tool state; it lives for the run and is not saved.
struct OverlayTool {
    OverlayBrush brush = OverlayBrush::None;
    int variant = 0;
    int special = 0;     // raw overlay value of RawValue (0 .. 255)
    int dataSpecial = 0; // raw overlay data value of RawValue (0 .. 255)
};

// Applies the tool at `cell` and updates its neighbourhood. Random draws
// come from the map's generator. A cell outside the overlay layers changes
// nothing (no draw, no update of the cells along the edge).
void overlay_place(Editor editor, const OverlayTool& tool, Coordinate cell);
// Brings one cell up to date with its neighbours.
void overlay_update(Editor editor, Coordinate cell);

} // namespace quib::edit
