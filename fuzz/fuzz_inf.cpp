// The type database loader over arbitrary file contents. Each input is
// written to an in-memory file that the loader opens by path; the tables are
// emptied before every run.
#include "FuzzShell.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace quib;

namespace {

int memFile = -1;
std::string memPath;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

constexpr ObjectTable kObjectTables[] = {ObjectTable::Buildings, ObjectTable::Powerups, ObjectTable::Aircraft,
                                         ObjectTable::Units,     ObjectTable::Infantry, ObjectTable::Terrain,
                                         ObjectTable::Overlay};

// What one load left in the tables, to compare two loads of one file.
std::string snapshot(const TypeDatabase& types)
{
    std::string s;
    for (ObjectTable t : kObjectTables)
        for (const ObjectType& e : objectInfo_types(types, t))
            s += e.name + '\x01' + e.shortName + '\x01' + std::to_string(e.width) + ',' + std::to_string(e.height) +
                 ',' + std::to_string(e.value) + ',' + std::to_string(e.powerups) + ',' + std::to_string(e.owner) +
                 '\x02';
    for (int n : {objectInfo_numColors(types), objectInfo_numMovies(types), objectInfo_numThemes(types), objectInfo_numActions(types),
                  objectInfo_numTriggerActions(types), objectInfo_numTriggerEvents(types), objectInfo_numScriptActions(types),
                  objectInfo_numAttackTargets(types), objectInfo_numAiTriggers(types)})
        s += std::to_string(n) + ';';
    return s;
}

bool load(TypeDatabase& types)
{
    try {
        INF_loadInformationFrom(types, memPath);
        return true;
    } catch (const fuzz::CrashCalled&) {
        // The loader's fatal path: the program would end here with its
        // message; the fuzzer goes on with the next input.
        return false;
    }
}

void checkTexts(const TypeDatabase& types, ObjectTable table)
{
    for (const ObjectType& t : objectInfo_types(types, table))
        if (t.name.size() > 255 || t.shortName.size() > 255)
            fail("type database: an object type keeps a text of more than 255 characters");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::installShell();
    memFile = memfd_create("quib-inf", 0);
    if (memFile < 0)
        fail("memfd_create failed");
    memPath = "/proc/self/fd/" + std::to_string(memFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (ftruncate(memFile, 0) != 0 || pwrite(memFile, data, size, 0) != static_cast<ssize_t>(size))
        fail("writing the in-memory file failed");

    TypeDatabase types;
    fuzz::installShell(&types);
    const bool loaded = load(types);
    const std::string first = snapshot(types);
    for (ObjectTable t : kObjectTables)
        checkTexts(types, t);
    if (objectInfo_numBuildings(types) < 0 || objectInfo_numColors(types) < 0 || objectInfo_numAiTriggers(types) < 0 ||
        objectInfo_numTriggerActions(types) < 0)
        fail("type database: a table count went negative");
    // Emptying the tables and loading the same file again gives the same
    // tables: nothing of one load survives into the next.
    types.clear();
    if (load(types) != loaded || snapshot(types) != first)
        fail("type database: a second load of the same file gives other tables");
    return 0;
}
