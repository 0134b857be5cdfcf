// The clipboard text over arbitrary contents (any program can put text on
// the system clipboard): a text that reads as a clip is written again and
// that text read and written once more, the two writes equal; and the clip
// is pasted into a small map, whose saved text an undo must bring back
// byte for byte.
#include "FuzzShell.h"
#include "document/Document.h"
#include "document/Map.h"
#include "document/edit/Clipboard.h"
#include "mapfile/ClipText.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace quib;

namespace {

// The database outlives the document that uses it.
TypeDatabase types;
std::unique_ptr<Document> doc;
std::string before;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::installShell(&types);
    try {
        INF_loadInformationFrom(types, QUIB_SAMPLE_INF);
        std::ifstream in(QUIB_CLIP_BASE, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto map = map_create(types);
        MPR_readMapText(*map, text);
        doc = std::make_unique<Document>(types);
        doc->replaceMap(std::move(map));
        before = MPR_writeMapText(doc->map());
    } catch (const fuzz::CrashCalled& e) {
        std::fprintf(stderr, "start-up failed: %s\n", e.what());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto clip = clipText_read(types, text);
        if (!clip)
            return 0;
        const std::string first = clipText_write(*clip);
        const auto again = clipText_read(types, first);
        if (!again)
            fail("a written clip does not read as a clip");
        if (clipText_write(*again) != first)
            fail("the second write of a clip differs from the first");
        // Pasted at a cell inside the map and at its corner, undone each time.
        for (const Coordinate at : {Coordinate{25, 25}, Coordinate{0, 0}}) {
            if (edit::paste(*doc, *clip, at).placed > 0) {
                doc->undo();
                if (MPR_writeMapText(doc->map()) != before)
                    fail("undo of a paste does not give the map back");
            }
        }
    } catch (const fuzz::CrashCalled& e) {
        std::fprintf(stderr, "a clip text called crash: %s\n", e.what());
        fail("fatal error on clip input");
    }
    return 0;
}
