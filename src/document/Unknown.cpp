/*
 * Gathers unrecognised file text in one string, appended in call order and handed back unchanged.
 */
#include "document/Unknown.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Unknown> unknown_create() { return module_allocate<Unknown>("unkown data"); }

void unknown_reset(Unknown& r)
{
    r.data.clear();
    // clear() alone leaves the capacity in place; this asks for the memory back.
    r.data.shrink_to_fit();
}

void unknown_destroy(std::unique_ptr<Unknown>& r) { r.reset(); }

void unknown_addData(Unknown& r, std::string_view text) { r.data.append(text); }

const std::string& unknown_getData(const Unknown& r) { return r.data; }

std::size_t unknown_getDataSize(const Unknown& r) { return r.data.size(); }

} // namespace quib
