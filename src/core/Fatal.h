#pragma once
// A condition the program cannot go on from (memory for a module's tables,
// a missing type database). The core throws it; the program catches it at
// its top, shows the message and ends with status 1.
#include <stdexcept>
#include <string>
#include <string_view>

namespace quib {

class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& text) : std::runtime_error(text) {}
};

// Throws FatalError with `text`.
[[noreturn]] void crash(std::string_view text);

} // namespace quib
