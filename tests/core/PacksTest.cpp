/*
 * Tests the map, preview, overlay and overlay data packs at two levels. PackDoc builds just those
 * four packs and feeds them single lines, while ReadDoc and the section tests send whole scenario
 * texts through MPR_readMapText and back out of MPR_writeMapText. The rule most tests circle is
 * that text read from a file comes back unchanged until the value behind it is edited, after which
 * it is produced from the fields or cells. Overlay tests use hand-built chunks as well as real map
 * files, whose decoded layers are compared with known counts and checksums.
 */
#include "document/Map.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/PreviewPack.h"
#include "core/Base64.h"
#include "mapfile/MPR.h"
#include "document/check/MapCheck.h"
#include "typedb/ObjectInfo.h"

#include "support/RecordingShell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

using namespace quib;

namespace {

// A document holding only the four pack modules.
struct PackDoc {
    // Declared before map, so it is constructed first and destroyed last; the recording shell is
    // in place for as long as the packs exist.
    test::RecordingShell shell;
    Map map;
    PackDoc()
    {
        // The other members of Map stay as its own constructor leaves them, so only calls that
        // need nothing beyond these four packs can be given this map.
        map.mapPack = mapPack_create();
        map.previewPack = previewPack_create();
        map.overlayPack = overlayPack_create();
        map.overlayDataPack = overlayDataPack_create();
    }
    MapPack& mapPack() { return *map.mapPack; }
    PreviewPack& preview() { return *map.previewPack; }

