#pragma once
// Unknown: the sections of a scenario file that the editor does not
// recognise, kept as raw text in file order so that the writer can put them
// back, byte for byte, at the top of the saved file.
#include <memory>
#include <string>
#include <string_view>

namespace quib {

struct Unknown {
    std::string data; // all kept sections, one after another
    friend bool operator==(const Unknown&, const Unknown&) = default;
};

// Allocates an empty record; "Unable to allocate enough memory for unkown
// data" through crash when that fails.
std::unique_ptr<Unknown> unknown_create();
void unknown_reset(Unknown& r);
void unknown_destroy(std::unique_ptr<Unknown>& r);

// Appends one kept piece (a header line, its body lines and the empty line
// that ends it).
void unknown_addData(Unknown& r, std::string_view text);
const std::string& unknown_getData(const Unknown& r);
std::size_t unknown_getDataSize(const Unknown& r);

} // namespace quib
