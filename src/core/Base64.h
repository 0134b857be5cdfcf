#pragma once
// Base64 as the overlay packs use it: the standard alphabet, "=" as the pad
// character, no line breaks.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

// Number of bytes `text` decodes to: (6 x the alphabet characters - 2 x the
// "=" characters) / 8, never below 0. Characters outside the alphabet and
// other than "=" are not counted (the decoder passes over them).
std::size_t base64_getSize(std::string_view text);

// Decodes `text` to exactly base64_getSize(text) bytes. The bits are taken
// from the alphabet characters in order up to the first "="; characters
// outside the alphabet are passed over; bits left over at the end are
// dropped. When the text holds fewer bits than its size asks for (a "=" in
// the middle), the missing bytes are 0.
std::vector<std::uint8_t> base64_decode(std::string_view text);

// Why `text` is not base64 in the strict form that base64_encode writes:
// only alphabet characters, a length that is a multiple of four, at most two
// "=" and only at the end, and the bits dropped by the padding all 0. An
// empty answer when it is.
std::string base64_strictProblem(std::string_view text);

// Every three bytes become four characters; a last group of two bytes gives
// three characters and "=", a last group of one byte two characters and "==".
std::string base64_encode(std::span<const std::uint8_t> bytes);

} // namespace quib
