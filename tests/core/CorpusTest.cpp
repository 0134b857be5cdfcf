// Every real scenario file comes back with nothing lost, nothing added and
// nothing changed beyond what the file format allows (see
// support/IniDiff.h), with every line ending in CR LF, and a second save
// gives the same bytes as the first. Each file is run twice: with the sample
// type database, which knows none of their names, and with one made from
// the files themselves, which knows them all.
#include "support/IniDiff.h"
#include "support/RecordingShell.h"
#include "support/SameOverlay.h"
#include "support/SampleMap.h"
#include "support/TempDir.h"

#include "document/Map.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

using namespace quib;
namespace fs = std::filesystem;
namespace ini = quib::inidiff;

namespace {

std::vector<std::string> corpusFiles()
{
    std::vector<std::string> files;
    if (fs::is_directory(QUIB_CORPUS_DIR))
        for (const auto& e : fs::directory_iterator(QUIB_CORPUS_DIR))
            if (e.path().extension() == ".map" || e.path().extension() == ".mpr")
                files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

bool isShortName(const std::string& s, std::string_view extra = "")
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || extra.find(c) != std::string_view::npos;
    });
}

// A type database that knows every type, upgrade, colour, movie, theme and
// mission the corpus files name: the sample database with those names added
// to its sections. Names a database line cannot hold (see TYPE-DATABASE.md)
// are left out.
std::string corpusDatabase()
{
    std::map<std::string, std::set<std::string>> names; // database section -> short names
    std::set<std::pair<std::string, std::string>> upgrades; // upgrade, building
    std::set<std::string> taskForceTypes;
    for (const auto& f : corpusFiles()) {
        const ini::Document d = ini::parse(test::readFile(fs::path(QUIB_CORPUS_DIR) / f));
        auto each = [&](const std::string& section, auto&& take) {
            if (const auto it = d.sections.find(section); it != d.sections.end())
                for (const auto& l : it->second.lines)
                    take(l, ini::fieldsOf(ini::valueOf(l)));
        };
        for (const char* s : {"Units", "Infantry", "Aircraft", "Structures"})
            each(s, [&](const std::string&, const std::vector<std::string>& v) {
                const std::string table = std::string(s) == "Structures" ? "Buildings" : s;
                if (v.size() > 1)
                    names[table].insert(v[1]);
                if (table != "Buildings" && v.size() > 6)
                    names["Unit actions"].insert(v[6]);
                if (table == "Buildings")
                    for (std::size_t k = 12; k < 15 && k < v.size(); ++k)
                        if (v[k] != "None")
                            upgrades.insert({v[k], v[1]});
            });
        each("Terrain", [&](const std::string& l, const auto&) { names["Terrain"].insert(ini::valueOf(l)); });
        each("Basic", [&](const std::string& l, const auto&) {
            const std::string key = ini::keyOf(l);
            if (key == "Theme")
                names["Themes"].insert(ini::valueOf(l));
            for (const char* m : {"Intro", "Brief", "Win", "Lose", "Action", "PostScore", "PreMapSelect"})
                if (key == m)
                    names["Movies"].insert(ini::valueOf(l));
        });
        for (const auto& [section, body] : d.sections) {
            for (const auto& l : body.lines) {
                if (ini::keyOf(l) == "Color")
                    names["Colors"].insert(ini::valueOf(l));
                // Task force lines: "n=count,TYPE".
                const auto v = ini::fieldsOf(ini::valueOf(l));
                if (ini::isIdName(section) && ini::isNumbering(ini::keyOf(l)) && v.size() == 2 && isShortName(v[1]))
                    taskForceTypes.insert(v[1]);
            }
        }
    }
    for (const auto& t : taskForceTypes)
        if (!names["Units"].count(t) && !names["Infantry"].count(t) && !names["Aircraft"].count(t))
            names["Units"].insert(t);

    auto entry = [](const std::string& table, const std::string& n) -> std::string {
        if (table == "Buildings")
            return isShortName(n) ? "Corpus " + n + ", 7 1 1 0 0 0 " + n + " 3 48 24" : "";
        if (table == "Units" || table == "Infantry" || table == "Aircraft")
            return isShortName(n) ? "Corpus " + n + ", 7 0 " + n + " 48 40 24 28" : "";
        if (table == "Terrain")
            return isShortName(n) ? "Corpus " + n + ", " + n + " 1 1 48 24 24 12" : "";
        if (table == "Colors")
            return isShortName(n, " abcdefghijklmnopqrstuvwxyz") ? n : "";
        if (table == "Movies")
            return isShortName(n, "abcdefghijklmnopqrstuvwxyz") ? "Corpus " + n + ", " + n + " 0" : "";
        if (table == "Themes")
            return isShortName(n, " abcdefghijklmnopqrstuvwxyz") ? "Corpus " + n + ", 0 " + n : "";
        if (table == "Unit actions")
            return !n.empty() && n.find(',') == std::string::npos ? "Corpus " + n + ", " + n : "";
        return "";
    };

    // The sample database, section by section, with the corpus entries at
    // the end of each section (upgrades after buildings, as they must be).
    std::string out;
    std::string current;
    auto close = [&] {
        for (const auto& n : names[current])
            if (const std::string e = entry(current, n); !e.empty())
                out += e + "\r\n";
        if (current == "Powerups")
            for (const auto& [up, building] : upgrades)
                if (isShortName(up) && isShortName(building))
                    out += "Corpus " + up + ", 0 0 0 " + up + " " + building + "\r\n";
        current.clear();
    };
    ini::eachLine(test::readFile(QUIB_SOURCE_DIR "/data/Quib.inf"), [&](std::string_view line, std::string_view) {
        if (line.empty() && !current.empty())
            close();
        else if (!line.empty() && line.front() == '[')
            current = std::string(line.substr(1, line.find(']') - 1));
        out.append(line);
        out += "\r\n";
    });
    if (!current.empty())
        close();
    return out;
}

