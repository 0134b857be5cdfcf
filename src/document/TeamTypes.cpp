#include "document/TeamTypes.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Teamtypes> teamtype_create() { return module_allocate<Teamtypes>("teamtypes"); }

void teamtype_reset(Teamtypes& r) { r = Teamtypes{}; }

void teamtype_destroy(std::unique_ptr<Teamtypes>& r) { r.reset(); }

int teamtype_getIDd(const Teamtypes& t, std::uint32_t id)
{
    if (!t.byIDValid) {
        t.byID.clear();
        for (int i = static_cast<int>(t.records.size()) - 1; i >= 0; --i)
            if (t.records[static_cast<std::size_t>(i)].active)
                t.byID[t.records[static_cast<std::size_t>(i)].id] = i;
        t.byIDValid = true;
    }
    const auto it = t.byID.find(id);
    return it == t.byID.end() ? kTeamtypeNone : it->second;
}

} // namespace quib