    // Lines add to what earlier calls have read, because nothing is reset here. Called with an
    // empty list it simply writes the present state, which is how the tests look at a pack after a
    // reset or a setter.
    std::string readWriteMap(const std::vector<std::string_view>& lines)
    {
        for (auto line : lines)
            mapPack_readMapLine(map, line);
        std::string out;
        mapPack_writeMap(map, out);
        return out;
    }
    // Works like readWriteMap, accumulation included, but covers only the [Preview] lines; the
    // pack text itself goes through previewPack_setPreviewPack.
    std::string readWritePreview(const std::vector<std::string_view>& lines)
    {
        for (auto line : lines)
            previewPack_readPreviewLine(map, line);
        std::string out;
        previewPack_writePreview(map, out);
        return out;
    }
};

// Gathers the numbers in the order X, Y, width, height, first for Size and then for LocalSize. The
// expected arrays of the tests rely on this order, so a changed order here has to be changed there
// too.
std::array<std::int16_t, 8> mapNumbers(const MapPack& p)
{
    return {mapPack_getSizeX(p),      mapPack_getSizeY(p),      mapPack_getSizeWidth(p),
            mapPack_getSizeHeight(p), mapPack_getLocalSizeX(p), mapPack_getLocalSizeY(p),
            mapPack_getLocalSizeWidth(p), mapPack_getLocalSizeHeight(p)};
}

// In mapNumbers order: Size is 0,0,100,100 and LocalSize is 2,5,94,90. Cases where a line must
// leave the fields alone compare with this array.
constexpr std::array<std::int16_t, 8> kResetNumbers = {0, 0, 100, 100, 2, 5, 94, 90};

// Splits a body into lines without their CR LF. A body that ends in CR LF gives no extra empty
// line at the end, so the count equals the number of lines written.
std::vector<std::string> lines(std::string_view body)
{
    std::vector<std::string> out;
    while (!body.empty()) {
        const auto end = body.find("\r\n");
        EXPECT_NE(end, std::string_view::npos) << "every line ends with CR LF";
        // EXPECT_NE does not leave the function, so the loop needs its own way out. Without it,
        // npos + 2 would wrap round to 1 and the rest would be taken again and again, one
        // character shorter each time.
        if (end == std::string_view::npos)
            break;
        out.emplace_back(body.substr(0, end));
        body.remove_prefix(end + 2);
    }
    return out;
}

// The values of a section's lines joined, as the file reader hands them over;
// empty when the file has no such section.
std::string joinedSection(const std::string& path, std::string_view name)
{
    // Binary mode keeps CR characters on every platform, so the loop below strips them itself. A
    // file that cannot be opened gives an empty text and therefore an empty result, the same as a
    // missing section.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::istringstream text(ss.str());
    std::string line, joined;
    bool inside = false;
    while (std::getline(text, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!inside) {
            // The header must match the whole line. The first section of that name is the one
            // used, since the loop stops at its end.
            inside = line == "[" + std::string(name) + "]";
            continue;
        }
        // An empty line ends the section; a following header without an empty line before it would
        // be read as part of this one.
        if (line.empty())
            break;
        // Only the first '=' separates number from value, so Base64 padding survives: "7=AB=="
        // contributes "AB==". Lines without '=' contribute nothing.
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            joined += line.substr(eq + 1);
    }
    return joined;
}

// One chunk: header and command stream.
std::vector<std::uint8_t> chunk(const std::vector<std::uint8_t>& stream, std::size_t claimedLength)
{
    // The length takes three bytes, low byte first, followed by the mark byte 0x20. A stream of 5
    // bytes gets the header 05 00 00 20. claimedLength is separate from the stream so that a test
    // can build a header that disagrees with what follows it.
    std::vector<std::uint8_t> c = {static_cast<std::uint8_t>(claimedLength & 0xFF),
                                   static_cast<std::uint8_t>((claimedLength >> 8) & 0xFF),
                                   static_cast<std::uint8_t>(claimedLength >> 16), 0x20};
    c.insert(c.end(), stream.begin(), stream.end());
    return c;
}
// The ordinary form, whose header states the true length of the stream.
std::vector<std::uint8_t> chunk(const std::vector<std::uint8_t>& stream) { return chunk(stream, stream.size()); }

// The usual reflected CRC-32, computed bit by bit: it starts with all bits set and is inverted at
// the end. It is written out here so that the expected checksums do not depend on the code under
// test.
std::uint32_t crc32(std::span<const std::uint8_t> bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        crc ^= b;
        // The term 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only when a one bit is shifted out.
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

TEST(Packs, ResetValuesAndLifecycle)
{
    PackDoc d;
    EXPECT_EQ(mapNumbers(d.mapPack()), kResetNumbers);
    EXPECT_EQ(mapPack_getTheater(d.mapPack()), "TEMPERATE");
    EXPECT_EQ(mapPack_getIsoMapPack5(d.mapPack()), nullptr);
    EXPECT_EQ(previewPack_getSizeX(d.preview()), 0);
    EXPECT_EQ(previewPack_getSizeY(d.preview()), 0);
    EXPECT_EQ(previewPack_getSizeWidth(d.preview()), 106);
    EXPECT_EQ(previewPack_getSizeHeight(d.preview()), 61);
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(previewPack_getPreviewPack(d.preview()), nullptr);
    EXPECT_EQ(*previewPack_getPreviewPack(d.preview()), kDefaultPreviewPack);
    EXPECT_EQ(kDefaultPreviewPack.size(), 148u);

    // A loaded file's texts and numbers go away with the reset.
    mapPack_readMapLine(d.map, "Theater=LUNAR");
    mapPack_readMapLine(d.map, "Size=1,2,3,4");
    // An unknown key, which would be written after the known ones if the reset left it behind.
    mapPack_readMapLine(d.map, "Foo=bar");
    mapPack_setIsoMapPack5(d.mapPack(), "1=abc\r\n");
    previewPack_setPreviewPack(d.preview(), "1=xyz\r\n");
    // The space after the first comma differs from the writer's own spelling. The reset therefore
    // has to drop any text kept for the line as well as its numbers.
    previewPack_readPreviewLine(d.map, "Size=0, 0,5,5");
    mapPack_reset(d.mapPack());
    previewPack_reset(d.preview());
    // No lines are fed in, so this is the state after the reset alone: LUNAR, Size=1,2,3,4 and
    // Foo=bar must all be gone.
    EXPECT_EQ(d.readWriteMap({}), "Theater=TEMPERATE\r\nSize=0,0,100,100\r\nLocalSize=2,5,94,90\r\n");
    EXPECT_EQ(d.readWritePreview({}), "Size=0,0,106,61\r\n");
    EXPECT_EQ(mapPack_getIsoMapPack5(d.mapPack()), nullptr);
    EXPECT_EQ(*previewPack_getPreviewPack(d.preview()), kDefaultPreviewPack);

    // Empty owners: destroying a pack that was never created must end in a fatal message naming
    // the function that was called. fatalMessage hands that text back for comparison.
    std::unique_ptr<MapPack> noMap;
    std::unique_ptr<OverlayPack> noOverlay;
    std::unique_ptr<OverlayDataPack> noData;
    EXPECT_EQ(test::fatalMessage([&] { mapPack_destroy(noMap); }),
              "Unable to deallocate null pointer... (mapPack_destroy)");
    EXPECT_EQ(test::fatalMessage([&] { overlayPack_destroy(noOverlay); }),
              "Unable to deallocate null pointer... (overlayPack_destroy)");
    EXPECT_EQ(test::fatalMessage([&] { overlayDataPack_destroy(noData); }),
              "Unable to deallocate null pointer... (overlayDataPack_destroy)");
}

TEST(Packs, TheaterNames)
{
    struct Case {
        std::string_view name;
        std::string_view shown;
    };
    // The setter compares the whole name, case included, so "snow" and "SNOWY" count as unknown.
    // This is stricter than reading a Theater line, where SNOW2 still gives SNOW.
    const Case cases[] = {{"TEMPERATE", "TEMPERATE"}, {"DESERT", "DESERT"}, {"TUNDRA", "TUNDRA"},
                          {"SNOW", "SNOW"},           {"snow", "TEMPERATE"},  {"", "TEMPERATE"},
                          {"SNOWY", "TEMPERATE"}};
    // One pack serves all cases on purpose: "snow" directly follows "SNOW", so showing TEMPERATE
    // proves that an unknown name replaces the earlier theater instead of leaving it in place.
    MapPack p;
    for (const auto& c : cases) {
        mapPack_setTheater(p, c.name);
        EXPECT_EQ(mapPack_getTheater(p), c.shown) << c.name;
    }
}

TEST(Packs, MapLinesReadAndWrittenBack)
{
    // The theater and numbers are what the getters report, while out is what the writer produces.
    // The two differ where a line could not be taken, or was taken but is spelled differently from
    // the writer's form.
    struct Case {
        const char* what;
        std::vector<std::string_view> in;
        std::string_view theater;
        std::array<std::int16_t, 8> numbers;
        std::string_view out;
    };
    // A numeric line is taken whole or not at all. In "LocalSize=0,0,70000,5" the 70000 is above
    // 32767, so the valid 5 after it is dropped too and the fields stay 2,5,94,90, yet the line is
    // written as read. Text after a fourth valid number does no harm: "5,6,7,8x" gives 5,6,7,8.
    const Case cases[] = {
        {"known lines in any order come out in the fixed order",
         {"Size=0,0,65,80", "Theater=SNOW", "LocalSize=2,4,61,69"},
         "SNOW", {0, 0, 65, 80, 2, 4, 61, 69},
         "Theater=SNOW\r\nSize=0,0,65,80\r\nLocalSize=2,4,61,69\r\n"},
        {"an unknown theater is written back as read",
         {"Theater=LUNAR"}, "TEMPERATE", kResetNumbers,
         "Theater=LUNAR\r\nSize=0,0,100,100\r\nLocalSize=2,5,94,90\r\n"},
        {"a known theater name followed by more text is written back as read",
         {"Theater=SNOW2"}, "SNOW", kResetNumbers,
         "Theater=SNOW2\r\nSize=0,0,100,100\r\nLocalSize=2,5,94,90\r\n"},
        {"a Size line with three numbers leaves the size unchanged and is kept",
         {"Size=1,2,3"}, "TEMPERATE", kResetNumbers,
         "Theater=TEMPERATE\r\nSize=1,2,3\r\nLocalSize=2,5,94,90\r\n"},
        {"a number beyond 16 bits leaves the size unchanged and is kept",
         {"LocalSize=0,0,70000,5"}, "TEMPERATE", kResetNumbers,
         "Theater=TEMPERATE\r\nSize=0,0,100,100\r\nLocalSize=0,0,70000,5\r\n"},
        {"16-bit limits are taken", {"Size=-32768,32767,1,2"}, "TEMPERATE",
         {-32768, 32767, 1, 2, 2, 5, 94, 90},
         "Theater=TEMPERATE\r\nSize=-32768,32767,1,2\r\nLocalSize=2,5,94,90\r\n"},
        {"numbers with other spacing or more fields are used, the line kept",
         {"Size= 1,+2,3,4,99", "LocalSize=5,6,7,8x"}, "TEMPERATE", {1, 2, 3, 4, 5, 6, 7, 8},
         "Theater=TEMPERATE\r\nSize= 1,+2,3,4,99\r\nLocalSize=5,6,7,8x\r\n"},
        {"keys match exactly; other lines are kept after the known ones, in order",
         {"LocalSizes=1,1,1,1", "size=1,1,1,1", "Size =1,1,1,1", "LocalSize=3,3,3,3", "no equals sign", "Zed=1"},
         "TEMPERATE", {0, 0, 100, 100, 3, 3, 3, 3},
         "Theater=TEMPERATE\r\nSize=0,0,100,100\r\nLocalSize=3,3,3,3\r\n"
         "LocalSizes=1,1,1,1\r\nsize=1,1,1,1\r\nSize =1,1,1,1\r\nno equals sign\r\nZed=1\r\n"},
        {"the first line of a key is taken, a repeated one kept",
         {"Size=0,0,10,10", "Size=0,0,20,20", "Theater=DESERT", "Theater=SNOW"}, "DESERT",
         {0, 0, 10, 10, 2, 5, 94, 90},
         "Theater=DESERT\r\nSize=0,0,10,10\r\nLocalSize=2,5,94,90\r\nSize=0,0,20,20\r\nTheater=SNOW\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each case is essential. The first line of a key wins, so in a
        // shared document the Size of a later case would be kept as a repeat and never reach the
        // fields.
        PackDoc d;
        EXPECT_EQ(d.readWriteMap(c.in), c.out);
        EXPECT_EQ(mapPack_getTheater(d.mapPack()), c.theater);
        EXPECT_EQ(mapNumbers(d.mapPack()), c.numbers);
    }
}

TEST(Packs, EditingAFieldReplacesTheLineKeptAsRead)
{
    PackDoc d;
    // None of these three lines reaches the fields, so each is held only as text. That lets the
    // edits below show which text is dropped and which stays.
    d.readWriteMap({"Theater=LUNAR", "Size=1,2,3", "LocalSize=0,0,70000,5"});
    mapPack_setTheater(d.mapPack(), "TUNDRA");
    mapPack_setSizeWidth(d.mapPack(), 64);
    std::string out;
    mapPack_writeMap(d.map, out);
    // Setting the width drops "1,2,3" and writes all four numbers from the fields: the new 64 with
    // the reset values 0, 0 and 100 around it. LocalSize was not touched, so its unusable line is
    // still there.
    EXPECT_EQ(out, "Theater=TUNDRA\r\nSize=0,0,64,100\r\nLocalSize=0,0,70000,5\r\n");
    mapPack_setLocalSizeHeight(d.mapPack(), 7);
    // A name given to the setter is not kept as text, unlike one read from a file: MOON is written
    // as TEMPERATE, whereas the line Theater=LUNAR came back as LUNAR.
    mapPack_setTheater(d.mapPack(), "MOON");
    out.clear();
    mapPack_writeMap(d.map, out);
    EXPECT_EQ(out, "Theater=TEMPERATE\r\nSize=0,0,64,100\r\nLocalSize=2,5,94,7\r\n");

    // Every setter reaches its own field.
    MapPack p;
    // Eight different values, so that a setter writing to a neighbouring field shows up in the
    // comparison.
    mapPack_setSizeX(p, 1);
    mapPack_setSizeY(p, 2);
    mapPack_setSizeWidth(p, 3);
    mapPack_setSizeHeight(p, 4);
    mapPack_setLocalSizeX(p, 5);
    mapPack_setLocalSizeY(p, 6);
    mapPack_setLocalSizeWidth(p, 7);
    mapPack_setLocalSizeHeight(p, 8);
    EXPECT_EQ(mapNumbers(p), (std::array<std::int16_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Packs, PreviewLinesAndText)
{
    {
        PackDoc d;
        EXPECT_EQ(d.readWritePreview({"Size=0,0,130,80", "Colour=7"}), "Size=0,0,130,80\r\nColour=7\r\n");
        EXPECT_EQ(previewPack_getSizeWidth(d.preview()), 130);
        EXPECT_EQ(previewPack_getSizeHeight(d.preview()), 80);
    }
    {
        PackDoc d;
        // With three numbers the size is not taken: the line is written back as read while the
        // width keeps its reset value of 106.
        EXPECT_EQ(d.readWritePreview({"Size=0,0,130"}), "Size=0,0,130\r\n");
        EXPECT_EQ(previewPack_getSizeWidth(d.preview()), 106);
        previewPack_setSizeX(d.preview(), 1);
        previewPack_setSizeY(d.preview(), 2);
        previewPack_setSizeWidth(d.preview(), 3);
        previewPack_setSizeHeight(d.preview(), 4);
        // Reads nothing new. The setters have replaced the kept line "Size=0,0,130", so the text
        // now comes from the fields.
        EXPECT_EQ(d.readWritePreview({}), "Size=1,2,3,4\r\n");
    }
    {
        PackDoc d;
        const std::string text = "1=abc\r\n3=def\r\n"; // numbering gaps stay
        previewPack_setPreviewPack(d.preview(), text);
        mapPack_setIsoMapPack5(d.mapPack(), text);
        EXPECT_EQ(*previewPack_getPreviewPack(d.preview()), text);
        ASSERT_NE(mapPack_getIsoMapPack5(d.mapPack()), nullptr);
        EXPECT_EQ(*mapPack_getIsoMapPack5(d.mapPack()), text);
    }
}

// A file's [Preview] and [PreviewPack] come back as the file had them: none
// is added for a map that had none, an empty [Preview] stays empty; a new
// map, or a preview the editor makes, writes both.
TEST(Packs, PreviewSectionsOnlyWhereTheFileHadThem)
{
    test::RecordingShell shell;
    TypeDatabase types;
    // One map is used for all the cases, so each read must also clear what the one before it left
    // behind.
    auto map = map_create(types);
    // The body of `name` in `text`, "-" when there is no such section.
    const auto body = [](const std::string& text, const std::string& name) -> std::string {
        // The line end before the bracket ties the match to the start of a line, so a section that
        // opened the text would not be found. Including the closing bracket keeps "Preview" from
        // matching [PreviewPack].
        const auto at = text.find("\r\n[" + name + "]\r\n");
        if (at == std::string::npos)
            return "-";
        // The 6 counts the characters around the name: CR LF and '[' before it, ']' and CR LF
        // after it.
        const auto start = at + name.size() + 6;
        // Searching from start - 2 includes the header's own line end, so an empty section is
        // found as CR LF CR LF right there and gives a length of 0. Otherwise the + 2 keeps the
        // line end of the last line in the body.
        return text.substr(start, text.find("\r\n\r\n", start - 2) + 2 - start);
    };
    const std::string pack = "1=abc\r\n";
    const struct {
        const char* what;
        std::string text;
        std::string preview, packText;
    } cases[] = {
        {"neither", "[Map]\r\nTheater=SNOW\r\n\r\n", "-", "-"},
        {"an empty [Preview]", "[Preview]\r\n\r\n", "", "-"},
        {"[PreviewPack] only", "[PreviewPack]\r\n" + pack + "\r\n", "-", pack},
        {"both", "[Preview]\r\nSize=0,0,20,10\r\n\r\n[PreviewPack]\r\n" + pack + "\r\n", "Size=0,0,20,10\r\n",
         pack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MPR_readMapText(*map, c.text);
        // The output is compared section by section with the file, then read again; writing it a
        // second time must give the same text, so repeated saves do not drift.
        const std::string out = MPR_writeMapText(*map);
        EXPECT_EQ(body(out, "Preview"), c.preview);
        EXPECT_EQ(body(out, "PreviewPack"), c.packText);
        MPR_readMapText(*map, out);
        EXPECT_EQ(MPR_writeMapText(*map), out);
    }
    // The editor makes a preview for a map that had none.
    MPR_readMapText(*map, cases[0].text);
    // Before this the map had neither section, the read just above having replaced the "both"
    // case. Setting the pack text is enough to bring back [Preview] as well, filled with the reset
    // size.
    previewPack_setPreviewPack(map_getPreviewPack(*map), pack);
    std::string out = MPR_writeMapText(*map);
    EXPECT_EQ(body(out, "Preview"), "Size=0,0,106,61\r\n");
    EXPECT_EQ(body(out, "PreviewPack"), pack);
    // A new map.
    map_reset(*map);
    out = MPR_writeMapText(*map);
    EXPECT_EQ(body(out, "Preview"), "Size=0,0,106,61\r\n");
    EXPECT_EQ(body(out, "PreviewPack"), std::string(kDefaultPreviewPack));
    map_destroy(map);
    types.clear();
}

// [Map] comes back with the keys and the order the file gave it; a key it
// lacked appears once its field is set; a new map writes all three.
TEST(Packs, MapSectionKeepsItsKeysAndTheirOrder)
{
    test::RecordingShell shell;
    TypeDatabase types;
    auto map = map_create(types);
    const auto body = [](const std::string& text) {
        // The 9 is the length of the line end, "[Map]" and the line end after it. As the search
        // for the end begins two characters earlier, a [Map] with no keys gives an empty body.
        const auto start = text.find("\r\n[Map]\r\n") + 9;
        return text.substr(start, text.find("\r\n\r\n", start - 2) + 2 - start);
    };
    const struct {
        const char* what;
        std::string text, written;
    } cases[] = {
        {"size first", "[Map]\r\nSize=0,0,65,80\r\nTheater=SNOW\r\nLocalSize=2,4,61,69\r\n\r\n",
         "Size=0,0,65,80\r\nTheater=SNOW\r\nLocalSize=2,4,61,69\r\n"},
        {"no local size, a key between", "[Map]\r\nTheater=DESERT\r\nFoo=1\r\nSize=0,0,9,9\r\n\r\n",
         "Theater=DESERT\r\nFoo=1\r\nSize=0,0,9,9\r\n"},
        {"a repeated key stays in its place", "[Map]\r\nSize=1,1,5,5\r\nTheater=SNOW\r\nSize=2,2,6,6\r\n\r\n",
         "Size=1,1,5,5\r\nTheater=SNOW\r\nSize=2,2,6,6\r\n"},
        {"no [Map]", "[Basic]\r\nName=x\r\n\r\n", ""},
    };
    // Through the whole-file reader the order of the file wins, and a repeated Size stays between
    // its neighbours. Lines fed singly to mapPack_readMapLine come out in the fixed order instead,
    // with repeats after the known keys.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MPR_readMapText(*map, c.text);
        EXPECT_EQ(body(MPR_writeMapText(*map)), c.written);
    }
    MPR_readMapText(*map, cases[1].text);
    // The file of this case has no LocalSize, so the field holds its reset value of 94. Setting
    // that same value must not count as an edit, or the key would appear in the file.
    mapPack_setLocalSizeWidth(map_getMapPack(*map), 94); // the value it has: nothing to add
    EXPECT_EQ(body(MPR_writeMapText(*map)), cases[1].written);
    mapPack_setLocalSizeWidth(map_getMapPack(*map), 7);
    // The new key goes after the ones the file had, with the reset values 2, 5 and 90 for the
    // numbers that were not set.
    EXPECT_EQ(body(MPR_writeMapText(*map)), cases[1].written + "LocalSize=2,5,7,90\r\n");
    map_reset(*map);
    EXPECT_EQ(body(MPR_writeMapText(*map)), "Theater=TEMPERATE\r\nSize=0,0,100,100\r\nLocalSize=2,5,94,90\r\n");
    map_destroy(map);
    types.clear();
}

TEST(Packs, OverlayCellsOutsideTheLayer)
{
    struct Case {
        int u, v;
        bool inside;
    };
    // The layer is 512 by 512. The cell (512, 0) matters because 0 * 512 + 512 is also the index
    // of (0, 1): a check on the index alone would let it through. For 1 << 30, v * 512 no longer
    // fits a 32-bit int, so the coordinates themselves have to be tested.
    const Case cases[] = {{0, 0, true},     {511, 511, true}, {511, 0, true}, {512, 0, false},
                          {0, 512, false},  {-1, 0, false},   {0, -1, false}, {1 << 30, 1 << 30, false}};
    PackDoc d;
    OverlayPack& types = *d.map.overlayPack;
    OverlayDataPack& data = *d.map.overlayDataPack;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << "," << c.v);
        const Coordinate at = coordinate_make(c.u, c.v);
        // Holds for inside and outside alike: an untouched cell and a cell beyond the layer both
        // read as 0xFF.
        EXPECT_EQ(overlayPack_getPos(types, at), 0xFF);
        overlayPack_setPos(types, at, 0x12);
        overlayDataPack_setPos(data, at, 0x34);
        EXPECT_EQ(overlayPack_getPos(types, at), c.inside ? 0x12 : 0xFF);
        EXPECT_EQ(overlayDataPack_getPos(data, at), c.inside ? 0x34 : 0xFF);
    }
    // A cell lies at v * 512 + u, so (511, 511) is the last one, at 262143, and (511, 0) is at
    // 511.
    EXPECT_EQ(types.cells[511 * 512 + 511], 0x12);
    EXPECT_EQ(types.cells[0 * 512 + 511], 0x12);
    // Exactly the three inside cases were stored; a write from outside that landed on some other
    // cell would raise the count.
    EXPECT_EQ(std::count(types.cells.begin(), types.cells.end(), 0x12), 3);
    overlayPack_reset(types);
    EXPECT_EQ(std::count(types.cells.begin(), types.cells.end(), 0xFF), 262144);
}

TEST(Packs, ResetLayerIsSixLines)
{
    PackDoc d;
    const std::string text = overlayPack_getOverlayPack(*d.map.overlayPack);
    // The figure fits 32 chunks of 9 bytes, a 4-byte header and a 5-byte stream like those built
    // further down: 288 bytes make 384 Base64 characters. As 288 is divisible by 3 there is no
    // padding, which the next check confirms.
    EXPECT_EQ(text.size(), 384u);
    EXPECT_EQ(text.find('='), std::string::npos);
    std::string body;
    overlayDataPack_writeOverlayDataPack(d.map, body);
    const auto written = lines(body);
    // An ASSERT, since the loop relies on there being six lines: five of 70 characters and one of
    // 34 make up the 384.
    ASSERT_EQ(written.size(), 6u);
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::string number = std::to_string(i + 1) + "=";
        EXPECT_EQ(written[i].substr(0, number.size()), number);
        EXPECT_EQ(written[i].size() - number.size(), i < 5 ? 70u : 34u);
        // substr stops at the end of the text, so the last line is compared with the 34 characters
        // that remain.
        EXPECT_EQ(written[i].substr(number.size()), text.substr(70 * i, 70));
    }
    std::string none;
    overlayPack_writeLines(none, "");
    EXPECT_EQ(none, "");

    // The empty layer's text is made from one packed chunk; encoded whole while progress is shown,
    // or after one cell was set and cleared again, it is the same.
    int reports = 0;
    // Passing a progress callback takes the path that encodes every chunk, and both paths must
    // agree to the character.
    EXPECT_EQ(overlayPack_getOverlayPack(*d.map.overlayPack, [&](int) { ++reports; }), text);
    EXPECT_GT(reports, 0);
    overlayPack_setPos(*d.map.overlayPack, Coordinate{511, 511}, 3);
    const std::string oneCell = overlayPack_getOverlayPack(*d.map.overlayPack);
    EXPECT_NE(oneCell, text);
    overlayPack_setPos(*d.map.overlayPack, Coordinate{511, 511}, 0xFF);
    EXPECT_EQ(overlayPack_getOverlayPack(*d.map.overlayPack), text);
    // Not filled beforehand, so the counts below also show that a complete pack writes every cell
    // of the layer.
    OverlayLayer decoded;
    EXPECT_EQ(overlayPack_decodeLayer(decoded, oneCell), "");
    EXPECT_EQ(decoded[511 * 512 + 511], 3);
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), 0xFF), 262143);
    // The empty layer's text clears whatever the layer held.
    EXPECT_EQ(overlayPack_decodeLayer(decoded, text), "");
    // The 3 left by the previous decoding must be gone: 0xFF is stored like any other value, not
    // skipped as if it meant leaving the cell alone.
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), 0xFF), 262144);
}