enum class Database { sample, corpus };

void PrintTo(Database d, std::ostream* os) { *os << (d == Database::sample ? "sample database" : "corpus database"); }

class CorpusTest : public ::testing::TestWithParam<std::tuple<std::string, Database>> {
protected:
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        if (std::get<1>(GetParam()) == Database::sample) {
            INF_loadInformationFrom(types, QUIB_SOURCE_DIR "/data/Quib.inf");
        } else {
            const fs::path inf = dir.file("Quib.inf");
            test::writeFile(inf, corpusDatabase());
            INF_loadInformationFrom(types, inf.string());
            // The database must have loaded cleanly, with the corpus names.
            ASSERT_TRUE(shell.errors.empty()) << shell.errors.front();
            ASSERT_LT(objectInfo_getShortNamedUnit(types, "BIKE"), objectInfo_numUnits(types));
        }
        map = map_create(types);
    }
    void TearDown() override
    {
        map_destroy(map);
        types.clear();
    }
    test::RecordingShell shell{types};
    test::TempDir dir;
    std::unique_ptr<Map> map;
};

} // namespace

TEST_P(CorpusTest, ComesBackWithNothingLostAddedOrChangedAndSavesStably)
{
    const fs::path in = fs::path(QUIB_CORPUS_DIR) / std::get<0>(GetParam());
    const fs::path first = dir.file("first.map"), second = dir.file("second.map");
    ASSERT_TRUE(test::told(MPR_readMapFile(*map, in.string())));
    ASSERT_TRUE(test::told(MPR_saveMapTo(*map, first.string())));
    ASSERT_TRUE(test::told(MPR_readMapFile(*map, first.string())));
    ASSERT_TRUE(test::told(MPR_saveMapTo(*map, second.string())));
    EXPECT_TRUE(shell.errors.empty()) << shell.errors.front();

    const std::string saved = test::readFile(first);
    EXPECT_EQ(saved, test::readFile(second)) << "the second save differs from the first";
    const auto notCrLf = ini::firstLineWithoutCrLf(saved);
    EXPECT_FALSE(notCrLf) << "line " << *notCrLf << " of the save does not end with CR LF";

    // Packs of an untouched map come back as the same text, not only as
    // the same cells.
    ini::Options o;
    const auto found = ini::compare(ini::parse(test::readFile(in)), ini::parse(saved), o);
    std::string all;
    for (const auto& f : found)
        all += "\n  " + f;
    EXPECT_TRUE(found.empty()) << found.size() << " difference(s):" << all;
}

INSTANTIATE_TEST_SUITE_P(RealFiles, CorpusTest,
                         ::testing::Combine(::testing::ValuesIn(corpusFiles()),
                                            ::testing::Values(Database::sample, Database::corpus)),
                         [](const auto& info) {
                             std::string n = std::get<0>(info.param);
                             std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return n + (std::get<1>(info.param) == Database::sample ? "_SampleDatabase" : "_CorpusDatabase");
                         });

