// quib-tool: the editor's document operations from the command line, with
// no window. Messages go to stderr; a failure gives a non-zero status.
#include "core/Fatal.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "core/Shell.h"
#include "document/view/Picking.h"
#include "document/view/ViewGeometry.h"
#ifdef QUIB_TOOL_RENDER
#include "render/MapRenderer.h"
#include "render/SpriteCache.h"

#include <QGuiApplication>
#endif
#include <charconv>
#include "core/Version.h"
#include "document/Document.h"
#include "document/Map.h"
#include "document/Waypoint.h"
#include "document/MapPack.h"
#include "document/PreviewPack.h"
#include "document/TilePacks.h"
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
#include "document/diff/MapDiff.h"
#include "document/diff/MapMerge.h"
#include "mapfile/MapFileSections.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace quib;

namespace {

constexpr const char* kUsage =
    "usage: quib-tool --version\n"
    "       quib-tool types [--inf PATH]\n"
    "       quib-tool info FILE [--inf PATH]\n"
    "       quib-tool check FILE [--inf PATH]\n"
    "       quib-tool roundtrip IN OUT [--inf PATH]\n"
    "       quib-tool render FILE OUT.png [--inf PATH] [--size WxH] [--scroll SX,SY] [--hide KINDS]\n"
    "                [--no-terrain] [--no-preview-colours] [--zoom PERCENT] [--lighting normal|storm]\n"
    "                [--png-level 0-9]\n"
    "       quib-tool preview FILE OUT.png [--inf PATH]\n"
    "       quib-tool diff OLD NEW [--stat] [--inf PATH]\n"
    "       quib-tool diff --textconv FILE [--inf PATH]\n"
    "       quib-tool merge BASE OURS THEIRS -o OUT [--theirs] [--inf PATH]\n"
    "KINDS is a comma list of buildings, units, infantry, aircraft, terrain, waypoints, tunnels,\n"
    "celltags, overlay, transparency. --no-terrain leaves out the terrain heights (a white\n"
    "ground); --no-preview-colours leaves the ground untinted by the map's preview picture;\n"
    "--zoom is 25 to 400 (default 100); --lighting tints the picture with the map's normal or\n"
    "ion storm light; --png-level is the PNG compression, 0 (none) to 9 (smallest file,\n"
    "slowest), default 1. preview writes the map's own preview picture.\n"
    "diff prints what changed between two maps (status 0: the same map, 1: changes, 2: an error);\n"
    "--stat counts the changes per kind, --textconv prints one map as text for git. merge\n"
    "writes OUT with both sides' changes to BASE; conflicts are settled as OURS has them (as\n"
    "THEIRS with --theirs), listed in [QuibMergeConflicts] and printed, and give status 1.\n"
    "The type database is \"Quib.inf\" in the working directory unless --inf names another; where\n"
    "the working directory has none, the installed one (share/quib/Quib.inf) is used.\n";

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
        std::exit(failure);
    }
    // The status of a failure: 1, or 2 for diff and merge, whose 1 means
    // "changed" and "conflicts".
    int failure = 1;
    void error(std::string_view text) override { printError(text); }
    std::optional<std::string> askOpenPath(const FileQuestion&) override { return std::nullopt; }
    std::optional<std::string> askSavePath(const FileQuestion&) override { return std::nullopt; }
};

struct Args {
    std::vector<std::string> positional;
    std::string inf = "Quib.inf";
    bool infGiven = false;
    std::string size = "1024x768";
    std::string scroll = "0,0";
    std::string hide;
    bool noTerrain = false;
    bool noPreviewColours = false;
    std::string zoom = "100";
    std::string lighting;
    std::string pngLevel = "1";
    bool stat = false;
    bool textconv = false;
    bool theirs = false;
    std::string out;
};

