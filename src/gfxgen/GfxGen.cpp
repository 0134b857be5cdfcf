// quib-gfxgen <Quib.inf> <gfx folder>
//
// Loads a type database with the editor's own loader and writes every bitmap
// it names, under the same paths the loader reads them from: per building,
// unit, infantry, aircraft and terrain type its picture, mask and palette
// icon, per overlay picture number its picture and mask, the generic picture
// of each kind (for types without a picture of their own), plus splash.bmp
// and toolback.bmp. All files are 24-bit BMPs. The output depends only on the
// database, so the run folder can be rebuilt at any time.
#include "core/Fatal.h"
#include "core/Shell.h"
#include "gfxgen/Sprites.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace quib {
namespace {

// Messages go to stderr; no bitmap is ever loaded (the generator makes them).
class GeneratorShell : public Shell {
public:
    [[noreturn]] void crash(std::string_view text) override
    {
        std::fprintf(stderr, "quib-gfxgen: %.*s\n", static_cast<int>(text.size()), text.data());
        std::exit(1);
    }
    void error(std::string_view text) override
    {
        std::fprintf(stderr, "quib-gfxgen: warning: %.*s\n", static_cast<int>(text.size()), text.data());
    }
    std::optional<std::string> askOpenPath(const FileQuestion&) override { return std::nullopt; }
    std::optional<std::string> askSavePath(const FileQuestion&) override { return std::nullopt; }
};

class Writer {
public:
    explicit Writer(QString gfxDir) : gfxDir_(std::move(gfxDir)) {}

    // `path` is relative to the editor's working directory ("gfx/units/X.bmp");
    // the part after "gfx/" goes below the output folder.
    void save(const QImage& image, const std::string& path)
    {
        if (image.isNull())
            return;
        QString rel = QString::fromStdString(path);
        if (rel.startsWith(QLatin1String("gfx/")))
            rel = rel.mid(4);
        const QString full = gfxDir_ + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(full).absolutePath());
        if (image.convertToFormat(QImage::Format_RGB32).save(full, "BMP")) {
            ++written_;
        } else {
            std::fprintf(stderr, "quib-gfxgen: cannot write %s\n", qPrintable(full));
            failed_ = true;
        }
    }
    int written() const { return written_; }
    bool failed() const { return failed_; }

private:
    QString gfxDir_;
    int written_ = 0;
    bool failed_ = false;
};

void writeObjects(const TypeDatabase& db, Writer& out, ObjectTable table, ObjectKind kind)
{
    for (const ObjectType& t : objectInfo_types(db, table)) {
        ObjectLook look;
        look.kind = kind;
        look.name = QString::fromStdString(t.name);
        look.shortName = QString::fromStdString(t.shortName);
        look.width = t.width;
        look.height = t.height;
        look.upgradeSlots = kind == ObjectKind::Building ? t.powerups : 0;
        look.owner = t.owner;
        look.bitmapWidth = t.bitmapWidth;
        look.bitmapHeight = t.bitmapHeight;
        look.hotX = t.hotX;
        look.hotY = t.hotY;
        const Sprite sprite = sprite_object(look);
        if (sprite.picture.isNull())
            std::fprintf(stderr, "quib-gfxgen: warning: %s has no bitmap size, only its icon is made\n",
                         t.shortName.c_str());
        out.save(sprite.picture, objectInfo_bitmapPath(table, t.shortName, BitmapRole::Picture));
        out.save(sprite.mask, objectInfo_bitmapPath(table, t.shortName, BitmapRole::Mask));
        out.save(sprite_icon(look, sprite), objectInfo_bitmapPath(table, t.shortName, BitmapRole::Icon));
    }
}

void writeOverlay(const TypeDatabase& db, Writer& out)
{
    // Several values may share a picture number; the first entry that names
    // a picture decides how it looks.
    std::set<int> done;
    for (const ObjectType& t : objectInfo_types(db, ObjectTable::Overlay)) {
        if (!done.insert(t.picture).second)
            continue;
        const Sprite sprite = sprite_overlay(t.value, t.bitmapWidth, t.bitmapHeight, t.hotX, t.hotY);
        out.save(sprite.picture, objectInfo_overlayBitmapPath(t.picture, BitmapRole::Picture));
        out.save(sprite.mask, objectInfo_overlayBitmapPath(t.picture, BitmapRole::Mask));
    }
}

} // namespace
} // namespace quib

int main(int argc, char** argv)
{
    using namespace quib;
    if (argc != 3) {
        std::fprintf(stderr, "usage: quib-gfxgen <Quib.inf> <gfx folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    GeneratorShell shellImpl;
    TypeDatabase db;
    objectInfo_setShell(db, &shellImpl);
    try {
        INF_loadInformationFrom(db, argv[1]);
    } catch (const FatalError& e) {
        shellImpl.crash(e.what());
    }

    Writer out(QString::fromLocal8Bit(argv[2]));
    writeObjects(db, out, ObjectTable::Buildings, ObjectKind::Building);
    writeObjects(db, out, ObjectTable::Units, ObjectKind::Unit);
    writeObjects(db, out, ObjectTable::Infantry, ObjectKind::Infantry);
    writeObjects(db, out, ObjectTable::Aircraft, ObjectKind::Aircraft);
    writeObjects(db, out, ObjectTable::Terrain, ObjectKind::Terrain);
    writeOverlay(db, out);
    for (int g = 0; g < kGenericPictures; ++g) {
        const auto which = static_cast<GenericPicture>(g);
        const Sprite sprite = sprite_generic(which);
        out.save(sprite.picture, objectInfo_genericBitmapPath(which, BitmapRole::Picture));
        out.save(sprite.mask, objectInfo_genericBitmapPath(which, BitmapRole::Mask));
    }
    out.save(sprite_splash(), "gfx/splash.bmp");
    out.save(sprite_toolBack(), "gfx/toolback.bmp");

    std::printf("quib-gfxgen: wrote %d bitmaps to %s\n", out.written(), argv[2]);
    return out.failed() ? 1 : 0;
}
