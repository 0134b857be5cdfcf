#pragma once
// A scenario with full scripting tables: `triggers` triggers, each with one
// event (Entered by house) and one action (Create team, naming a team type
// by ID), and `teams` team types "Team N". Triggers are "Trigger N" with IDs
// 01000000 + N, team types 02000000 + N, their tags 03000000 + N.
#include <cstdio>
#include <string>

namespace quib::test {

inline std::string manyTriggersMap(int triggers, int teams)
{
    const auto hex = [](unsigned base, int n) {
        char id[16];
        std::snprintf(id, sizeof id, "%08X", base + static_cast<unsigned>(n));
        return std::string(id);
    };
    std::string text = "[Basic]\nName=Many triggers\n\n[Map]\nSize=0,0,64,64\nLocalSize=2,4,60,56\n\n"
                       "[Houses]\n0=GDI\n1=Nod\n\n";
    std::string list = "[TeamTypes]\n", sections;
    for (int i = 0; i < teams; ++i) {
        list += std::to_string(i) + "=" + hex(0x02000000, i) + "\n";
        sections += "[" + hex(0x02000000, i) + "]\nName=Team " + std::to_string(i) + "\nHouse=Nod\nPriority=5\n\n";
    }
    text += list + "\n" + sections;
    std::string trig = "[Triggers]\n", events = "[Events]\n", actions = "[Actions]\n", tags = "[Tags]\n";
    for (int i = 0; i < triggers; ++i) {
        const std::string id = hex(0x01000000, i);
        trig += id + "=GDI,<none>,Trigger " + std::to_string(i) + ",0,1,1,1,0\n";
        events += id + "=1,1,0,1\n";
        actions += id + "=1,4,0," + hex(0x02000000, teams > 0 ? i % teams : 0) + ",0,0,0,0,A\n";
        tags += hex(0x03000000, i) + "=0,Trigger " + std::to_string(i) + " 1," + id + "\n";
    }
    return text + trig + "\n" + events + "\n" + actions + "\n" + tags + "\n";
}

} // namespace quib::test