bool parseArgs(int argc, char** argv, Args& args)
{
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--inf") == 0) {
            if (i + 1 >= argc)
                return false;
            args.inf = argv[++i];
            args.infGiven = true;
        } else if (std::strcmp(argv[i], "--size") == 0 || std::strcmp(argv[i], "--scroll") == 0 ||
                   std::strcmp(argv[i], "--hide") == 0) {
            if (i + 1 >= argc)
                return false;
            std::string& value = argv[i][2] == 's' ? (argv[i][3] == 'i' ? args.size : args.scroll) : args.hide;
            value = argv[++i];
        } else if (std::strcmp(argv[i], "-o") == 0) {
            if (i + 1 >= argc)
                return false;
            args.out = argv[++i];
        } else if (std::strcmp(argv[i], "--stat") == 0) {
            args.stat = true;
        } else if (std::strcmp(argv[i], "--textconv") == 0) {
            args.textconv = true;
        } else if (std::strcmp(argv[i], "--theirs") == 0) {
            args.theirs = true;
        } else if (std::strcmp(argv[i], "--no-terrain") == 0) {
            args.noTerrain = true;
        } else if (std::strcmp(argv[i], "--no-preview-colours") == 0) {
            args.noPreviewColours = true;
        } else if (std::strcmp(argv[i], "--png-level") == 0) {
            if (i + 1 >= argc)
                return false;
            args.pngLevel = argv[++i];
        } else if (std::strcmp(argv[i], "--zoom") == 0 || std::strcmp(argv[i], "--lighting") == 0) {
            if (i + 1 >= argc)
                return false;
            std::string& value = argv[i][2] == 'z' ? args.zoom : args.lighting;
            value = argv[++i];
        } else {
            args.positional.emplace_back(argv[i]);
        }
    }
    return true;
}

// Without --inf and without "Quib.inf" in the working directory: the
// database installed with the tool, share/quib/Quib.inf under its prefix
// (quib-tool lies in bin/, quib-tool-render in lib/quib/), when there is one.
void findInstalledTypes(Args& args)
{
    std::error_code ec;
    if (args.infGiven || std::filesystem::is_regular_file(args.inf, ec))
        return;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return;
    for (const std::filesystem::path& prefix : {self.parent_path().parent_path(),
                                                self.parent_path().parent_path().parent_path()}) {
        const std::filesystem::path installed = prefix / "share" / "quib" / "Quib.inf";
        if (std::filesystem::is_regular_file(installed, ec)) {
            args.inf = installed.lexically_normal().string();
            return;
        }
    }
}

