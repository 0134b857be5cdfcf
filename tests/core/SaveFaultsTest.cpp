// A save that cannot be completed never harms the old file: it reports the
// file and the reason, leaves no temporary file behind, and the document
// stays marked changed. Where the user may not write, the save says so;
// where only the folder forbids a replacement, the file is written in place.
#include "support/Process.h"
#include "support/RecordingShell.h"
#include "support/TempDir.h"

#include "document/Document.h"
#include "document/Map.h"
#include "document/Unknown.h"
#include "document/edit/Edits.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <filesystem>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quib;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOld = "[Kept]\r\nold=content\r\n\r\n";
constexpr std::string_view kSaveFailed = "That file is write-protected or something - I was unable to save :(";

struct SaveFaultsTest : ::testing::Test {
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        doc = std::make_unique<Document>(types);
        target = dir.file("map.mpr");
        test::writeFile(target, kOld);
        ASSERT_TRUE(test::told(MPR_loadMapFrom(*doc, target.string())));
        map = &doc->map();
        // Something the old file does not hold, so that a save would change it.
        unknown_addData(map_getUnknown(*map), "[New]\r\nnew=1\r\n\r\n");
        ASSERT_TRUE(edit::placeObject(*doc, edit::ObjectKind::Waypoint, {5, 6}).has_value());
        ASSERT_TRUE(doc->isModified());
    }
    void TearDown() override
    {
        doc.reset();
        types.clear();
    }
    // File / Save of the document.
    void save() { test::told(MPR_saveDocument(*doc, doc->pathName())); }
    // The old file is intact, nothing else is in the folder, the document is
    // still changed and the one error names the file.
    void expectUnharmed(const fs::path& named)
    {
        EXPECT_EQ(test::readFile(target), kOld);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"map.mpr"}) << "a temporary file was left behind";
        EXPECT_TRUE(doc->isModified());
        ASSERT_EQ(shell.errors.size(), 1u);
        EXPECT_NE(shell.errors[0].find(named.string()), std::string::npos) << shell.errors[0];
    }
    test::RecordingShell shell;
    test::TempDir dir;
    std::unique_ptr<Document> doc;
    Map* map = nullptr;
    fs::path target;
};

} // namespace

