/*
 * Writes the kept lines back in stored order through text_appendLine.
 */
#include "core/KeptLines.h"

#include "core/Text.h"

namespace quib {

void keptLines_write(const KeptLines& k, std::string& out)
{
    for (const auto& line : k.lines)
        text_appendLine(out, line);
}

} // namespace quib
