// The scenario reader and writer over arbitrary file contents: read the
// bytes into the document, save, read that text again and save again. The
// two saves must be equal, or something was lost or changed on the way.
// Besides, a tokenizer of its own (support/IniDiff.h) compares the input
// with the first save: no section and no key of a section may vanish beyond
// what the file format allows, a section the reader does not know comes
// back line for line, and every line of the save ends with CR LF.
#include "FuzzShell.h"
#include "support/IniDiff.h"
#include "support/SameOverlay.h"
#include "document/Map.h"
#include "mapfile/MPR.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

using namespace quib;

namespace {

// The database outlives the document that uses it.
TypeDatabase types;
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
    // The section the difference lies in: the last header before it.
    const std::size_t header = a.rfind("\n[", i);
    const std::size_t close = header == std::string::npos ? std::string::npos : a.find(']', header);
    const std::string section =
        close == std::string::npos ? std::string("(top of file)") : a.substr(header + 1, close - header);
    std::fprintf(stderr, "round trip: the second save differs from the first at byte %zu in %s (sizes %zu and %zu)\n",
                 i, section.c_str(), a.size(), b.size());
    std::fprintf(stderr, "--- first save around there:\n%s\n", a.substr(from, 200).c_str());
    std::fprintf(stderr, "--- second save around there:\n%s\n", b.substr(from, 200).c_str());
}

// With QUIB_FUZZ_DUMP set to a folder, both saves are written there as
// first.mpr and second.mpr (for looking at a failing input).
void dump(const std::string& first, const std::string& second)
{
    const char* folder = std::getenv("QUIB_FUZZ_DUMP");
    if (!folder)
        return;
    std::ofstream(std::string(folder) + "/first.mpr", std::ios::binary) << first;
    std::ofstream(std::string(folder) + "/second.mpr", std::ios::binary) << second;
}

// With QUIB_FUZZ_SKIP set to a comma-separated list of section names, those
// sections are left out of the comparison, so that fuzzing can go on past a
// known fault while it waits for its fix.
std::string withoutSkipped(const std::string& text)
{
    const char* list = std::getenv("QUIB_FUZZ_SKIP");
    if (!list || !*list)
        return text;
    const std::string names = std::string(",") + list + ",";
    std::string out;
    bool skipping = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view line(text.data() + pos, end - pos);
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            const std::string name(line.substr(1, close == std::string_view::npos ? 0 : close - 1));
            skipping = names.find("," + name + ",") != std::string::npos;
        }
        if (!skipping)
            out.append(line);
        pos = end;
    }
    return out;
}

// The input against its first save; false (after saying why) when the save
// lost something or broke a line end.
bool keptEverything(std::string_view input, const std::string& first)
{
    namespace ini = quib::inidiff;
    bool ok = true;
    if (const auto line = ini::firstLineWithoutCrLf(first)) {
        std::fprintf(stderr, "oracle: line %zu of the first save does not end with CR LF\n", *line);
        ok = false;
    }
    ini::Options o;
    o.wholeLines = false;
    o.samePack = ini::samePack;
    ini::Document before = ini::parse(input), after = ini::parse(first);
    // The sections QUIB_FUZZ_SKIP names are left out here too.
    if (const char* list = std::getenv("QUIB_FUZZ_SKIP"); list && *list) {
        const std::string names = std::string(",") + list + ",";
        for (ini::Document* d : {&before, &after})
            std::erase_if(d->sections, [&](const auto& s) { return names.find("," + s.first + ",") != std::string::npos; });
    }
    for (const std::string& f : ini::compare(before, after, o)) {
        std::fprintf(stderr, "oracle: input and first save: %s\n", f.c_str());
        ok = false;
    }
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::installShell(&types);
    // The sample type database, so that type names of the seeds resolve.
    try {
        INF_loadInformationFrom(types, QUIB_SAMPLE_INF);
        document = map_create(types);
    } catch (const fuzz::CrashCalled& e) {
        std::fprintf(stderr, "start-up failed: %s\n", e.what());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    // With QUIB_FUZZ_NO_NUL set, NUL bytes become spaces (to look past the
    // known loss of names that hold one).
    if (std::getenv("QUIB_FUZZ_NO_NUL"))
        std::replace(input.begin(), input.end(), '\0', ' ');
    const std::string_view text(input);
    try {
        MPR_readMapText(*document, text);
        const std::string first = MPR_writeMapText(*document);
        MPR_readMapText(*document, first);
        const std::string second = MPR_writeMapText(*document);
        dump(first, second);
        if (!keptEverything(text, first))
            std::abort();
        if (first != second && withoutSkipped(first) != withoutSkipped(second)) {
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
