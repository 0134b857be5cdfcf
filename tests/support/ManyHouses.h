#pragma once
// A real map given more houses: the corpus mission mis_gdi5c (14 houses, GDI
// and Nod with sections of their own) with houses "Extra14", "Extra15" ...
// declared after its own until [Houses] lists `count`, each with a section of
// every key, allied with GDI (and GDI's Allies line naming them).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace quib::test {

inline std::string manyHousesName(int slot)
{
    char name[32];
    std::snprintf(name, sizeof name, "Extra%02d", slot);
    return name;
}

// The corpus map's text with `count` houses (count >= 14); "" when the map
// cannot be read.
inline std::string manyHousesMap(int count)
{
    std::ifstream in(QUIB_CORPUS_DIR "/mis_gdi5c.map", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    const auto list = text.find("[Houses]\n");
    const auto listEnd = list == std::string::npos ? list : text.find("\n\n", list);
    const auto gdiAllies = text.find("Allies=GDI,", listEnd == std::string::npos ? 0 : listEnd);
    if (listEnd == std::string::npos || gdiAllies == std::string::npos)
        return {};
    std::string entries, sections, allies;
    for (int i = 14; i < count; ++i) {
        const std::string name = manyHousesName(i);
        entries += "\n" + std::to_string(i) + "=" + name;
        allies += "," + name;
        sections += "\n[" + name + "]\nCredits=" + std::to_string(10 + i) +
                    "\nEdge=South\nActsLike=1\nTechLevel=" + std::to_string(i % 10) +
                    "\nIQ=2\nPlayerControl=no\nAllies=GDI," + name +
                    "\nColor=Gold\nSide=Nod\nPercentBuilt=50\nNodeCount=0\n";
    }
    text.insert(text.find('\n', gdiAllies), allies);
    // The sections go right after the list, before GDI's own.
    text.insert(listEnd + 1, sections);
    text.insert(listEnd, entries);
    return text;
}

} // namespace quib::test