TEST(Packs, LayersSurviveTheirPackText)
{
    PackDoc d;
    std::mt19937 rng(9);
    OverlayLayer layer;
    // Bands of 777 cells, every third one holding random values from 0 to 3 and the rest 0xFF.
    // This mixes long runs with irregular data, and because 8192 is not a multiple of 777 the
    // bands also cross chunk borders. The fixed seed gives the same layer on every run.
    for (std::size_t i = 0; i < layer.size(); ++i)
        layer[i] = (i / 777) % 3 == 0 ? static_cast<std::uint8_t>(rng() % 4) : 0xFF;
    d.map.overlayPack->cells = layer;
    d.map.overlayDataPack->cells = layer;
    const std::string types = overlayPack_getOverlayPack(*d.map.overlayPack);
    const std::string data = overlayDataPack_getOverlayDataPack(*d.map.overlayDataPack);
    // Both layers are cleared before their texts are loaded, so equality can only come from the
    // decoding and not from cells left in place.
    overlayPack_reset(*d.map.overlayPack);
    overlayDataPack_reset(*d.map.overlayDataPack);
    overlayPack_setOverlayPack(*d.map.overlayPack, types);
    overlayDataPack_setOverlayDataPack(*d.map.overlayDataPack, data);
    EXPECT_EQ(d.map.overlayPack->cells, layer);
    EXPECT_EQ(d.map.overlayDataPack->cells, layer);
}

