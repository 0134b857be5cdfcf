// Start-up with a large type database: a Quib.inf of the sample database
// plus 5,000 generated types (buildings, units, infantry, aircraft, terrain),
// each with a picture, a mask and an icon in gfx/, written to a temporary
// folder. Measured: loading the type database and creating the main window,
// as the program does between the splash and the window (offscreen: no
// display is needed).
#include "QtBenchMain.h"
#include "ui/Resources.h"
#include "platform/QtShell.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"
#include "document/Document.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace quib;
namespace fs = std::filesystem;

namespace {

constexpr int kGeneratedTypes = 5000;

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small bitmap in the format the game's pictures have.
std::string bitmapBytes()
{
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

// The folder the program starts in: Quib.inf and gfx/.
class LargeDatabaseFolder {
public:
    LargeDatabaseFolder()
    {
        char pattern[] = "/tmp/quib-startup-XXXXXX";
        if (!::mkdtemp(pattern))
            std::abort();
        root_ = pattern;
        const std::string bitmap = bitmapBytes();
        struct Kind {
            const char* section;
            ObjectTable table;
            int count;
            const char* prefix;
        };
        const Kind kinds[] = {
            {"[Buildings]", ObjectTable::Buildings, 1500, "XB"}, {"[Units]", ObjectTable::Units, 1000, "XU"},
            {"[Infantry]", ObjectTable::Infantry, 1000, "XI"},   {"[Aircraft]", ObjectTable::Aircraft, 1000, "XA"},
            {"[Terrain]", ObjectTable::Terrain, 500, "XT"},
        };
        std::string inf = readAll(fs::path(QUIB_SOURCE_DIR) / "data" / "Quib.inf");
        int total = 0;
        for (const Kind& k : kinds) {
            std::string lines;
            for (int i = 0; i < k.count; ++i, ++total) {
                const std::string shortName = k.prefix + std::to_string(10000 + i);
                const std::string name = "Generated " + shortName + ", ";
                switch (k.table) {
                case ObjectTable::Buildings: lines += name + "1 2 2 500 100 0 " + shortName + " 0 24 24\r\n"; break;
                case ObjectTable::Terrain: lines += name + shortName + " 1 1 24 24 12 12\r\n"; break;
                default: lines += name + "1 5 " + shortName + " 24 24 12 12\r\n"; break;
                }
                for (const BitmapRole role : {BitmapRole::Picture, BitmapRole::Mask, BitmapRole::Icon}) {
                    const fs::path file = root_ / objectInfo_bitmapPath(k.table, shortName, role);
                    fs::create_directories(file.parent_path());
                    std::ofstream(file, std::ios::binary) << bitmap;
                }
            }
            // The generated types follow the section's header (and the
            // sample's own types).
            const std::size_t header = inf.find(std::string("\r\n") + k.section + "\r\n");
            if (header == std::string::npos)
                std::abort();
            inf.insert(header + 2 + std::string(k.section).size() + 2, lines);
        }
        if (total != kGeneratedTypes)
            std::abort();
        std::ofstream(root_ / "Quib.inf", std::ios::binary) << inf;
        // The palettes' background.
        fs::copy_file(fs::path(QUIB_RUN_DIR) / "gfx" / "toolback.bmp", root_ / "gfx" / "toolback.bmp");
    }
    ~LargeDatabaseFolder()
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

void BM_StartupLargeDatabase(benchmark::State& state)
{
    static LargeDatabaseFolder folder;
    fs::current_path(folder.root());
    QtShell shell;
    std::size_t types = 0;
    for (auto _ : state) {
        TypeDatabase db;
        objectInfo_setShell(db, &shell);
        INF_loadInformation(db);
        auto document = std::make_unique<Document>(db);
        auto window = std::make_unique<MainWindow>(shell, resources_menuBar(), edit::Editor(*document), ".");
        shell.setMainWindow(window.get());
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.get());
        types = objectInfo_types(db, ObjectTable::Buildings).size() + objectInfo_types(db, ObjectTable::Units).size() +
                objectInfo_types(db, ObjectTable::Infantry).size() +
                objectInfo_types(db, ObjectTable::Aircraft).size() + objectInfo_types(db, ObjectTable::Terrain).size();
        shell.setMainWindow(nullptr);
        window.reset();
        document.reset();
        db.clear();
    }
    state.counters["types"] = static_cast<double>(types);
}
// The first run stands for a real start (Qt's fonts and styles loaded on
// first use); the repeated one for the work that grows with the database.
BENCHMARK(BM_StartupLargeDatabase)->Name("BM_StartupLargeDatabase/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupLargeDatabase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return quib::bench::runWithQt<QApplication>(argc, argv); }
