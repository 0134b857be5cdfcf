// The scenario reader and writer over arbitrary file contents: read the
// bytes into the document, save, read that text again and save again. The
// two saves must be equal, or something was lost or changed on the way.
#include "FuzzShell.h"
#include "document/Map.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

using namespace quib;

namespace {

std::unique_ptr<Map> document;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Where the two saves part, for the message.
void reportDifference(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const std::size_t from = i < 80 ? 0 : i - 80;
    std::fprintf(stderr, "round trip: the second save differs from the first at byte %zu (sizes %zu and %zu)\n", i,
                 a.size(), b.size());
    std::fprintf(stderr, "--- first save around there:\n%s\n", a.substr(from, 200).c_str());
    std::fprintf(stderr, "--- second save around there:\n%s\n", b.substr(from, 200).c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::installShell();
    // The sample type database, so that type names of the seeds resolve.
    objectInfo_initialize();
    try {
        INF_loadInformationFrom(QUIB_SAMPLE_INF);
        document = map_create();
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
        MPR_readMapText(*document, text, "fuzz.mpr");
        const std::string first = MPR_writeMapText(*document);
        MPR_readMapText(*document, first, "fuzz.mpr");
        const std::string second = MPR_writeMapText(*document);
        if (first != second) {
            reportDifference(first, second);
            std::abort();
        }
    } catch (const fuzz::CrashCalled& e) {
        // No scenario text may end the program.
        std::fprintf(stderr, "reading or writing a scenario called crash: %s\n", e.what());
        fail("fatal error on scenario input");
    }
    return 0;
}