TEST(Packs, ReadingAPackStopsWhereTheChunksStop)
{
    using Bytes = std::vector<std::uint8_t>;
    auto concat = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // The two count bytes, low byte first, are 0x2000, or 8192: one command fills a whole chunk
    // with a single value. The cells probed below at 0, 8192 and 16384 are therefore the first
    // cells of chunks 0, 1 and 2.
    const Bytes paint1 = chunk({0xFE, 0x00, 0x20, 1, 0x80});
    const Bytes paint2 = chunk({0xFE, 0x00, 0x20, 2, 0x80});
    // 2-byte, 3-byte and 5-byte copies after a literal.
    const Bytes copies = chunk({0x83, 7, 8, 9, 0x10, 0x03, 0xC0, 0x01, 0x00, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x80});
    // The layer has room for 262144 / 8192 = 32 chunks. A 33rd would be written past its end, so
    // the reader has to stop counting there even though bytes remain.
    Bytes thirtyThree;
    for (int k = 0; k < 33; ++k)
        thirtyThree.insert(thirtyThree.end(), paint1.begin(), paint1.end());

    struct Case {
        const char* what;
        Bytes bytes;
        // Expected first bytes of chunks 0, 1 and 2, and the last cell.
        std::array<std::uint8_t, 4> probe;
    };
    // In the second case, 14 bytes follow the false header, 5 of its own stream and 9 of the last
    // chunk, so a claim of 15 is just one too many. Reading ends there for good, and the last
    // chunk is not looked for. A short stream is different: its chunk still occupies 8192 cells,
    // so the next one starts in its proper place.
    const Case cases[] = {
        {"two chunks fill the first 16384 cells", concat({paint1, paint2}), {1, 2, 0xFF, 0xFF}},
        {"a header claiming more than remains ends the reading",
         concat({paint1, chunk({0xFE, 0x00, 0x20, 2, 0x80}, 15), paint1}), {1, 0xFF, 0xFF, 0xFF}},
        {"four bytes left are no chunk", concat({paint1, Bytes{0, 0, 0, 0x20}}), {1, 0xFF, 0xFF, 0xFF}},
        {"a stream that ends early keeps the rest of its chunk", concat({chunk({0x81, 5}), paint2}), {5, 2, 0xFF, 0xFF}},
        {"the 33rd chunk is ignored", thirtyThree, {1, 1, 1, 1}},
        {"copy commands", concat({copies}), {7, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OverlayPack p;
        // Filling with 0xFF first makes the cells that the pack did not reach recognisable in the
        // probes.
        overlayPack_reset(p);
        overlayPack_setOverlayPack(p, base64_encode(c.bytes));
        EXPECT_EQ(p.cells[0], c.probe[0]);
        EXPECT_EQ(p.cells[8192], c.probe[1]);
        EXPECT_EQ(p.cells[16384], c.probe[2]);
        EXPECT_EQ(p.cells[262143], c.probe[3]);
    }
    OverlayPack p;
    overlayPack_reset(p);
    overlayPack_setOverlayPack(p, base64_encode(copies));
    // 7 8 9, four from three back, three from position 1, two from position 0.
    EXPECT_EQ(Bytes(p.cells.begin(), p.cells.begin() + 12), (Bytes{7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 7, 8}));
    // The commands yield 3 + 4 + 3 + 2 = 12 cells, so cell 12 is the first that must be untouched.
    EXPECT_EQ(p.cells[12], 0xFF);

    // Text that is no pack at all changes nothing and does not crash.
    overlayPack_reset(p);
    // The pack is not reset between the texts, so the single count afterwards covers all of them
    // together.
    for (std::string_view junk : {"", "=", "!!!!", "////////////////////////////////", "AAAAAAA"})
        overlayPack_setOverlayPack(p, junk);
    EXPECT_EQ(std::count(p.cells.begin(), p.cells.end(), 0xFF), 262144);
}

TEST(Packs, CorpusOverlayPacksDecodeToTheSameLayerAfterReencoding)
{
    // Cells other than 0xFF and the CRC-32 of each decoded layer, as an
    // independent decoder gives them. These files use every copy command.
    struct Case {
        const char* file;
        const char* section;
        long notFF;
        std::uint32_t crc;
    };
    const Case cases[] = {
        {"fan_pain_redefined.map", "OverlayPack", 694, 0x0395FE37u},
        {"fan_pain_redefined.map", "OverlayDataPack", 262144, 0x55A4B0A0u},
        {"fs_cityscap.map", "OverlayPack", 3010, 0x504F2CA4u},
        {"fs_cityscap.map", "OverlayDataPack", 262144, 0xA8D9EDD7u},
        {"fs_duel_crlf.map", "OverlayPack", 557, 0x91C1BEAEu},
        {"fs_duel_crlf.map", "OverlayDataPack", 262144, 0x27C1EF33u},
        {"mis_gdi5c.map", "OverlayPack", 714, 0x336B02F5u},
        {"mis_gdi5c.map", "OverlayDataPack", 262144, 0x46B8A37Eu},
        {"mis_tsdemo1.map", "OverlayPack", 66, 0x4A1E8E1Eu},
        {"mis_tsdemo1.map", "OverlayDataPack", 262144, 0x9D659E24u},
        {"ti_n5.map", "OverlayPack", 1768, 0x1D816214u},
        {"ti_n5.map", "OverlayDataPack", 262144, 0x299965E5u},
        {"ts_t_garden.map", "OverlayPack", 1715, 0xB283830Eu},
        {"ts_t_garden.map", "OverlayDataPack", 262144, 0xBFB81442u},
        {"ts_tunnel.map", "OverlayPack", 1844, 0x429080B4u},
        {"ts_tunnel.map", "OverlayDataPack", 262144, 0x642A23CCu},
    };
    test::RecordingShell shell;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " [" + c.section + "]");
        const std::string joined = joinedSection(std::string(QUIB_CORPUS_DIR) + "/" + c.file, c.section);
        // Also catches a corpus file that could not be opened, since joinedSection gives an empty
        // text for that as well.
        ASSERT_FALSE(joined.empty());
        OverlayLayer first;
        first.fill(0xFF);
        // Both kinds of section go through the same decoder, as the type layer and the data layer
        // share one format.
        EXPECT_EQ(overlayPack_decodeLayer(first, joined), "") << "decodes cleanly";
        EXPECT_EQ(std::count_if(first.begin(), first.end(), [](std::uint8_t b) { return b != 0xFF; }), c.notFF);
        EXPECT_EQ(crc32(first), c.crc);
        // The packed texts are not compared, because the encoder may choose other commands than
        // the file did; what must agree is the decoded layer. Filling the second layer with 0
        // rather than 0xFF makes sure that the empty cells really are written too.
        OverlayLayer second;
        second.fill(0);
        overlayPack_decodeLayer(second, overlayPack_encodeLayer(first));
        EXPECT_EQ(first, second);
    }
}

