// The tile pack and the preview pack read as pictures: packs made here with
// liblzo2's compressor, every real scenario file, and hostile packs.
#include "support/PackMaker.h"
#include "support/SampleMap.h"

#include "document/MapPack.h"
#include "document/PreviewPack.h"
#include "document/TilePacks.h"
#include "mapfile/MPR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace quib;
namespace fs = std::filesystem;

namespace {

// Level, tile and sub-tile that tell cells apart.
void distinct(test::TileCell& c)
{
    // The modulus keeps the level within 0 to 15, the range the corpus test below also expects.
    // Cell (5, 2) gets 17 % 16 = 1.
    c.level = static_cast<std::uint8_t>((c.cell.u * 3 + c.cell.v) % 16);
    c.tile = c.cell.u * 1000 + c.cell.v;
    c.subTile = static_cast<std::uint8_t>(c.cell.u);
    c.extra = static_cast<std::uint8_t>(c.cell.v);
}

TEST(TilePack, EveryCellOfAMadePackIsFoundAtItsCell)
{
    // 3 x 2 fits one chunk; 70 x 40 needs seven.
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{70, 40}}) {
        const auto cells = test::mapCells(w, h, distinct);
        const auto layer = tilePack_decode(test::tilePackBody(cells), w, h);
        ASSERT_TRUE(layer) << w << "x" << h;
        // A map of w x h has 2w - 1 cells for each of its h double rows: 3 x 2 gives 5 * 2 = 10,
        // and 70 x 40 gives 139 * 40 = 5560.
        EXPECT_EQ(layer->tiles.size(), static_cast<std::size_t>((2 * w - 1) * h));
        for (const auto& c : cells) {
            const IsoTile* t = layer->at(c.cell);
            ASSERT_NE(t, nullptr) << c.cell.u << "," << c.cell.v;
            EXPECT_EQ(t->cell, c.cell);
            EXPECT_EQ(t->level, c.level);
            EXPECT_EQ(t->tile, c.tile);
            EXPECT_EQ(t->subTile, c.subTile);
            EXPECT_EQ(t->extra, c.extra);
        }
        // Cells beside the map are none.
        EXPECT_EQ(layer->at({0, 0}), nullptr);
        EXPECT_EQ(layer->at({-1, 5}), nullptr);
        EXPECT_EQ(layer->at({w + h + 5, 1}), nullptr);
    }
}

TEST(TilePack, CrLfLinesAndTrailingPaddingBytesDecode)
{
    const auto cells = test::mapCells(4, 3, distinct);
    auto records = test::tileRecords(cells);
    // The four bytes must neither become a cell nor spoil the pack, whereas a whole record too
    // many makes the decoder answer nothing (see "one cell more" below).
    records.insert(records.end(), {0, 0, 0, 0}); // real packs end so
    std::string body = test::packBody(test::lzoChunks(records));
    std::string crlf;
    for (char c : body)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto layer = tilePack_decode(crlf, 4, 3);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->at(cells.back().cell)->level, cells.back().level);
}

TEST(TilePack, APackWithFewerCellsThanTheMapLeavesTheRestOut)
{
    // A real map (ti_n5) holds a few cells less than its size has.
    const auto cells = test::mapCells(5, 4, distinct);
    // 5 x 4 has 9 * 4 = 36 cells, so the pack holds 33 records. Too few is accepted; too many is
    // not.
    const auto layer = tilePack_decode(test::tilePackBody({cells.begin(), cells.end() - 3}), 5, 4);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->tiles.size(), cells.size() - 3);
    EXPECT_EQ(layer->at(cells.back().cell), nullptr);
    EXPECT_NE(layer->at(cells.front().cell), nullptr);
}

TEST(TilePack, ACellOutsideTheMapOrGivenTwiceIsPassedOver)
{
    auto cells = test::mapCells(4, 3, distinct);
    const Coordinate first = cells[0].cell;
    cells[1].cell = Coordinate{0, 0};   // outside
    cells[2].cell = Coordinate{900, 2}; // far outside
    cells[3].cell = first;              // twice
    // Gives the repeat its own level, so that the check on `first` below can tell which record was
    // kept: the earlier one wins.
    cells[3].level = 15;
    const auto layer = tilePack_decode(test::tilePackBody(cells), 4, 3);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->tiles.size(), cells.size() - 3);
    EXPECT_EQ(layer->at(first)->level, cells[0].level);
    EXPECT_EQ(layer->at({0, 0}), nullptr);
}

