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

void checkTexts(ObjectTable table)
{
    for (const ObjectType& t : objectInfo_types(table))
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

    objectInfo_initialize();
    try {
        INF_loadInformationFrom(memPath);
    } catch (const fuzz::CrashCalled&) {
        // The loader's fatal path: the program would end here with its
        // message; the fuzzer goes on with the next input.
    }

    for (ObjectTable t : {ObjectTable::Buildings, ObjectTable::Powerups, ObjectTable::Aircraft, ObjectTable::Units,
                          ObjectTable::Infantry, ObjectTable::Terrain, ObjectTable::Overlay})
        checkTexts(t);
    if (objectInfo_numBuildings() < 0 || objectInfo_numColors() < 0 || objectInfo_numAiTriggers() < 0 ||
        objectInfo_numTriggerActions() < 0)
        fail("type database: a table count went negative");
    objectInfo_deinitialize();
    return 0;
}
