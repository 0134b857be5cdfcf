// The command-line tool as a user runs it: its output, messages and exit
// status.
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the built command-line tool as a child process and compares its text, exit status and
// output files with fixed expectations. runTool() builds a shell command that enters a folder and
// starts the tool there, then hands back a ToolRun. Each test makes its own temporary folder,
// writes or copies its inputs into it, and reads back the files the tool leaves. One test forks
// and executes the tool by hand, because it has to set a resource limit and see a death by signal
// directly. The picture tests look into the PNG header through bigEndian32().
struct ToolRun {
    // Stays -1 when the shell could not be started or did not exit normally. The shell's own codes
    // arrive here too, such as 127 for a program that is not found.
    int status;
    std::string out; // stdout and stderr together
};

// `env` goes before the tool ("env -u NAME " runs it without NAME).
ToolRun runTool(const std::string& args, const fs::path& folder, const fs::path& tool = QUIB_TOOL,
                const std::string& env = {})
{
    // The folder and the tool path are put in single quotes here, so they may hold spaces but no
    // single quote. `args` goes in raw, which means that callers quote the paths inside it
    // themselves. The && keeps the tool from running in the wrong folder when cd fails, and the
    // redirection after it merges the tool's two streams in the order they were written.
    const std::string command = "cd '" + folder.string() + "' && " + env + "'" + tool.string() + "' " + args + " 2>&1";
    ToolRun r{-1, {}};
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        // The pipe is drained before pclose(), since closing it early could end a tool that is
        // still writing. Appending with the count keeps zero bytes and does not depend on a
        // terminator in the buffer.
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            r.out.append(buf, n);
        const int raw = pclose(p);
        // pclose() returns an encoded wait status, not the exit code: on Linux an exit with 2
        // arrives as 512 and WEXITSTATUS turns it back into 2.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return r;
}

// Kept without quotes because it serves both as a path for copy_file() and as a part of command
// lines, where the tests add the quotes.
const std::string kInf = std::string(QUIB_SOURCE_DIR) + "/data/Quib.inf";

} // namespace

TEST(QuibTool, VersionAndUsage)
{
    quib::test::TempDir dir;
    // The whole output is compared, so an additional line or a warning on stderr fails the test as
    // well.
    EXPECT_EQ(runTool("--version", dir.path()).out, "Quib 0.45(beta)\n");
    const ToolRun bad = runTool("frobnicate", dir.path());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("usage:"), std::string::npos);
}

TEST(QuibTool, TypesCountsEveryTable)
{
    quib::test::TempDir dir;
    const ToolRun r = runTool("types --inf '" + kInf + "'", dir.path());
    EXPECT_EQ(r.status, 0) << r.out;
    // The loop looks for the table names and not for the numbers beside them, so that adding
    // entries to the shipped database does not break this test.
    for (const char* table : {"Buildings", "Aircraft", "Units", "Infantry", "Colors", "Powerups", "Terrain", "Overlay",
                              "Movies", "Themes", "Unit actions", "Trigger actions", "Trigger events",
                              "Script actions", "Attack targets", "AITriggerTypes"})
        EXPECT_NE(r.out.find(table), std::string::npos) << table;
    // The working directory's Quib.inf is the default, as for the editor.
    fs::copy_file(kInf, dir.file("Quib.inf"));
    // Equal text for both runs also means that the output may not depend on the path by which the
    // database was found.
    EXPECT_EQ(runTool("types", dir.path()).out, r.out);
}

