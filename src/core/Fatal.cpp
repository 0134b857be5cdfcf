/*
 * Turns a message into a thrown FatalError owning its own copy.
 */
#include "core/Fatal.h"

namespace quib {

void crash(std::string_view text) { throw FatalError(std::string(text)); }

} // namespace quib
