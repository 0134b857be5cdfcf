// The floor for `quib-tool info`: reads a scenario file whole and tokenizes
// it with libinih, counting its sections and keys (printed, so that the
// work is not left out).
//
//   inih_tokenize FILE
#include <ini.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Counts {
    long sections = 0;
    long keys = 0;
    std::string last;
};

int onKey(void* user, const char* section, const char* name, const char* value)
{
    auto* c = static_cast<Counts*>(user);
    if (c->last != section) {
        c->last = section;
        ++c->sections;
    }
    ++c->keys;
    (void)name;
    (void)value;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: inih_tokenize FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Counts counts;
    ini_parse_string(text.str().c_str(), onKey, &counts);
    std::printf("sections %ld\nkeys     %ld\n", counts.sections, counts.keys);
    return 0;
}