namespace {

constexpr uid_t kNobody = 65534;

struct ChildSave {
    bool saved = false;
    std::vector<std::string> errors;
};

// Saves `map` to `path` in a child process, as the user nobody when the test
// runs as root (root may write any file), else as the test's own user; with
// `fileSizeLimit` the child also runs under that file-size limit.
ChildSave saveInChild(const Map& map, const fs::path& path, test::RecordingShell& shell, rlim_t fileSizeLimit)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
             setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(3);
        if (fileSizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(4);
        }
        shell.errors.clear();
        std::string out = test::told(MPR_saveMapTo(map, path.string())) ? "1" : "0";
        for (const auto& e : shell.errors)
            out += '\x1e' + e;
        const bool written = write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        _exit(written ? 0 : 5);
    }
    close(fds[1]);
    std::string out = test::readAllAndClose(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    ChildSave r;
    r.saved = !out.empty() && out[0] == '1';
    for (std::size_t at = out.find('\x1e'); at != std::string::npos;) {
        const std::size_t next = out.find('\x1e', at + 1);
        r.errors.push_back(out.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    return r;
}

mode_t modeOf(const fs::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

uid_t ownerOf(const fs::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

} // namespace

TEST_F(SaveFaultsTest, PermissionsSayNoWhereTheUserMayNotWrite)
{
    const bool root = geteuid() == 0;
    const std::string newText = MPR_writeMapText(*map);
    const struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;      // 0: there is no file yet
        bool rootsFile;       // the file belongs to root, not to the saving user
        rlim_t fileSizeLimit; // 0: none
        bool saved;
        std::vector<std::string> said; // parts of the one message
    } cases[] = {
        {"write-protected file", 0755, 0444, false, 0, false, {std::string(kSaveFailed), "Permission denied"}},
        {"writable file in a read-only folder", 0555, 0644, false, 0, true, {}},
        {"new file in a read-only folder", 0555, 0, false, 0, false,
         {std::string(kSaveFailed), "the folder", "Permission denied"}},
        {"write-protected file in a read-only folder", 0555, 0444, false, 0, false, {"Permission denied"}},
        {"read-only folder, the file grows past the size limit", 0555, 0644, false, 512, false,
         {"the folder", "Permission denied", "File too large"}},
        // Replacing it would make the saving user its owner.
        {"another user's writable file", 0755, 0666, true, 0, true, {}},
    };
    for (const Case& c : cases) {
        if (c.rootsFile && !root)
            continue; // needs a file of another user
        SCOPED_TRACE(c.name);
        const fs::path folder = dir.file(std::string("case ") + c.name);
        const fs::path file = folder / "map.mpr";
        fs::create_directory(folder);
        if (c.fileMode) {
            test::writeFile(file, kOld);
            if (root && !c.rootsFile) {
                ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
            }
            ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
        }
        if (root) {
            ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        const uid_t ownerBefore = ownerOf(file);

        const ChildSave r = saveInChild(*map, file, shell, c.fileSizeLimit);
        chmod(folder.c_str(), 0755);

        EXPECT_EQ(r.saved, c.saved);
        if (c.said.empty()) {
            EXPECT_TRUE(r.errors.empty()) << r.errors.front();
        } else {
            EXPECT_EQ(r.errors.size(), 1u);
            const std::string said = r.errors.empty() ? "" : r.errors[0];
            EXPECT_EQ(said.rfind(std::string(kSaveFailed), 0), 0u) << said;
            EXPECT_NE(said.find(file.string()), std::string::npos) << said;
            for (const auto& part : c.said)
                EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
            if (c.folderMode == 0555 && c.fileMode != 0444) {
                EXPECT_NE(said.find("\"" + folder.string() + "\""), std::string::npos) << said;
            }
        }
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        if (c.fileMode) {
            EXPECT_EQ(names, std::vector<std::string>{"map.mpr"}) << "a temporary file was left behind";
            EXPECT_EQ(test::readFile(file), c.saved ? newText : std::string(kOld));
            EXPECT_EQ(modeOf(file), c.fileMode);
            EXPECT_EQ(ownerOf(file), ownerBefore);
        } else {
            EXPECT_TRUE(names.empty()) << names.front();
        }
    }
}

TEST_F(SaveFaultsTest, ReplacedFileKeepsItsOwnerAndEveryPermissionBit)
{
    // Set-group-ID and sticky bits too, which a plain copy of the mode loses.
    constexpr mode_t mode = 03640;
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(target.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    save();
    EXPECT_TRUE(shell.errors.empty()) << shell.errors.front();
    EXPECT_NE(test::readFile(target).find("[New]"), std::string::npos);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(SaveFaultsTest, FullDisk)
{
    // A file-size limit makes writes fail as on a full disk.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 512;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    expectUnharmed(target);
}

TEST_F(SaveFaultsTest, TargetIsAFolder)
{
    const fs::path folder = dir.file("folder.mpr");
    fs::create_directory(folder);
    EXPECT_FALSE(test::told(MPR_saveMapTo(*map, folder.string())));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove(folder);
    expectUnharmed(folder);
}

TEST_F(SaveFaultsTest, SuccessfulSaveClearsTheMark)
{
    save();
    EXPECT_TRUE(shell.errors.empty());
    EXPECT_FALSE(doc->isModified());
    EXPECT_NE(test::readFile(target).find("[New]"), std::string::npos);
}

namespace {

// Names in the test folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool isKind(const fs::path& p, mode_t kind)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

} // namespace

// A symbolic link is followed: the file it leads to gets the map, the link
// stays a link (also one that leads to a file not made yet).
TEST_F(SaveFaultsTest, ASymbolicLinkStaysALink)
{
    struct Case {
        const char* link;
        const char* to;
    } cases[] = {{"link.mpr", "map.mpr"}, {"dangling.mpr", "made.mpr"}, {"chain.mpr", "link.mpr"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        fs::create_symlink(c.to, dir.file(c.link));
        shell.errors.clear();
        ASSERT_TRUE(test::told(MPR_saveMapTo(*map, dir.file(c.link).string())));
        EXPECT_TRUE(fs::is_symlink(dir.file(c.link)));
        EXPECT_EQ(fs::read_symlink(dir.file(c.link)), fs::path(c.to));
        const fs::path file = fs::canonical(dir.file(c.link));
        EXPECT_NE(test::readFile(file).find("[New]"), std::string::npos) << file;
        EXPECT_TRUE(isKind(file, S_IFREG));
    }
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"chain.mpr", "dangling.mpr", "link.mpr", "made.mpr", "map.mpr"}))
        << "no temporary file is left";
}

// A named pipe with a reader gets the map as a stream; one without a reader
// is refused at once rather than waited on; a socket is refused. Each stays
// what it was, and no file appears beside it.
TEST_F(SaveFaultsTest, APipeOrASocketIsWrittenStraightThroughOrRefused)
{
    const fs::path pipe = dir.file("pipe.mpr");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    {
        // The reading end is open before the save begins (an open for
        // reading that does not wait for a writer) and read to its end; a
        // second writer held by the test keeps the reader from seeing the
        // end before the save has written.
        const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        const int holder = ::open(pipe.c_str(), O_WRONLY);
        ASSERT_GE(holder, 0);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        std::thread reader([&] { received = test::readAllAndClose(fd); });
        const FileResult r = MPR_saveMapTo(*map, pipe.string());
        ::close(holder);
        reader.join();
        EXPECT_TRUE(r.ok()) << r.error;
    }
    EXPECT_EQ(received, MPR_writeMapText(*map));
    EXPECT_TRUE(isKind(pipe, S_IFIFO));

    const FileResult unread = MPR_saveMapTo(*map, pipe.string());
    EXPECT_NE(unread.error.find("it is a pipe that nothing reads from"), std::string::npos) << unread.error;

    const fs::path socketPath = dir.file("socket.mpr");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const FileResult toSocket = MPR_saveMapTo(*map, socketPath.string());
    ::close(s);
    EXPECT_NE(toSocket.error.find("it is a socket"), std::string::npos) << toSocket.error;
    EXPECT_TRUE(isKind(socketPath, S_IFSOCK));

    for (const fs::path& p : {pipe, socketPath})
        EXPECT_NE(MPR_saveAsRefusal(p.string()), "") << p;
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"map.mpr", "pipe.mpr", "socket.mpr"}));
}