namespace {

// A whole document read from a scenario text, as the editor reads a file.
struct ReadDoc {
    // Member order counts here: the destructor body destroys the map first, and only then do the
    // type database and the shell go, in reverse order of declaration.
    test::RecordingShell shell;
    TypeDatabase types;
    std::unique_ptr<Map> map;
    ReadDoc() { map = map_create(types); }
    ~ReadDoc() { map_destroy(map); }
};

// The body of section `name` in `text`: its lines up to the empty line.
std::string sectionBody(const std::string& text, const std::string& name)
{
    // The header is not tied to the start of a line, so this also finds a section at the very
    // beginning of the text.
    const std::string header = "[" + name + "]\r\n";
    const auto at = text.find(header);
    if (at == std::string::npos)
        return {};
    const auto start = at + header.size();
    // The search begins at the body itself, so the section must hold at least one line. The + 2
    // keeps the last line's CR LF, which lets callers compare the result directly with a body they
    // put in.
    return text.substr(start, text.find("\r\n\r\n", start) + 2 - start);
}

} // namespace

// A pack that does not decode cleanly is written back as it was read until
// its layer is edited, and the reader and the check both tell of it.
TEST(Packs, PacksThatDoNotDecodeCleanlyAreKeptAsRead)
{
    OverlayLayer layer;
    // Bands of 300 cells, one in five holding changing values, give a pack with enough lines for
    // the damage below to hit its start, middle and end separately.
    for (std::size_t i = 0; i < layer.size(); ++i)
        layer[i] = (i / 300) % 5 == 0 ? static_cast<std::uint8_t>(i % 11) : 0xFF;
    std::string good;
    overlayPack_writeLines(good, overlayPack_encodeLayer(layer));
    ASSERT_GT(lines(good).size(), 10u);

    // Swaps in 'B' when the character already is the wanted one, so that the body really differs
    // from the good pack.
    auto changed = [&](std::size_t at, char c) {
        std::string b = good;
        b[at] = b[at] == c ? 'B' : c;
        return b;
    };
    // The search starts before the final CR LF and so finds the line end in front of the last
    // line. Keeping 8 characters from there leaves that line end and the first 6 characters of the
    // last line, its number included.
    const std::size_t lastLines = good.rfind("\r\n", good.size() - 3);
    // The pack with one byte of its bytes changed: the mark byte that ends
    // the header of chunk `chunk` (counted from 0).
    auto wrongMark = [&](int chunk, std::uint8_t mark) {
        std::vector<std::uint8_t> bytes = base64_decode(MPR_joinValues(good, 0));
        std::size_t offset = 0;
        // Steps over whole chunks, 4 header bytes plus the stream length each. Only the two low
        // length bytes are read, which is enough for chunks shorter than 65536 bytes.
        for (int k = 0; k < chunk; ++k)
            offset += 4 + (std::size_t{bytes[offset]} | (std::size_t{bytes[offset + 1]} << 8));
        bytes.at(offset + 3) = mark;
        std::string body;
        overlayPack_writeLines(body, base64_encode(bytes));
        return body;
    };
    struct Case {
        const char* what;
        std::string body;
        const char* problem; // a part of the reason
    } cases[] = {
        {"one byte changed in the first line (a chunk header)", changed(3, 'z'), "chunk 1"},
        {"truncated: the last lines cut off", good.substr(0, good.find("\r\n", good.size() / 2) + 2), ""},
        {"the last line cut short", good.substr(0, lastLines + 8) + "\r\n", ""},
        {"a character outside the alphabet", changed(good.find("\r\n2=") + 5, '*'), "alphabet"},
        {"the mark byte of the first chunk", wrongMark(0, 0x21), "chunk 1 has a header that is not a chunk header"},
        {"the mark byte of the last chunk", wrongMark(31, 0x00), "chunk 32 has a header that is not a chunk header"},
    };
    for (const char* section : {"OverlayPack", "OverlayDataPack"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(section) + ": " + c.what);
            ReadDoc d;
            const std::string text = "[Basic]\r\nName=x\r\n\r\n[" + std::string(section) + "]\r\n" + c.body + "\r\n";
            const MapReadResult read = MPR_readMapText(*d.map, text);
            // Must stop the test on failure, because the checks below take the first warning.
            ASSERT_EQ(read.warnings.size(), 1u);
            // rfind with position 0 can match only at the start, so this asks whether the warning
            // begins with the text.
            EXPECT_EQ(read.warnings[0].rfind("[" + std::string(section) + "] does not decode cleanly (", 0), 0u)
                << read.warnings[0];
            EXPECT_NE(read.warnings[0].find(c.problem), std::string::npos) << read.warnings[0];
            EXPECT_TRUE(d.shell.errors.empty()) << "the core shows no message of its own";
            EXPECT_EQ(sectionBody(MPR_writeMapText(*d.map), section), c.body) << "written back byte for byte";

            const std::vector<Finding> findings = mapCheck_findings(*d.map);
            const auto found = std::find_if(findings.begin(), findings.end(),
                                            [&](const Finding& f) { return f.section == section; });
            ASSERT_NE(found, findings.end());
            EXPECT_NE(found->message.find("does not decode cleanly"), std::string::npos);

            // Painting a cell (here with the value it has, then another)
            // writes the layer from its cells again.
            const Coordinate cell{5, 7};
            const bool types = std::string_view(section) == "OverlayPack";
            // Taken from the layer after the damaged pack was read, so it is whatever the decoder
            // left in this cell, not necessarily the value of the original layer.
            const std::uint8_t now = types ? overlayPack_getPos(map_getOverlayPack(*d.map), cell)
                                           : overlayDataPack_getPos(map_getOverlayDataPack(*d.map), cell);
            auto paint = [&](std::uint8_t v) {
                if (types)
                    overlayPack_setPos(map_getOverlayPack(*d.map), cell, v);
                else
                    overlayDataPack_setPos(map_getOverlayDataPack(*d.map), cell, v);
            };
            paint(now);
            EXPECT_EQ(sectionBody(MPR_writeMapText(*d.map), section), c.body) << "an unchanged cell is no edit";
            // Adding 1 always gives a different value; 0xFF wraps to 0 through the cast.
            paint(static_cast<std::uint8_t>(now + 1));
            const std::string edited = sectionBody(MPR_writeMapText(*d.map), section);
            EXPECT_NE(edited, c.body);
            OverlayLayer back;
            // From here on the text comes from the cells, so it decodes without complaint, and the
            // finding about this section disappears with the kept text.
            EXPECT_EQ(overlayPack_decodeLayer(back, MPR_joinValues(edited, 0)), "") << "an edited layer is encoded";
            EXPECT_TRUE(mapCheck_findings(*d.map).size() < findings.size());
        }
    }
    // A clean pack: no warning, no finding, and the same text back.
    ReadDoc d;
    const MapReadResult read = MPR_readMapText(*d.map, "[OverlayPack]\r\n" + good + "\r\n");
    EXPECT_TRUE(read.warnings.empty());
    // The pack is the encoder's own output, so text kept as read and text encoded again would look
    // the same; what counts is that no warning or finding appears.
    EXPECT_EQ(sectionBody(MPR_writeMapText(*d.map), "OverlayPack"), good);
    for (const Finding& f : mapCheck_findings(*d.map))
        EXPECT_NE(f.section, "OverlayPack");
}

