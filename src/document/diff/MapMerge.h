#pragma once
// The three-way merge of two maps made from one base: each side's changes
// (as the comparison finds them: records by identity, overlay cells by
// cell, settings by field, unknown sections by line) are applied to a copy
// of the base through the modules' setters. Changes to different records,
// fields or cells combine and a change both sides made is taken once. A
// conflict (a field changed two ways, a record changed on one side and
// removed on the other) is settled as the preferred side has it and listed,
// so that nothing is lost: the listing goes into the merged map's section
// [QuibMergeConflicts], one line per conflict.
#include <string>
#include <vector>

namespace quib {

struct Map;

inline constexpr const char* kMergeConflictSection = "QuibMergeConflicts";

struct MergeConflict {
    std::string kind;     // "unit", "settings", "overlay" ...
    std::string identity; // "unit QUTANK at 50,60", "[Basic]", "12,4"
    std::string field;    // "health", "Name", "record" (changed and removed)
    std::string ours;
    std::string theirs;
};

enum class MergePrefer { Ours, Theirs };

// Makes `merged`, which holds a copy of `base` (the same file read again),
// the merge of `ours` and `theirs`, and answers the conflicts, which are
// also listed in its [QuibMergeConflicts] section (after the lines an
// earlier merge left there).
std::vector<MergeConflict> merge_maps(const Map& base, const Map& ours, const Map& theirs, Map& merged,
                                      MergePrefer prefer = MergePrefer::Ours);

// "kind; identity; field; ours VALUE; theirs VALUE", the conflict's line.
std::string merge_formatConflict(const MergeConflict& conflict);

// The conflict lines of the map's [QuibMergeConflicts] section, as
// (key, text) pairs; empty when it has none.
std::vector<std::pair<std::string, std::string>> merge_conflictLines(const Map& map);

} // namespace quib