// A character device is written straight through: never replaced by a
// file, its "old content" never read (reading /dev/zero would not end).
// Made in the test's own folder where the system allows it.
TEST_F(SaveFaultsTest, ADeviceIsWrittenStraightThrough)
{
    struct Case {
        const char* name;
        unsigned minor; // of the memory devices, major 1
        const char* error; // nullptr: saved
    } cases[] = {{"null.mpr", 3, nullptr}, {"zero.mpr", 5, nullptr}, {"full.mpr", 7, "No space left on device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path node = dir.file(c.name);
        if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, c.minor)) != 0)
            GTEST_SKIP() << "no device can be made here: " << std::strerror(errno);
        const int probe = ::open(node.c_str(), O_WRONLY);
        if (probe < 0)
            GTEST_SKIP() << "devices cannot be opened here: " << std::strerror(errno);
        ::close(probe);
        const FileResult r = MPR_saveMapTo(*map, node.string());
        if (c.error)
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        else
            EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_TRUE(isKind(node, S_IFCHR));
        EXPECT_NE(MPR_saveAsRefusal(node.string()), "");
        fs::create_symlink(c.name, dir.file(std::string("to-") + c.name));
        EXPECT_NE(MPR_saveAsRefusal(dir.file(std::string("to-") + c.name).string()), "") << "through a link";
    }
    for (const char* plain : {"map.mpr", "not-there.mpr"})
        EXPECT_EQ(MPR_saveAsRefusal(dir.file(plain).string()), "") << plain;
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"full.mpr", "map.mpr", "null.mpr", "to-full.mpr",
                                                              "to-null.mpr", "to-zero.mpr", "zero.mpr"}));
}
