// quib-tool: the editor's document operations from the command line, with
// no window. Messages go to stderr; a failure gives a non-zero status.
#include "core/Fatal.h"
#include "core/Shell.h"
#include "core/Version.h"
#include "document/Document.h"
#include "document/Map.h"
#include "document/Waypoint.h"
#include "document/MapPack.h"
#include "document/House.h"
#include "document/Unit.h"
#include "document/Structure.h"
#include "document/Infantry.h"
#include "document/Aircraft.h"
#include "document/Terrain.h"
#include "document/Tube.h"
#include "document/Unknown.h"
#include "document/Triggers.h"
#include "document/Celltags.h"
#include "document/TeamTypes.h"
#include "document/ScriptTypes.h"
#include "document/TaskForces.h"
#include "document/AITriggers.h"
#include "document/VariableNames.h"
#include "mapfile/MPR.h"
#include "document/check/MapCheck.h"
#include "mapfile/MapFileSections.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace quib;

namespace {

constexpr const char* kUsage =
    "usage: quib-tool --version\n"
    "       quib-tool types [--inf PATH]\n"
    "       quib-tool info FILE [--inf PATH]\n"
    "       quib-tool check FILE [--inf PATH]\n"
    "       quib-tool roundtrip IN OUT [--inf PATH]\n"
    "The type database is \"Quib.inf\" in the working directory unless --inf names another.\n";

void printError(std::string_view text)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

// The type database loader's messages go to stderr; it asks nothing.
class ToolShell : public Shell {
public:
    [[noreturn]] void crash(std::string_view text) override
    {
        printError(text);
        std::exit(1);
    }
    void error(std::string_view text) override { printError(text); }
    std::optional<std::string> askOpenPath(const FileQuestion&) override { return std::nullopt; }
    std::optional<std::string> askSavePath(const FileQuestion&) override { return std::nullopt; }
};

struct Args {
    std::vector<std::string> positional;
    std::string inf = "Quib.inf";
    bool infGiven = false;
};

bool parseArgs(int argc, char** argv, Args& args)
{
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--inf") == 0) {
            if (i + 1 >= argc)
                return false;
            args.inf = argv[++i];
            args.infGiven = true;
        } else {
            args.positional.emplace_back(argv[i]);
        }
    }
    return true;
}

// Loads the type database; false (the message already given) when it
// holds no entries at all, which leaves nothing to work with.
bool loadTypes(TypeDatabase& db, const Args& args)
{
    std::error_code ec;
    std::string hint;
    if (!args.infGiven && !std::filesystem::is_regular_file(args.inf, ec))
        hint = "quib-tool reads \"Quib.inf\" in the working directory; name another type database "
               "with --inf PATH.";
    try {
        return INF_loadInformationFrom(db, args.inf);
    } catch (const FatalError& e) {
        // A fatal message is followed by the hint when there is one.
        if (hint.empty())
            throw;
        throw FatalError(std::string(e.what()) + "\n" + hint);
    }
}

// Tells what a load or save reports; false when it failed.
bool report(const FileResult& result)
{
    if (!result.ok()) {
        printError(result.error);
        return false;
    }
    if (!result.warnings.empty())
        printError(result.warningText());
    return true;
}

int types(const TypeDatabase& db)
{
    const std::pair<const char*, int> counts[] = {
        {"Buildings", objectInfo_numBuildings(db)},
        {"Aircraft", objectInfo_numAircraft(db)},
        {"Units", objectInfo_numUnits(db)},
        {"Infantry", objectInfo_numInfantry(db)},
        {"Colors", objectInfo_numColors(db)},
        {"Powerups", objectInfo_numPowerups(db)},
        {"Terrain", objectInfo_numTerrain(db)},
        {"Overlay", objectInfo_numOverlay(db)},
        {"Movies", objectInfo_numMovies(db)},
        {"Themes", objectInfo_numThemes(db)},
        {"Unit actions", objectInfo_numActions(db)},
        {"Trigger actions", objectInfo_numTriggerActions(db)},
        {"Trigger events", objectInfo_numTriggerEvents(db)},
        {"Script actions", objectInfo_numScriptActions(db)},
        {"Attack targets", objectInfo_numAttackTargets(db)},
        {"AITriggerTypes", objectInfo_numAiTriggers(db)},
    };
    for (const auto& [name, n] : counts)
        std::printf("%-16s %d\n", name, n);
    return 0;
}

template <class Table>
int countActive(const Table& t, int capacity, std::int16_t (*isActive)(const Table&, int))
{
    int n = 0;
    for (int i = 0; i < capacity; ++i)
        n += isActive(t, i) ? 1 : 0;
    return n;
}