TEST(QuibTool, TypeDatabaseThatCannotServeIsNamedAndFails)
{
    quib::test::TempDir dir;
    // Two known section headers without a line below them: the file can be read and parsed, yet
    // gives no entry to any table.
    quib::test::writeFile(dir.file("empty.inf"), "[Colors]\r\n\r\n[Buildings]\r\n\r\n");
    const std::string emptyMessage =
        "The type database \"empty.inf\" holds no entries: every one of its tables is empty, so there is nothing "
        "to place on a map or to choose in the settings windows.\n";
    // The last case names an in.map that is not written anywhere in this test. Its expected text
    // is the database message alone, which pins the order: the database is loaded and judged
    // before the map is opened.
    const struct {
        const char* args;
        std::string out;
    } cases[] = {
        // Without --inf the tool looks in the working directory, and says how
        // to name another database.
        {"types",
         "Unable to find required file \"Quib.inf\".\nExiting.\nquib-tool reads \"Quib.inf\" in the working "
         "directory; name another type database with --inf PATH.\n"},
        {"types --inf nowhere/types.inf", "Unable to find required file \"nowhere/types.inf\".\nExiting.\n"},
        {"types --inf empty.inf", emptyMessage},
        {"info in.map --inf empty.inf", emptyMessage},
    };
    for (const auto& c : cases) {
        const ToolRun r = runTool(c.args, dir.path());
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
    // The failed runs must not leave a default database behind in the user's folder.
    EXPECT_FALSE(fs::exists(dir.file("Quib.inf")));
}

// Installed, the tool lies in PREFIX/bin and its database in
// PREFIX/share/quib: run from a folder without "Quib.inf" it reads that one
// and `info` names it; the working folder's own database comes first, and
// a build without an installed database still says how to name one.
TEST(QuibTool, TheInstalledToolFindsTheInstalledDatabase)
{
    quib::test::TempDir dir;
    const fs::path bin = dir.file("prefix") / "bin", share = dir.file("prefix") / "share" / "quib";
    fs::create_directories(bin);
    fs::create_directories(share);
    fs::create_directories(dir.file("work"));
    fs::create_directories(dir.file("own"));
    // The tool is copied, not linked, so that the running program really lies in prefix/bin and no
    // link leads back to the build folder. copy_file() carries the permissions over, so the copy
    // can be executed.
    fs::copy_file(QUIB_TOOL, bin / "quib-tool");
    fs::copy_file(kInf, share / "Quib.inf");
    fs::copy_file(kInf, dir.file("own") / "Quib.inf");
    const std::string map = " '" QUIB_CORPUS_DIR "/ts_tunnel.map'";
    // The two folders differ in one thing, a Quib.inf of their own. From "work" the full path of
    // the installed file is expected, from "own" the bare relative name.
    const struct {
        const char* folder;
        std::string database;
    } cases[] = {
        {"work", (share / "Quib.inf").string()},
        {"own", "Quib.inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const ToolRun r = runTool("info" + map, dir.file(c.folder), bin / "quib-tool");
        EXPECT_EQ(r.status, 0) << r.out;
        // The label in front and the line end behind make this an exact match of the name: a full
        // path ending in /Quib.inf does not satisfy the "own" case.
        EXPECT_NE(r.out.find("type database " + c.database + "\n"), std::string::npos) << r.out;
    }
}

// A [Map] without Size: `info` says what `check` says, not the numbers of a
// new map.
TEST(QuibTool, InfoSaysASizeIsMissingAsCheckDoes)
{
    quib::test::TempDir dir;
    quib::test::writeFile(dir.file("nosize.map"), "[Map]\r\nTheater=SNOW\r\n\r\n");
    const std::string inf = " --inf '" + kInf + "'";
    const ToolRun info = runTool("info nosize.map" + inf, dir.path());
    EXPECT_EQ(info.status, 0) << info.out;
    EXPECT_NE(info.out.find("size          missing\n"), std::string::npos) << info.out;
    // 100 by 100 is the size that must not be shown here, as it would pass off a default as
    // something the file says.
    EXPECT_EQ(info.out.find("0,0,100,100"), std::string::npos) << info.out;
    const ToolRun check = runTool("check nosize.map" + inf, dir.path());
    EXPECT_NE(check.out.find("[Map] Size: missing"), std::string::npos) << check.out;
}

TEST(QuibTool, FileSizeLimitFailsTheSaveWithAMessage)
{
    // The limit's signal is left at its default, as a shell leaves it: the
    // tool must not die of it halfway through the save.
    quib::test::TempDir dir;
    // The value alone has 8000 bytes, so a saved copy cannot fit into the 4096 bytes allowed
    // below. This file is written by the parent, to which the limit does not apply.
    quib::test::writeFile(dir.file("in.map"), "[Big]\r\nkey=" + std::string(8000, 'x') + "\r\n\r\n");
    const std::string old = "[Old]\r\nx=1\r\n\r\n";
    quib::test::writeFile(dir.file("out.map"), old);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // Both streams go into the pipe. The original descriptors are closed afterwards, so that
        // the pipe ends when the tool does.
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        // The limit holds for regular files and not for pipes, so the tool can still print its
        // message. Soft and hard limit are equal, which keeps an unprivileged tool from raising
        // its own.
        const rlimit limit{4096, 4096};
        if (chdir(dir.path().c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(100);
        // An ignored signal stays ignored across exec. If the test runner had been started with
        // SIGXFSZ ignored, the tool would inherit that and the harder case would go untested.
        std::signal(SIGXFSZ, SIG_DFL);
        // execl() returns only when it fails. The codes 100 and 101 then tell a failed setup from
        // a failed start, and _exit() keeps the forked copy from running the test program's exit
        // handlers or flushing its buffers a second time.
        execl(QUIB_TOOL, "quib-tool", "roundtrip", "in.map", "out.map", "--inf", kInf.c_str(), nullptr);
        _exit(101);
    }
    // The parent has to give up its write end before reading, or the read would wait for an end of
    // file that cannot come. The output is read before waitpid() so that a child facing a full
    // pipe is not left blocked.
    close(fds[1]);
    std::string out = quib::test::readAllAndClose(fds[0]);
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    EXPECT_EQ(WEXITSTATUS(raw), 1) << out;
    EXPECT_NE(out.find("That file is write-protected or something - I was unable to save :("), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"out.map\": File too large."), std::string::npos) << out;
    // The failed save must leave the former content of out.map as it was, byte for byte.
    EXPECT_EQ(quib::test::readFile(dir.file("out.map")), old);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no particular order, so the names are sorted before they are
    // compared with a fixed list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"in.map", "out.map"})) << "a temporary file was left behind";
}

TEST(QuibTool, RoundtripAndInfo)
{
    quib::test::TempDir dir;
    quib::test::writeFile(dir.file("in.map"), "[Foo]\r\nx=1\r\n\r\n[Map]\r\nTheater=DESERT\r\nSize=0,0,64,32\r\n\r\n");
    const std::string inf = " --inf '" + kInf + "'";
    ToolRun r = runTool("roundtrip in.map out.map" + inf, dir.path());
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string saved = quib::test::readFile(dir.file("out.map"));
    // rfind() with position 0 can match at the start alone, which makes this a test for a prefix.
    // The unknown section has to come first and unchanged, followed by a [SpecialFlags] that the
    // input did not have.
    EXPECT_EQ(saved.rfind("[Foo]\r\nx=1\r\n\r\n[SpecialFlags]", 0), 0u);

    r = runTool("info out.map" + inf, dir.path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("theater       DESERT"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("size          0,0,64,32"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("kept sections [Foo]"), std::string::npos) << r.out;

    r = runTool("roundtrip missing.map out2.map" + inf, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Unable to load file \"missing.map\""), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir.file("out2.map")));

    r = runTool("roundtrip in.map no/such/folder/out.map" + inf, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("unable to save"), std::string::npos) << r.out;

    // Standard output, through a link in the test's folder as /dev/stdout
    // is one: the pipe the test reads gets the text, the link stays.
    fs::create_symlink("/proc/self/fd/1", dir.file("stdout.map"));
    r = runTool("roundtrip in.map stdout.map" + inf, dir.path());
    EXPECT_EQ(r.status, 0);
    // Status text mixed into the stream would show up here, because the output has to equal the
    // file saved earlier exactly.
    EXPECT_EQ(r.out, saved);
    // A save that renames a finished temporary file over the target would put a regular file in
    // place of the link.
    EXPECT_TRUE(fs::is_symlink(dir.file("stdout.map")));
}

TEST(QuibTool, UnreadableInputsFailAndKeptPacksAreFindings)
{
    quib::test::TempDir dir;
    const std::string inf = " --inf '" + kInf + "'";
    fs::create_directory(dir.file("folder.map"));
    quib::test::writeFile(dir.file("empty.map"), "");
    quib::test::writeFile(dir.file("packed.map"), "[Map]\r\nSize=0,0,10,10\r\n\r\n[OverlayPack]\r\n1=AAAA\r\n\r\n");
    // The inputs fail at different stages: a folder cannot be read as a file, /proc/self/mem opens
    // but gives an error on the first read, an empty file has nothing to parse, and the last one
    // loads but has a finding. They share the status 1, so the message tells them apart.
    struct Case {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"check folder.map", 1, "Unable to load file \"folder.map\" (\"folder.map\"). Is a directory."},
        {"info /proc/self/mem", 1, "Input/output error."},
        {"roundtrip empty.map out.map", 1, "empty.map is not a scenario file."},
        {"check packed.map", 1, "[OverlayPack] pack: does not decode cleanly"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = runTool(c.args + inf, dir.path());
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        // The C++ runtime prints "terminate called" when an exception is not caught. An error has
        // to end in a message and a status instead.
        EXPECT_EQ(r.out.find("terminate"), std::string::npos) << r.out;
    }
    EXPECT_FALSE(fs::exists(dir.file("out.map")));
}

namespace {

// Puts together four bytes, highest first, as PNG stores its numbers: 00 00 03 20 gives 3 * 256 +
// 32 = 800. The cast matters where char is signed, since a byte of 80 or more would otherwise
// spread its sign over the higher bits. There is no range check, so the string must reach at least
// to at + 4.
std::uint32_t bigEndian32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

} // namespace

TEST(QuibTool, RenderWritesAPictureOfTheMap)
{
    quib::test::TempDir dir;
    const std::string map = "'" QUIB_CORPUS_DIR "/fs_cityscap.map'";
    const std::string inf = " --inf '" QUIB_RUN_DIR "/Quib.inf'";
    // The terrain left out: the objects make the difference below, which
    // the sizes of the files show at the strongest compression. A run
    // without a runtime folder in the environment (a cron job, a container)
    // prints nothing.
    ToolRun r = runTool("render " + map + " full.png --size 800x600 --scroll 40,50 --no-terrain --png-level 9" + inf,
                        dir.path(), QUIB_TOOL, "env -u XDG_RUNTIME_DIR ");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    const std::string full = quib::test::readFile(dir.file("full.png"));
    // A PNG opens with 8 signature bytes, then 4 bytes of chunk length and 4 of chunk type. The
    // width therefore starts at byte 16 and the height at byte 20, and both have been read by byte
    // 24.
    ASSERT_GT(full.size(), 24u);
    EXPECT_EQ(full.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bigEndian32(full, 16), 800u);
    EXPECT_EQ(bigEndian32(full, 20), 600u);
    // With every kind hidden only the ground, the area and the cursor are
    // left: a far smaller picture.
    r = runTool("render " + map + " bare.png --size 800x600 --scroll 40,50 --no-terrain --png-level 9 --hide "
                "buildings,units,infantry,aircraft,terrain,waypoints,tunnels,celltags,overlay,transparency" + inf,
                dir.path());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string bare = quib::test::readFile(dir.file("bare.png"));
    EXPECT_GT(full.size(), 4 * bare.size());
}

TEST(QuibTool, TerrainZoomAndLightingChangeThePicture)
{
    quib::test::TempDir dir;
    const std::string map = "'" QUIB_CORPUS_DIR "/fs_cityscap.map'";
    const std::string inf = " --inf '" QUIB_RUN_DIR "/Quib.inf'";
    const std::string base = "render " + map + " ";
    const std::string view = " --size 400x300 --scroll 40,50" + inf;
    // Apart from plain.png, which leaves the terrain out, the runs vary one option against
    // ground.png. again.png spells out a zoom of 100 to show that this is the default.
    const struct {
        const char* file;
        std::string flags;
    } runs[] = {{"plain.png", " --no-terrain"}, {"ground.png", ""}, {"again.png", " --zoom 100"},
                {"quarter.png", " --zoom 25"}, {"storm.png", " --lighting storm"}};
    std::map<std::string, std::string> pictures;
    for (const auto& r : runs) {
        const ToolRun t = runTool(base + r.file + r.flags + view, dir.path());
        ASSERT_EQ(t.status, 0) << r.flags << "\n" << t.out;
        pictures[r.file] = quib::test::readFile(dir.file(r.file));
        // The width is 400 for the zoomed run as well: --size gives the pixels of the picture, and
        // zoom changes what is drawn in them.
        EXPECT_EQ(bigEndian32(pictures[r.file], 16), 400u) << r.file;
    }
    // Compared byte by byte, so two runs with the same view must also be encoded identically,
    // without a time stamp or the like.
    EXPECT_EQ(pictures["again.png"], pictures["ground.png"]);
    EXPECT_NE(pictures["ground.png"], pictures["plain.png"]);
    EXPECT_NE(pictures["quarter.png"], pictures["ground.png"]);
    // The storm light's factors are not 1: the picture changes.
    EXPECT_NE(pictures["storm.png"], pictures["ground.png"]);
}

TEST(QuibTool, PreviewWritesTheMapsPreviewPicture)
{
    quib::test::TempDir dir;
    const std::string inf = " --inf '" QUIB_RUN_DIR "/Quib.inf'";
    const ToolRun r = runTool("preview '" QUIB_CORPUS_DIR "/fs_cityscap.map' p.png" + inf, dir.path(), QUIB_TOOL,
                              "env -u XDG_RUNTIME_DIR ");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    const std::string png = quib::test::readFile(dir.file("p.png"));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // [Preview] Size=0,0,318,124
    EXPECT_EQ(bigEndian32(png, 16), 318u);
    EXPECT_EQ(bigEndian32(png, 20), 124u);
}

TEST(QuibTool, RenderRefusesBadArguments)
{
    quib::test::TempDir dir;
    const std::string map = "'" QUIB_CORPUS_DIR "/fs_cityscap.map'";
    const std::string inf = " --inf '" QUIB_RUN_DIR "/Quib.inf'";
    struct Case { std::string args; int status; std::string message; };
    // Status 2 stands for a command line that is refused, 1 for a file that cannot be read, holds
    // no preview or cannot be written. The numeric cases lie outside the accepted values, such as
    // 401 for the zoom and 10 for the PNG level.
    const Case cases[] = {
        {"render " + map + " o.png --size 0x10", 2, "bad size"},
        {"render " + map + " o.png --size 800", 2, "bad size"},
        {"render " + map + " o.png --scroll -1,2", 2, "bad scroll"},
        {"render " + map + " o.png --hide units,trees", 2, "unknown kind \"trees\""},
        {"render missing.map o.png", 1, "missing.map"},
        {"render " + map + " no/such/folder/o.png", 1, "cannot write"},
        {"render " + map, 2, "usage"},
        {"render " + map + " o.png --zoom 10", 2, "bad zoom \"10\""},
        {"render " + map + " o.png --zoom 401", 2, "bad zoom"},
        {"render " + map + " o.png --zoom 1.5", 2, "bad zoom"},
        {"render " + map + " o.png --lighting dusk", 2, "bad lighting \"dusk\""},
        {"render " + map + " o.png --png-level 10", 2, "bad PNG level \"10\""},
        {"render " + map + " o.png --png-level -1", 2, "bad PNG level"},
        {"render " + map + " o.png --zoom", 2, "usage"},
        {"preview " + map, 2, "usage"},
        {"preview '" QUIB_CORPUS_DIR "/mis_tsdemo1.map' p.png", 1, "has no preview picture"},
        {"preview '" QUIB_CORPUS_DIR "/ti_n5.map' p.png", 1, "has no preview picture"},
        {"preview " + map + " no/such/folder/p.png", 1, "cannot write"},
    };
    for (const Case& c : cases) {
        // The database option comes after the arguments of the case. The case ending in "--zoom"
        // is thus followed by "--inf" and not by the end of the line, and still has to give the
        // usage text.
        const ToolRun r = runTool(c.args + inf, dir.path());
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

// The tool itself does not load Qt (its start is most of a small command's
// time); `render` runs in quib-tool-render, found beside the tool or in
// lib/quib/ of an installed one, and a tool without it says so.
TEST(QuibTool, RenderRunsInItsHelperAndTheToolNeedsNoQt)
{
    const std::string tool = quib::test::readFile(QUIB_TOOL);
    // An empty string would pass the search below without proving anything.
    ASSERT_FALSE(tool.empty());
    // A dynamically linked program holds the names of its libraries as plain text, so searching
    // the bytes of the executable finds a link to Qt without running it.
    EXPECT_EQ(tool.find("libQt6"), std::string::npos) << "quib-tool links Qt";

    quib::test::TempDir dir;
    const std::string map = "'" QUIB_CORPUS_DIR "/ts_tunnel.map'";
    const std::string inf = " --inf '" QUIB_RUN_DIR "/Quib.inf'";
    const fs::path helper = fs::path(QUIB_TOOL).parent_path() / "quib-tool-render";
    struct Layout {
        const char* what;
        const char* helperAt; // relative to the tool's folder; null: none
        int status;
        const char* message;
    } layouts[] = {
        {"alone", nullptr, 1, "cannot start \"quib-tool-render\""},
        {"beside", "quib-tool-render", 0, ""},
        {"installed", "../lib/quib/quib-tool-render", 0, ""},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        const fs::path bin = dir.file(l.what) / "bin";
        // The folder bin must exist before the helper's place is made: "bin/../lib/quib" resolves
        // through it and ends up as lib/quib beside bin.
        fs::create_directories(bin);
        fs::copy_file(QUIB_TOOL, bin / "quib-tool");
        if (l.helperAt) {
            fs::create_directories((bin / l.helperAt).parent_path());
            fs::copy_file(helper, bin / l.helperAt);
        }
        const ToolRun r =
            runTool("render " + map + " " + l.what + ".png --size 64x48" + inf, dir.path(), bin / "quib-tool");
        EXPECT_EQ(r.status, l.status) << r.out;
        // For the layouts that succeed the message is empty, and an empty string is found in any
        // output; the status and the picture decide there.
        EXPECT_NE(r.out.find(l.message), std::string::npos) << r.out;
        EXPECT_EQ(fs::exists(dir.file(std::string(l.what) + ".png")), l.status == 0);
    }
}

// diff and merge as git runs them: the exit status tells same (0), changed
// or conflicting (1) and error (2); a merge always leaves a map that reads.
TEST(QuibTool, DiffAndMergeTellByTheirStatus)
{
    quib::test::TempDir dir;
    const std::string inf = " --inf '" + kInf + "'";
    const std::string clean = quib::test::readFile(QUIB_TEST_DATA "/check/clean.map");
    // Writes a copy of the clean map with one name changed. The 7 is the length of "Name=Go", and
    // the first place where it occurs is replaced. If the test map loses that text, find() gives
    // npos and replace() throws instead of writing an unchanged file.
    const auto named = [&](const std::string& file, const std::string& name) {
        std::string text = clean;
        text.replace(text.find("Name=Go"), 7, "Name=" + name);
        quib::test::writeFile(dir.file(file), text);
    };
    quib::test::writeFile(dir.file("base.map"), clean);
    named("ours.map", "Ours");
    named("theirs.map", "Theirs");
    // saved.map is the base after a load and a save, which lets the cases below tell a rewritten
    // file from a changed map.
    ASSERT_EQ(runTool("roundtrip base.map saved.map" + inf, dir.path()).status, 0);

    // The order counts: out.map is written by the merge cases, and the check and the last diff
    // read what the conflicting merge left in it.
    const struct {
        const char* args;
        int status;
        const char* out; // the first line
    } cases[] = {
        {"diff base.map saved.map", 0, "no changes"},
        {"diff base.map ours.map", 1, "~ script type 02000001 \"Go\": name \"Go\" -> \"Ours\""},
        {"diff base.map ours.map --stat", 1, "script type:     1"},
        {"diff base.map missing.map", 2, ""},
        {"diff base.map", 2, "usage:"},
        {"merge base.map ours.map saved.map -o out.map", 0, ""},
        {"merge base.map ours.map theirs.map", 2, "usage:"},
        {"merge base.map ours.map theirs.map -o out.map", 1,
         "conflict: script type; script type 02000001 \"Go\"; name; ours \"Ours\"; theirs \"Theirs\""},
        {"check out.map", 1,
         "[QuibMergeConflicts] 1: merge conflict: script type; script type 02000001 \"Go\"; name; ours \"Ours\"; "
         "theirs \"Theirs\""},
        {"diff ours.map out.map", 1, "+[QuibMergeConflicts]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = runTool(std::string(c.args) + inf, dir.path());
        EXPECT_EQ(r.status, c.status) << r.out;
        // Cuts the output to its first line and then to the length of the expected text, so `out`
        // is compared as a prefix. An empty `out` accepts any output and leaves the verdict to the
        // status.
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')).substr(0, std::strlen(c.out)), c.out) << r.out;
    }
    // A type database that is not there is an error too, not a change.
    EXPECT_EQ(runTool("diff base.map saved.map --inf nowhere.inf", dir.path()).status, 2);
    // The same three maps gave status 1 for their conflict above, so the 2 here can come from the
    // missing database alone.
    EXPECT_EQ(runTool("merge base.map ours.map theirs.map -o out.map --inf nowhere.inf", dir.path()).status, 2);
    // The textual form git shows: the same for a map and its save.
    const ToolRun text = runTool("diff --textconv base.map" + inf, dir.path());
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, runTool("diff --textconv saved.map" + inf, dir.path()).out);
    // The line ends on both sides of the text make it a complete line of its own, not a piece of a
    // longer one.
    EXPECT_NE(text.out.find("\nscript type 02000001 \"Go\": name \"Go\"\n"), std::string::npos) << text.out;
}