// Hostile packs: each answers nothing, without a crash or a read past a
// buffer (the sanitizer build checks the latter).
TEST(TilePack, HostilePacksAnswerNothing)
{
    const int w = 6, h = 5;
    const auto cells = test::mapCells(w, h, distinct);
    const auto chunks = test::lzoChunks(test::tileRecords(cells));
    // Each case edits its own copy of the sound chunk bytes before they are encoded, so the text
    // layer stays valid and what fails is the chunk structure. A chunk starts with a four-byte
    // header: c[1] belongs to the packed size, c[2] to the unpacked size, and the garbling starts
    // at byte 4.
    auto edited = [&](const std::function<void(std::vector<std::uint8_t>&)>& edit) {
        auto c = chunks;
        edit(c);
        return test::packBody(c);
    };
    // The later cases use sound chunks with a size that disagrees. 6 x 5 has 11 * 5 = 55 cells, so
    // 56 records are too many, as are 55 for the narrower map (9 * 5 = 45) or the lower one (11 *
    // 4 = 44).
    const struct {
        const char* name;
        std::string body;
        int width, height;
    } cases[] = {
        {"empty", "", w, h},
        {"not base64", "1=!!!!\n", w, h},
        {"header cut short", edited([](auto& c) { c.resize(2); }), w, h},
        {"chunk cut short", edited([](auto& c) { c.pop_back(); }), w, h},
        {"packed size over what it holds", edited([](auto& c) { c[1] = static_cast<std::uint8_t>(c[1] + 1); }), w, h},
        {"unpacked size claims more", edited([](auto& c) { c[2] = static_cast<std::uint8_t>(c[2] + 1); }), w, h},
        {"unpacked size claims less", edited([](auto& c) { c[2] = static_cast<std::uint8_t>(c[2] - 1); }), w, h},
        {"bytes after the last chunk", edited([](auto& c) { c.push_back(7); }), w, h},
        {"garbled data", edited([](auto& c) { std::fill(c.begin() + 4, c.begin() + 20, 0xFF); }), w, h},
        {"one cell more", test::tilePackBody([&] { auto more = cells; more.push_back(cells[0]); return more; }()), w, h},
        {"narrower map", test::tilePackBody(cells), w - 1, h},
        {"lower map", test::tilePackBody(cells), w, h - 1},
        {"no map", test::tilePackBody(cells), 0, h},
        {"negative size", test::tilePackBody(cells), w, -5},
        {"huge size", test::tilePackBody(cells), 30000, 30000},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(tilePack_decode(c.body, c.width, c.height)) << c.name;
}

TEST(PreviewPack, PixelsComeBackAndASizeThatDisagreesAnswersNothing)
{
    const int w = 50, h = 70; // 10500 bytes: two chunks
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w * h * 3));
    // i * 7 alone repeats every 256 bytes; adding i / 300 shifts the pattern after every two rows
    // of 150 bytes, so misplaced blocks are easier to catch.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>(i * 7 + i / 300);
    const std::string body = test::packBody(test::lzoChunks(rgb));
    const auto picture = previewPack_decode(body, w, h);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, w);
    EXPECT_EQ(picture->height, h);
    EXPECT_EQ(picture->rgb, rgb);

    // The pixel count must match exactly, with no allowance for fewer as in the tile pack: 49 x 70
    // needs 10290 bytes, 50 x 71 needs 10650, and the pack holds 10500. The huge size asks for 4.8
    // billion bytes, more than a 32-bit int can hold.
    const struct {
        const char* name;
        int width, height;
    } cases[] = {{"one row more", w, h + 1}, {"one column less", w - 1, h}, {"none", 0, 0}, {"huge", 40000, 40000}};
    for (const auto& c : cases)
        EXPECT_FALSE(previewPack_decode(body, c.width, c.height)) << c.name;
    auto cut = test::lzoChunks(rgb);
    // Drops the end of the last chunk's data while its header still promises it; width and height
    // are right, so the cut alone must cause the refusal.
    cut.resize(cut.size() - 5);
    EXPECT_FALSE(previewPack_decode(test::packBody(cut), w, h)) << "chunk cut short";
}

TEST(TilePack, EveryCorpusFileDecodesToTheCellsOfItsMap)
{
    if (!fs::is_directory(QUIB_CORPUS_DIR))
        GTEST_SKIP() << "no corpus beside the tree";
    int files = 0, previews = 0;
    for (const auto& e : fs::directory_iterator(QUIB_CORPUS_DIR)) {
        if (e.path().extension() != ".map" && e.path().extension() != ".mpr")
            continue;
        SCOPED_TRACE(e.path().filename().string());
        test::SampleMap m;
        ASSERT_TRUE(MPR_readMapFile(*m.map, e.path().string()).ok());
        const MapPack& pack = *m.map->mapPack;
        const int w = pack.sizeWidth, h = pack.sizeHeight;
        ASSERT_TRUE(pack.isoMapPack5);
        const auto layer = tilePack_decode(*pack.isoMapPack5, w, h);
        ASSERT_TRUE(layer);
        ++files;
        // The packs hold the map's cells; one (ti_n5) lacks 13 of its 29840.
        const std::size_t mapCells = static_cast<std::size_t>((2 * w - 1) * h);
        EXPECT_LE(layer->tiles.size(), mapCells);
        // The allowance is one cell in a thousand, rounded down: 29 for 29840 cells, which covers
        // the 13 that are absent. Maps below 1000 cells get none.
        EXPECT_GE(layer->tiles.size(), mapCells - mapCells / 1000);
        int highest = 0;
        for (const IsoTile& t : layer->tiles) {
            highest = std::max<int>(highest, t.level);
            // Every cell lies in the map's rectangle of double rows.
            const int dx = t.cell.u - t.cell.v + w - 1, dy = t.cell.u + t.cell.v - w - 1;
            // Turns the diamond into a rectangle: dx counts along a double row and dy counts rows.
            // For w = 4, cell (1, 4) gives dx = 0 and dy = 0, the corner.
            EXPECT_TRUE(dx >= 0 && dx < 2 * w && dy >= 0 && dy < 2 * h);
        }
        EXPECT_LE(highest, 15);
        // Without this a decoder that left every level at zero would pass the upper bound above.
        EXPECT_GT(highest, 0);
        // The preview, where the file has one, has the pixels of its size.
        const PreviewPack& preview = *m.map->previewPack;
        if (const std::string* text = previewPack_getPreviewPack(preview); text && !text->empty()) {
            const auto picture = previewPack_decode(*text, preview.sizeWidth, preview.sizeHeight);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->rgb.size(), static_cast<std::size_t>(preview.sizeWidth * preview.sizeHeight * 3));
            ++previews;
        }
    }
    // Guards against a run that passes by finding few files. Adding a map to the corpus or
    // removing one means changing this count.
    EXPECT_EQ(files, 8);
    EXPECT_GE(previews, 5);
}

} // namespace