int info(Map& map, const std::string& path)
{
    const MapPack& pack = map_getMapPack(map);
    std::printf("file          %s\n", path.c_str());
    std::printf("theater       %s\n", mapPack_getTheater(pack).c_str());
    std::printf("size          %d,%d,%d,%d\n", mapPack_getSizeX(pack), mapPack_getSizeY(pack),
                mapPack_getSizeWidth(pack), mapPack_getSizeHeight(pack));
    std::printf("local size    %d,%d,%d,%d\n", mapPack_getLocalSizeX(pack), mapPack_getLocalSizeY(pack),
                mapPack_getLocalSizeWidth(pack), mapPack_getLocalSizeHeight(pack));
    std::string houses;
    const Houses& h = map_getHouses(map);
    for (std::int16_t i = 0; i < 16; ++i)
        if (const std::string name = house_getName(h, i); !house_isFree(h, i))
            houses += (houses.empty() ? "" : ", ") + name;
    for (int k = 0; k < house_numExtra(h); ++k)
        houses += (houses.empty() ? "" : ", ") + house_getExtraName(h, k);
    std::printf("houses        %s\n", houses.empty() ? "(none)" : houses.c_str());
    const std::pair<const char*, int> counts[] = {
        {"structures", countActive(map_getStructures(map), kStructureCapacity, structure_isActive)},
        {"units", countActive(map_getUnits(map), kUnitCapacity, unit_isActive)},
        {"infantry", countActive(map_getInfantry(map), kInfantryCapacity, infantry_isActive)},
        {"aircraft", countActive(map_getAircrafts(map), kAircraftCapacity, aircraft_isActive)},
        {"terrain", countActive(map_getTerrain(map), kTerrainCapacity, terrain_isActive)},
        {"waypoints", countActive(map_getWaypoints(map), kWaypointCapacity, waypoint_isActive)},
        {"cell tags", countActive(map_getCelltags(map), kCelltagCapacity, celltag_isActive)},
        {"tunnels", countActive(map_getTubes(map), kTubeCapacity, tube_isActive)},
        {"team types", countActive(map_getTeamtypes(map), kTeamtypeCapacity, teamtype_isActive)},
        {"script types", countActive(map_getScripttypes(map), kScripttypeCapacity, scripttype_isActive)},
        {"task forces", countActive(map_getTaskforces(map), kTaskforceCapacity, taskforce_isActive)},
        {"AI triggers", countActive(map_getAITriggers(map), kAITriggerCapacity, aiTrigger_isActive)},
        {"variables", countActive(map_getVariableNames(map), kVariableNameCapacity, variablename_isActive)},
    };
    int triggers = 0;
    for (int i = 0; i < kTriggerCapacity; ++i)
        triggers += trigger_isActive(map_getTriggers(map), i) ? 1 : 0;
    for (const auto& [name, n] : counts)
        std::printf("%-13s %d\n", name, n);
    std::printf("%-13s %d\n", "triggers", triggers);
    // The sections kept as they were read.
    const std::string& kept = unknown_getData(map_getUnknown(map));
    std::string names;
    for (std::size_t pos = 0; pos < kept.size(); pos = MPR_nextLine(kept, pos))
        if (kept[pos] == '[') {
            const auto close = kept.find_first_of("]\r\n", pos);
            names += (names.empty() ? "" : ", ") + kept.substr(pos, close - pos + 1);
        }
    std::printf("kept sections %s\n", names.empty() ? "(none)" : names.c_str());
    return 0;
}

// One line per finding; status 1 when there is any.
int check(const Map& map)
{
    const std::vector<Finding> findings = mapCheck_findings(map);
    for (const Finding& f : findings)
        std::printf("%s\n", mapCheck_formatFinding(f).c_str());
    if (findings.empty())
        std::printf("no findings\n");
    return findings.empty() ? 0 : 1;
}

int run(int argc, char** argv, Shell& shell)
{
    // Past a file-size limit a write fails with "File too large" and the
    // save cleans up, instead of the signal ending the program midway.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    if (command == "--version") {
        std::printf("%.*s\n", static_cast<int>(kProgramTitle.size()), kProgramTitle.data());
        return 0;
    }
    Args args;
    if (!parseArgs(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::map<std::string, std::size_t> wanted = {{"types", 0}, {"info", 1}, {"check", 1}, {"roundtrip", 2}};
    const auto it = wanted.find(command);
    if (it == wanted.end() || args.positional.size() != it->second) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    TypeDatabase db;
    objectInfo_setShell(db, &shell);
    if (!loadTypes(db, args))
        return 1;
    if (command == "types")
        return types(db);

    int status = 0;
    Document doc(db);
    const std::string& in = args.positional[0];
    if (!report(MPR_loadMapFrom(doc, in)))
        return 1;
    if (command == "info")
        status = info(doc.map(), in);
    else if (command == "check")
        status = check(doc.map());
    else if (!report(MPR_saveDocument(doc, args.positional[1])))
        status = 1;
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    ToolShell toolShell;
    try {
        return run(argc, argv, toolShell);
    } catch (const FatalError& e) {
        printError(e.what());
        return 1;
    }
}