// Loads the type database; false (the message already given) when it
// holds no entries at all, which leaves nothing to work with.
bool loadTypes(TypeDatabase& db, Args& args)
{
    findInstalledTypes(args);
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

// Records in use among the slots a table holds (every slot beyond its
// vector is free).
template <class Table>
int countActive(const Table& t, int capacity)
{
    const std::size_t end = std::min(t.records.size(), static_cast<std::size_t>(capacity));
    int n = 0;
    for (std::size_t i = 0; i < end; ++i)
        n += t.records[i].active ? 1 : 0;
    return n;
}

int info(Map& map, const std::string& path, const std::string& typesPath)
{
    const MapPack& pack = map_getMapPack(map);
    std::printf("file          %s\n", path.c_str());
    std::printf("type database %s\n", typesPath.c_str());
    std::printf("theater       %s\n", mapPack_getTheater(pack).c_str());
    // Without a Size line the numbers are only the defaults of a new map:
    // said as `check` says it.
    if (pack.sizeRead)
        std::printf("size          %d,%d,%d,%d\n", mapPack_getSizeX(pack), mapPack_getSizeY(pack),
                    mapPack_getSizeWidth(pack), mapPack_getSizeHeight(pack));
    else
        std::printf("size          missing\n");
    std::printf("local size    %d,%d,%d,%d\n", mapPack_getLocalSizeX(pack), mapPack_getLocalSizeY(pack),
                mapPack_getLocalSizeWidth(pack), mapPack_getLocalSizeHeight(pack));
    std::string houses;
    const Houses& h = map_getHouses(map);
    for (std::int16_t i = 0; i < kHouseSlots; ++i)
        if (const std::string name = house_getName(h, i); !house_isFree(h, i))
            houses += (houses.empty() ? "" : ", ") + name;
    for (int k = 0; k < house_numExtra(h); ++k)
        houses += (houses.empty() ? "" : ", ") + house_getExtraName(h, k);
    std::printf("houses        %s\n", houses.empty() ? "(none)" : houses.c_str());
    const std::pair<const char*, int> counts[] = {
        {"structures", countActive(map_getStructures(map), kStructureCapacity)},
        {"units", countActive(map_getUnits(map), kUnitCapacity)},
        {"infantry", countActive(map_getInfantry(map), kInfantryCapacity)},
        {"aircraft", countActive(map_getAircrafts(map), kAircraftCapacity)},
        {"terrain", countActive(map_getTerrain(map), kTerrainCapacity)},
        {"waypoints", countActive(map_getWaypoints(map), kWaypointCapacity)},
        {"cell tags", countActive(map_getCelltags(map), kCelltagCapacity)},
        {"tunnels", countActive(map_getTubes(map), kTubeCapacity)},
        {"team types", countActive(map_getTeamtypes(map), kTeamtypeCapacity)},
        {"script types", countActive(map_getScripttypes(map), kScripttypeCapacity)},
        {"task forces", countActive(map_getTaskforces(map), kTaskforceCapacity)},
        {"AI triggers", countActive(map_getAITriggers(map), kAITriggerCapacity)},
        {"variables", countActive(map_getVariableNames(map), kVariableNameCapacity)},
    };
    const int triggers = countActive(map_getTriggers(map), kTriggerCapacity);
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

// Loads each file into a document of its own; nothing (the message given)
// when one cannot be read.
std::optional<std::vector<std::unique_ptr<Document>>> loadAll(const TypeDatabase& db,
                                                              const std::vector<std::string>& paths)
{
    std::vector<std::unique_ptr<Document>> docs;
    for (const std::string& path : paths) {
        docs.push_back(std::make_unique<Document>(db));
        if (!report(MPR_loadMapFrom(*docs.back(), path)))
            return std::nullopt;
    }
    return docs;
}

// Status 0 when the maps are the same map, 1 when they differ, 2 on an
// error; with --textconv the one map's canonical text.
int diffCommand(const TypeDatabase& db, const Args& args)
{
    const auto docs = loadAll(db, args.positional);
    if (!docs)
        return 2;
    if (args.textconv) {
        std::fputs(diff::diff_canonicalText((*docs)[0]->map()).c_str(), stdout);
        return 0;
    }
    const std::vector<diff::MapChange> changes = diff::diff_maps((*docs)[0]->map(), (*docs)[1]->map());
    const std::string text = args.stat ? diff::diff_formatStat(changes) : diff::diff_format(changes);
    std::fputs(text.c_str(), stdout);
    return changes.empty() ? 0 : 1;
}

// Writes the merge to OUT; status 1 when there were conflicts (printed, and
// listed in the map), 2 on an error.
int mergeCommand(const TypeDatabase& db, const Args& args)
{
    // BASE twice: once to compare with, once as the map the changes go to.
    std::vector<std::string> paths = args.positional;
    paths.push_back(args.positional[0]);
    const auto docs = loadAll(db, paths);
    if (!docs)
        return 2;
    Document& merged = *(*docs)[3];
    const std::vector<MergeConflict> conflicts =
        merge_maps((*docs)[0]->map(), (*docs)[1]->map(), (*docs)[2]->map(), merged.map(),
                   args.theirs ? MergePrefer::Theirs : MergePrefer::Ours);
    if (!report(MPR_saveMapTo(merged.map(), args.out)))
        return 2;
    for (const MergeConflict& c : conflicts)
        std::printf("conflict: %s\n", merge_formatConflict(c).c_str());
    return conflicts.empty() ? 0 : 1;
}

#ifdef QUIB_TOOL_RENDER
// Two numbers separated by `sep`, each within [lo, hi].
bool parsePair(const std::string& text, char sep, int lo, int hi, int& a, int& b)
{
    const std::size_t at = text.find(sep);
    if (at == std::string::npos)
        return false;
    auto number = [lo, hi](std::string_view t, int& out) {
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc() && end == t.data() + t.size() && out >= lo && out <= hi;
    };
    return number(std::string_view(text).substr(0, at), a) && number(std::string_view(text).substr(at + 1), b);
}

bool parseHidden(const std::string& text, ShownKinds& shown)
{
    const std::pair<const char*, bool ShownKinds::*> kinds[] = {
        {"buildings", &ShownKinds::buildings}, {"units", &ShownKinds::units},       {"infantry", &ShownKinds::infantry},
        {"aircraft", &ShownKinds::aircraft},   {"terrain", &ShownKinds::terrain},   {"waypoints", &ShownKinds::waypoints},
        {"tunnels", &ShownKinds::tubes},       {"celltags", &ShownKinds::celltags}, {"overlay", &ShownKinds::overlay},
        {"transparency", &ShownKinds::transparency}};
    std::size_t pos = 0;
    while (pos <= text.size() && !text.empty()) {
        const std::size_t end = std::min(text.find(',', pos), text.size());
        const std::string word = text.substr(pos, end - pos);
        bool found = false;
        for (const auto& [name, flag] : kinds)
            if (word == name) {
                shown.*flag = false;
                found = true;
            }
        if (!found) {
            printError("unknown kind \"" + word + "\" in --hide");
            return false;
        }
        pos = end + 1;
    }
    return true;
}

// Draws the map as the editor's view does and writes it as PNG. Needs no
// display: without a platform named the offscreen one is used.
int renderCommand(int argc, char** argv, const Document& doc, const TypeDatabase& db, const Args& args)
{
    int w = 0, h = 0, sx = 0, sy = 0;
    if (!parsePair(args.size, 'x', 1, 16384, w, h)) {
        printError("bad size \"" + args.size + "\" (WxH, 1 to 16384 each)");
        return 2;
    }
    if (!parsePair(args.scroll, ',', 0, 1 << 20, sx, sy)) {
        printError("bad scroll position \"" + args.scroll + "\" (SX,SY)");
        return 2;
    }
    ShownKinds shown;
    if (!parseHidden(args.hide, shown))
        return 2;
    shown.ground = !args.noTerrain;
    shown.previewColours = !args.noPreviewColours;
    int zoom = 0;
    {
        const auto [end, ec] = std::from_chars(args.zoom.data(), args.zoom.data() + args.zoom.size(), zoom);
        if (ec != std::errc() || end != args.zoom.data() + args.zoom.size() || zoom < 25 || zoom > 400) {
            printError("bad zoom \"" + args.zoom + "\" (a percentage, 25 to 400)");
            return 2;
        }
    }
    LightingMode lighting = LightingMode::None;
    if (args.lighting == "normal")
        lighting = LightingMode::Normal;
    else if (args.lighting == "storm")
        lighting = LightingMode::Storm;
    else if (!args.lighting.empty()) {
        printError("bad lighting \"" + args.lighting + "\" (normal or storm)");
        return 2;
    }
    int pngLevel = 0;
    {
        const std::string& l = args.pngLevel;
        const auto [end, ec] = std::from_chars(l.data(), l.data() + l.size(), pngLevel);
        if (ec != std::errc() || end != l.data() + l.size() || pngLevel < 0 || pngLevel > 9) {
            printError("bad PNG level \"" + l + "\" (0 to 9)");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a desktop session (cron, a container, ssh) Qt warns that the
    // environment names no runtime folder while it looks for a platform
    // file: noise for a command that uses no runtime folder. Every other
    // message goes to stderr as Qt would write it.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
            return;
        std::fputs(qPrintable(qFormatLogMessage(type, context, text) + QLatin1Char('\n')), stderr);
    });
    QGuiApplication app(argc, argv);
    const std::filesystem::path root = std::filesystem::path(args.inf).parent_path();
    SpriteCache sprites(db, root.empty() ? std::filesystem::path(".") : root);
    MapRenderer renderer(db, sprites);
    renderer.setLighting(lighting);
    ViewState view;
    view.zoom = zoom / 100.0;
    view_setSize(view, doc.map(), w, h);
    view_setScroll(view, sx, sy);
    const QImage image = renderer.render(doc.map(), view, shown, Coordinate{});
    const std::string& out = args.positional[1];
    // The PNG writer takes the level as a quality: 100 is level 0, and each
    // level below takes 91 / 9 from it.
    const int quality = 100 - (pngLevel * 91 + 8) / 9;
    if (!image.save(QString::fromStdString(out), "PNG", quality)) {
        printError("cannot write \"" + out + "\"");
        return 1;
    }
    return 0;
}

// Writes the map's own preview picture ([PreviewPack] at its [Preview]
// size) as PNG; status 1 when the map has none or it does not decode.
int previewCommand(const Map& map, const std::string& in, const std::string& out)
{
    const PreviewPack& pack = *map.previewPack;
    const std::string* text = previewPack_getPreviewPack(pack);
    if (!text || text->empty()) {
        printError("\"" + in + "\" has no preview picture");
        return 1;
    }
    const auto picture = previewPack_decode(*text, previewPack_getSizeWidth(pack), previewPack_getSizeHeight(pack));
    if (!picture) {
        printError("the preview picture of \"" + in + "\" does not decode");
        return 1;
    }
    QImage image(picture->width, picture->height, QImage::Format_RGB888);
    for (int y = 0; y < picture->height; ++y)
        std::memcpy(image.scanLine(y), picture->rgb.data() + static_cast<std::size_t>(y) * picture->width * 3,
                    static_cast<std::size_t>(picture->width) * 3);
    if (!image.save(QString::fromStdString(out), "PNG")) {
        printError("cannot write \"" + out + "\"");
        return 1;
    }
    return 0;
}
#else
// `render` is carried out by quib-tool-render, this program built with the
// drawing code and Qt, so that the other commands start without loading
// them. It lies beside this program in the build folder and in lib/quib/ of
// an installed one; it is given the same arguments.
int startRenderer(char** argv)
{
    constexpr const char* kRenderer = "quib-tool-render";
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path dir = self.parent_path();
        for (const std::filesystem::path& p : {dir / kRenderer, dir / ".." / "lib" / "quib" / kRenderer})
            ::execv(p.c_str(), argv); // comes back only when it cannot start
    }
    printError(std::string("cannot start \"") + kRenderer + "\", which draws the map: it belongs beside quib-tool");
    return 1;
}
#endif

int run(int argc, char** argv, ToolShell& shell)
{
    // Past a file-size limit a write fails with "File too large" and the
    // save cleans up, instead of the signal ending the program midway.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    if (command == "diff" || command == "merge")
        shell.failure = 2;
    if (command == "--version") {
        std::printf("%.*s\n", static_cast<int>(kProgramTitle.size()), kProgramTitle.data());
        return 0;
    }
    Args args;
    if (!parseArgs(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::map<std::string, std::size_t> wanted = {{"types", 0}, {"info", 1}, {"check", 1}, {"roundtrip", 2}, {"render", 2}, {"preview", 2}};
    const auto it = wanted.find(command);
    const bool diffArgs = command == "diff" && args.positional.size() == (args.textconv ? 1u : 2u) &&
                          !(args.textconv && args.stat);
    const bool mergeArgs = command == "merge" && args.positional.size() == 3 && !args.out.empty();
    if (!diffArgs && !mergeArgs && (it == wanted.end() || args.positional.size() != it->second)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
#ifndef QUIB_TOOL_RENDER
    if (command == "render" || command == "preview")
        return startRenderer(argv);
#endif
    TypeDatabase db;
    objectInfo_setShell(db, &shell);
    if (!loadTypes(db, args))
        return shell.failure;
    if (command == "types")
        return types(db);
    if (command == "diff")
        return diffCommand(db, args);
    if (command == "merge")
        return mergeCommand(db, args);

    int status = 0;
    Document doc(db);
    const std::string& in = args.positional[0];
    if (!report(MPR_loadMapFrom(doc, in)))
        return 1;
#ifdef QUIB_TOOL_RENDER
    if (command == "render")
        return renderCommand(argc, argv, doc, db, args);
    if (command == "preview")
        return previewCommand(doc.map(), in, args.positional[1]);
#endif
    if (command == "info")
        status = info(doc.map(), in, args.inf);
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
        return toolShell.failure;
    }
}