// The comparison itself sees what a save adds, loses or changes.
TEST(CorpusComparison, SeesWhatASaveAddsLosesOrChanges)
{
    const std::string file = "[Foo]\nA=1\nB=2\n\n[Basic]\nName=x\n\n[Units]\n7=GDI,TANK,256\n\n[Digest]\n1=abc\n";
    struct Case {
        const char* what;
        std::string save;
        bool differs;
    } cases[] = {
        {"the same, other order, renumbered, no Digest", "[Units]\n0=GDI,TANK,256\n\n[Basic]\nName=x\n\n[Foo]\nA=1\nB=2\n", false},
        {"an always-written empty section added", "[Foo]\nA=1\nB=2\n\n[Basic]\nName=x\n\n[Units]\n0=GDI,TANK,256\n\n[Tags]\n", false},
        {"a key added", "[Foo]\nA=1\nB=2\n\n[Basic]\nName=x\nPlayer=Neutral\n\n[Units]\n0=GDI,TANK,256\n", true},
        {"a section added", "[Foo]\nA=1\nB=2\n\n[Basic]\nName=x\n\n[Preview]\nSize=0,0,1,1\n\n[Units]\n0=GDI,TANK,256\n", true},
        {"a value changed", "[Foo]\nA=1\nB=2\n\n[Basic]\nName=y\n\n[Units]\n0=GDI,TANK,256\n", true},
        {"a list entry changed", "[Foo]\nA=1\nB=2\n\n[Basic]\nName=x\n\n[Units]\n0=GDI,TANK,0\n", true},
        {"an unknown section reordered", "[Foo]\nB=2\nA=1\n\n[Basic]\nName=x\n\n[Units]\n0=GDI,TANK,256\n", true},
        {"a section lost", "[Basic]\nName=x\n\n[Units]\n0=GDI,TANK,256\n", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!ini::compare(ini::parse(file), ini::parse(c.save), {}).empty(), c.differs) << c.what;

    EXPECT_EQ(ini::firstLineWithoutCrLf("[A]\r\nx=1\r\n\r\n"), std::nullopt);
    EXPECT_EQ(ini::firstLineWithoutCrLf("[A]\r\nx=1\n\r\n"), 2u);
    EXPECT_EQ(ini::firstLineWithoutCrLf("[A]\r\nx=1"), 2u);
}

// The scenario fuzz target's seeds through the fuzz target's own check: no
// section or key vanishes on the first save, unknown sections come back line
// for line, every line ends with CR LF, and the second save equals the
// first.
class FuzzSeedTest : public ::testing::TestWithParam<std::string>, protected test::SampleMap {};

TEST_P(FuzzSeedTest, FirstSaveKeepsEveryKeyAndSecondSaveEqualsIt)
{
    const std::string input = test::readFile(fs::path(QUIB_TEST_DATA) / "fuzz/mapreader" / GetParam());
    MPR_readMapText(*map, input);
    const std::string first = MPR_writeMapText(*map);
    MPR_readMapText(*map, first);
    EXPECT_EQ(first, MPR_writeMapText(*map)) << "the second save differs from the first";
    ini::Options o;
    o.wholeLines = false;
    o.samePack = ini::samePack;
    const auto found = ini::saveFindings(input, first, o);
    std::string all;
    for (const auto& f : found)
        all += "\n  " + f;
    EXPECT_TRUE(found.empty()) << found.size() << " finding(s):" << all;
}

INSTANTIATE_TEST_SUITE_P(Seeds, FuzzSeedTest, ::testing::ValuesIn([] {
                             std::vector<std::string> files;
                             for (const auto& e : fs::directory_iterator(fs::path(QUIB_TEST_DATA) / "fuzz/mapreader"))
                                 files.push_back(e.path().filename().string());
                             std::sort(files.begin(), files.end());
                             return files;
                         }()),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return n;
                         });

// The real maps stand beside the tree (../shared/corpus): without them the
// tests above would have nothing to read, so their absence is a failure,
// not a skip.
TEST(Corpus, TheRealMapsAreThere)
{
    ASSERT_TRUE(fs::is_directory(QUIB_CORPUS_DIR)) << QUIB_CORPUS_DIR << " is missing";
    int maps = 0;
    for (const auto& e : fs::directory_iterator(QUIB_CORPUS_DIR))
        maps += e.path().extension() == ".map" || e.path().extension() == ".mpr";
    EXPECT_GE(maps, 8) << "the real maps of " << QUIB_CORPUS_DIR;
}
