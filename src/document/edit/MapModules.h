#pragma once
// Every module of a map with the part of the document it is: one list for
// the code that must reach all of them (copying a map, comparing two).
#include "document/Change.h"
#include "document/Map.h"

namespace quib {

// Calls f(part, member) for each module handle of Map, `member` a pointer to
// the Map member.
template <class F>
void map_forEachModule(F&& f)
{
    f(DocPart::Waypoints, &Map::waypoints);
    f(DocPart::PreviewPack, &Map::previewPack);
    f(DocPart::OverlayDataPack, &Map::overlayDataPack);
    f(DocPart::OverlayPack, &Map::overlayPack);
    f(DocPart::MapPack, &Map::mapPack);
    f(DocPart::Basic, &Map::basic);
    f(DocPart::SpecialFlags, &Map::specialFlags);
    f(DocPart::Lighting, &Map::lighting);
    f(DocPart::Houses, &Map::houses);
    f(DocPart::Units, &Map::units);
    f(DocPart::Structures, &Map::structures);
    f(DocPart::Infantry, &Map::infantry);
    f(DocPart::Aircraft, &Map::aircrafts);
    f(DocPart::Terrain, &Map::terrain);
    f(DocPart::Tubes, &Map::tubes);
    f(DocPart::Unknown, &Map::unknown);
    f(DocPart::Triggers, &Map::triggers);
    f(DocPart::Celltags, &Map::celltags);
    f(DocPart::Teamtypes, &Map::teamtypes);
    f(DocPart::Scripttypes, &Map::scripttypes);
    f(DocPart::Taskforces, &Map::taskforces);
    f(DocPart::AITriggers, &Map::aiTriggers);
    f(DocPart::VariableNames, &Map::variableNames);
}

// Map holds the type database, the modules above and the generator, and
// nothing else: a member added to Map must be added to the list too.
static_assert(sizeof(Map) == sizeof(void*) * 24 + alignof(void*), "Map gained a member: list it above");

} // namespace quib
