#pragma once
// The program's name as every title and the command-line tool show it.
#include <string_view>

namespace quib {

inline constexpr std::string_view kProgramTitle = "Quib 0.45(beta)";

} // namespace quib