TEST(Packs, APackKeptAsReadHasCrLfLineEnds)
{
    ReadDoc d;
    // Uses LF and a lone CR as line ends. The '*' makes the pack one that does not decode cleanly,
    // so its values are kept as read, the odd character included, and only the line ends are
    // brought to CR LF.
    const std::string text = "[OverlayPack]\n1=AAAA\r2=BB*B\n\n";
    const MapReadResult read = MPR_readMapText(*d.map, text);
    EXPECT_EQ(read.warnings.size(), 1u);
    EXPECT_EQ(sectionBody(MPR_writeMapText(*d.map), "OverlayPack"), "1=AAAA\r\n2=BB*B\r\n");
}

// The tile and preview packs come back with every line ended by CR LF,
// whichever way the file ended them (a body all CR LF is taken whole).
TEST(Packs, RawPackBodiesComeBackWithCrLfLineEnds)
{
    struct Case {
        const char* what;
        std::string body; // as the file has it, up to what ends the section
    } cases[] = {
        {"all CR LF", "1=AAAA\r\n2=BBBB\r\n"},
        {"one line ended by CR", "1=AAAA\r\n2=BBBB\r3=CCCC\r\n"},
        {"one line ended by LF", "1=AAAA\n2=BBBB\r\n"},
        {"LF CR is two line ends", "1=AAAA\r\n2=BBBB\n\r"},
        {"last line without an end", "1=AAAA\r\n2=BBBB"},
    };
    for (const auto& c : cases) {
        for (const char* section : {"IsoMapPack5", "PreviewPack"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + section);
            ReadDoc d;
            // Nothing is added after the body, so in most cases the end of the text closes the
            // section. With LF CR the second line end makes an empty line, which must leave no
            // trace in the kept body.
            MPR_readMapText(*d.map, std::string("[") + section + "]\r\n" + c.body);
            const std::string* kept = std::string_view(section) == "IsoMapPack5"
                                          ? mapPack_getIsoMapPack5(map_getMapPack(*d.map))
                                          : previewPack_getPreviewPack(map_getPreviewPack(*d.map));
            ASSERT_NE(kept, nullptr);
            const std::string want = c.body.find("CCCC") != std::string::npos ? "1=AAAA\r\n2=BBBB\r\n3=CCCC\r\n"
                                                                              : "1=AAAA\r\n2=BBBB\r\n";
            EXPECT_EQ(*kept, want);
        }
    }
}

