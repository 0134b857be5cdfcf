#pragma once
// Cell tags: cells to which a trigger's tag is attached, and the [CellTags]
// section. In memory a cell tag names its trigger by index; in the file by
// the trigger's tag ID. The index of a cell tag is only its slot. Change
// `active` only through these operations: the free-slot search relies on
// it.
#include "document/Coordinate.h"
#include "document/PlaceLine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct Map;

inline constexpr int kCelltagCapacity = 16384;
// Answer of celltag_getFree for a full table.
inline constexpr int kCelltagNone = kCelltagCapacity + 1;

struct Celltag {
    std::int16_t active = 0;
    // Index of the attached trigger. The trigger table's none value and -1
    // (nothing chosen in the cell tag window) both mean no trigger.
    std::int32_t tag = 0;
    Coordinate pos;
    // Tag ID as the file gave it. Cleared once it resolves to a trigger;
    // an ID that no trigger has stays and is written back until the tag is
    // set anew.
    std::optional<std::uint32_t> readID;
    // The file's text after "=" when it is not just the eight digits of
    // the tag ID (a comment after it, or no ID at all); written back while
    // the cell tag is written with keptID.
    std::optional<std::string> keptValue;
    std::uint32_t keptID = 0;
    // The cell number's text as read when it is not how the writer writes
    // the number ("04", "+4", " 4"); written back while the cell tag stays
    // at keptKeyPos.
    std::optional<std::string> keptKey;
    Coordinate keptKeyPos;
    friend bool operator==(const Celltag&, const Celltag&) = default;
};

// Kept lines: those beyond the table's capacity or without a numeric cell
// number.
struct Celltags : PlaceRecords<Celltag> {};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for celltags" through crash when that fails.
std::unique_ptr<Celltags> celltag_create();
void celltag_reset(Celltags& r);
void celltag_destroy(std::unique_ptr<Celltags>& r);
// One cell tag back to its reset values (not in use); ignores a slot
// outside the table.
void celltag_resetSpecific(Celltags& r, int i);

// Lowest slot not in use; kCelltagNone when every one is.
int celltag_getFree(const Celltags& r);
std::int16_t celltag_isActive(const Celltags& r, int i);
void celltag_setActive(Celltags& r, int i, std::int16_t flag);
// Next slot above `after` that is in use (pass -1 to start); kCelltagNone
// when there is none.
int celltag_nextActive(const Celltags& r, int after);

// Getters answer 0 / (0, 0) for a slot outside the table; setters ignore it
// and mark the cell tag in use.
std::int32_t celltag_getTag(const Celltags& r, int i);
// Also forgets an unresolved tag ID read from the file.
void celltag_setTag(Celltags& r, int i, std::int32_t tag);
Coordinate celltag_getPos(const Celltags& r, int i);
void celltag_setPos(Celltags& r, int i, Coordinate pos);
// True when the cell tag carries a tag ID from the file that names no
// trigger (it is written back as read); the ID itself, 0 otherwise.
bool celltag_hasUnresolvedTag(const Celltags& r, int i);
std::uint32_t celltag_getUnresolvedTagID(const Celltags& r, int i);

// [CellTags]: one body line "cell number=tag ID" (tag ID in base 16).
void celltag_readLine(Map& map, std::string_view line);
// After the whole file is read: every tag ID read becomes the index of the
// trigger with that tag ID, or the trigger table's none value.
void celltag_resolveTags(Map& map);
// Body of [CellTags]: every cell tag in use in slot order, then the kept
// lines.
void celltag_write(const Map& map, std::string& out);

// Trigger `index` was deleted and the later ones moved down by one: cell
// tags follow their trigger, those of the deleted one get none.
void celltag_onTriggerDeleted(Map& map, std::int32_t index);

} // namespace quib
