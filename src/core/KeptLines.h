#pragma once
// Lines of a recognised section that no reader takes. They are kept in the
// order read and written back, unchanged, at the end of their section, so
// that keys the editor does not know survive a save.
#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct KeptLines {
    std::vector<std::string> lines;
    friend bool operator==(const KeptLines&, const KeptLines&) = default;
};

inline void keptLines_add(KeptLines& k, std::string_view line) { k.lines.emplace_back(line); }
inline void keptLines_clear(KeptLines& k) { k.lines.clear(); }
// Appends every kept line followed by CR LF.
void keptLines_write(const KeptLines& k, std::string& out);

} // namespace quib