// A file with two sections of one pack: both bodies come back, one after
// the other, in the one section the writer writes; a second save equals
// the first.
TEST(Packs, ARepeatedPackSectionKeepsBothBodies)
{
    OverlayLayer layer;
    layer.fill(0xFF);
    // The two layers differ in one more cell, so their packs differ as well and the order of the
    // bodies can be told from the result.
    layer[5] = 3;
    std::string one;
    overlayPack_writeLines(one, overlayPack_encodeLayer(layer));
    layer[700] = 9;
    std::string two;
    overlayPack_writeLines(two, overlayPack_encodeLayer(layer));
    ReadDoc doc;
    // A different section stands between the two, so the bodies are joined by name and not because
    // they happen to be neighbours.
    MPR_readMapText(*doc.map, "[OverlayPack]\r\n" + one + "\r\n[Basic]\r\nName=x\r\n\r\n[OverlayPack]\r\n" + two + "\r\n");
    const std::string first = MPR_writeMapText(*doc.map);
    // Both bodies keep their own line numbers, which start again at 1 in the middle of the joined
    // section.
    EXPECT_EQ(sectionBody(first, "OverlayPack"), one + two);
    MPR_readMapText(*doc.map, first);
    EXPECT_EQ(MPR_writeMapText(*doc.map), first);
}
