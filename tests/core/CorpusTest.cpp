// Every real scenario file comes back with nothing lost, and a second save
// gives the same bytes as the first.
#include "support/RecordingShell.h"
#include "support/TempDir.h"

#include "document/Map.h"
#include "document/OverlayPack.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

using namespace quib;
namespace fs = std::filesystem;

namespace {

using Sections = std::map<std::string, std::vector<std::string>>;

// Splits a scenario text into its sections' body lines (comments and stray
// lines outside sections are not part of any section).
Sections sectionsOf(const std::string& text)
{
    Sections out;
    std::vector<std::string>* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string line = text.substr(pos, end - pos);
        pos = MPR_nextLine(text, pos);
        if (line.empty()) {
            current = nullptr;
        } else if (!current && line[0] == '[') {
            const auto close = line.find(']');
            current = &out[line.substr(1, close == std::string::npos ? std::string::npos : close - 1)];
        } else if (current) {
            current->push_back(line);
        }
    }
    return out;
}

std::string valueOf(const std::string& line)
{
    const auto eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(eq + 1);
}

// Sections whose keys are only positions in a list: the writer numbers them
// afresh, so only their values must survive.
const std::set<std::string> kRenumbered = {"Units", "Infantry", "Structures", "Aircraft", "Houses",
                                           "TeamTypes", "ScriptTypes", "TaskForces", "Tubes", "VariableNames"};

std::vector<std::string> comparable(const std::string& section, std::vector<std::string> lines)
{
    if (kRenumbered.count(section))
        for (auto& l : lines)
            l = valueOf(l);
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::uint8_t> layer(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const auto& l : lines)
        joined += valueOf(l);
    OverlayLayer cells;
    cells.fill(0xFF);
    overlayPack_decodeLayer(cells, joined);
    return std::vector<std::uint8_t>(cells.begin(), cells.end());
}

class CorpusTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        objectInfo_initialize();
        INF_loadInformationFrom(QUIB_SOURCE_DIR "/data/Quib.inf");
        map = map_create();
    }
    void TearDown() override
    {
        map_destroy(map);
        objectInfo_deinitialize();
    }
    test::RecordingShell shell;
    test::TempDir dir;
    std::unique_ptr<Map> map;
};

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

} // namespace

TEST_P(CorpusTest, ComesBackWithNothingLostAndSavesStably)
{
    const fs::path in = fs::path(QUIB_CORPUS_DIR) / GetParam();
    const fs::path first = dir.file("first.map"), second = dir.file("second.map");
    ASSERT_TRUE(MPR_loadMapFrom(*map, in.string()));
    ASSERT_TRUE(MPR_saveMapTo(*map, first.string()));
    ASSERT_TRUE(MPR_loadMapFrom(*map, first.string()));
    ASSERT_TRUE(MPR_saveMapTo(*map, second.string()));
    EXPECT_TRUE(shell.errors.empty()) << shell.errors.front();

    const std::string saved = test::readFile(first);
    EXPECT_EQ(saved, test::readFile(second)) << "the second save differs from the first";

    const Sections before = sectionsOf(test::readFile(in));
    const Sections after = sectionsOf(saved);
    for (const auto& [name, lines] : before) {
        if (name == "Digest")
            continue;
        SCOPED_TRACE("[" + name + "]");
        const auto found = after.find(name);
        ASSERT_NE(found, after.end()) << "section lost";
        if (name == "OverlayPack" || name == "OverlayDataPack") {
            EXPECT_EQ(layer(lines), layer(found->second)) << "overlay layer changed";
            continue;
        }
        const auto want = comparable(name, lines);
        const auto got = comparable(name, found->second);
        std::vector<std::string> lost;
        std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(lost));
        EXPECT_TRUE(lost.empty()) << lost.size() << " line(s) lost or changed, first: " << lost.front();
    }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, CorpusTest, ::testing::ValuesIn(corpusFiles()),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return n;
                         });
