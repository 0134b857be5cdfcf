// The sprite cache: a picture and its mask folded into one image draw the
// same pixels as the three-copy masked blit; files are read once, on first
// use; missing files give no sprite and no error.
#include "render/SpriteCache.h"
#include "typedb/INF.h"
#include "typedb/ObjectInfo.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace quib;

namespace {

// The classic transparent blit: image XOR, mask AND, image XOR.
QImage maskedBlit(const QImage& background, const QImage& picture, const QImage& mask, QPoint at)
{
    // Per colour bit the three copies give ((b ^ p) & m) ^ p: a white mask pixel leaves the
    // background, a black one leaves the picture. With b = 0x12 and p = 0x34 the first copy makes
    // 0x26; mask 0xFF then ends at 0x12, mask 0x00 at 0x34.
    QImage out = background.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(at, picture);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(at, mask);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(at, picture);
    return out;
}

QImage folded(const QImage& background, const QImage& sprite, QPoint at)
{
    // The same format as in maskedBlit, since QImage equality also compares formats. The painter
    // keeps its default source-over mode, so the sprite's own alpha decides each pixel.
    QImage out = background.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    p.drawImage(at, sprite);
    return out;
}

QImage noise(int w, int h, quint32 seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps by definition, so a seed gives the same pixels on every
            // run. The low byte is dropped because the low bits of such a generator repeat
            // quickly; seed 7 starts with 0xFFCC6C55.
            seed = seed * 1103515245u + 12345u;
            img.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    return img;
}

} // namespace

// The slots share no members: each builds the database and cache it needs, so read counts start at
// zero.
class SpriteCacheTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void foldedSpriteEqualsTheMaskedBlit()
    {
        const QImage background = noise(64, 48, 7);
        const QImage picture = noise(30, 20, 99);
        QImage mask(30, 20, QImage::Format_RGB32);
        // Mixes both cases within rows: (0,0) gives 0, white, so background; (2,0) gives 4, black,
        // so picture. Row 1 is black throughout.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                mask.setPixel(x, y, (x * x + y * 3) % 5 < 2 ? 0xFFFFFFFFu : 0xFF000000u);
        // The picture covers x 11 to 40 and y 9 to 28, inside the 64 by 48 background, so the
        // comparison also covers an untouched border.
        const QPoint at(11, 9);
        QCOMPARE(folded(background, SpriteCache::fold(picture, &mask), at), maskedBlit(background, picture, mask, at));
    }

    // Every sprite of the sample database's run folder, drawn over noise.
    void runFolderSpritesEqualTheMaskedBlit()
    {
        // The mask paths built below are relative, so they resolve only from this folder.
        QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR));
        TypeDatabase types;
        INF_loadInformation(types);
        SpriteCache cache{types, std::filesystem::path(QUIB_RUN_DIR)};
        int checked = 0;
        for (ObjectTable t : {ObjectTable::Buildings, ObjectTable::Units, ObjectTable::Infantry, ObjectTable::Aircraft,
                              ObjectTable::Terrain, ObjectTable::Overlay}) {
            for (int i = 0; i < static_cast<int>(objectInfo_types(types, t).size()); ++i) {
                const QImage* sprite = cache.sprite(t, i);
                // The sprite pointer is still used after this call, so the cache must keep it
                // valid while it hands out the picture.
                const QImage* picture = cache.picture(t, i);
                QVERIFY(sprite && picture);
                const auto& type = objectInfo_types(types, t)[static_cast<std::size_t>(i)];
                // Overlay masks are found by the type's picture name, the other tables' by table
                // and short name.
                const QString maskPath = QString::fromStdString(
                    t == ObjectTable::Overlay ? objectInfo_overlayBitmapPath(type.picture, BitmapRole::Mask)
                                              : objectInfo_bitmapPath(t, type.shortName, BitmapRole::Mask));
                const QImage mask = QImage(maskPath).convertToFormat(QImage::Format_RGB32);
                QVERIFY(!mask.isNull());
                // Eight pixels larger each way, which leaves a margin of four around the sprite
                // drawn at (4, 4).
                const QImage background = noise(picture->width() + 8, picture->height() + 8, quint32(i + 1));
                QCOMPARE(folded(background, *sprite, {4, 4}), maskedBlit(background, *picture, mask, {4, 4}));
                ++checked;
            }
        }
        // Without this, empty tables would pass with nothing compared.
        QVERIFY(checked > 10);
    }

    // Nothing is read until a sprite is asked for, and each file only once.
    void filesAreReadOnceOnFirstUse()
    {
        QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR));
        TypeDatabase types;
        INF_loadInformation(types);
        SpriteCache cache{types, std::filesystem::path(QUIB_RUN_DIR)};
        QCOMPARE(cache.filesRead(), 0);
        QVERIFY(cache.sprite(ObjectTable::Units, 0));
        QCOMPARE(cache.filesRead(), 2); // picture and mask
        QVERIFY(cache.picture(ObjectTable::Units, 0));
        QVERIFY(cache.sprite(ObjectTable::Units, 0));
        QCOMPARE(cache.filesRead(), 2);
        QVERIFY(cache.icon(ObjectTable::Units, 0));
        QVERIFY(cache.icon(ObjectTable::Units, 0));
        // Only the first icon request adds a read: two before, three now.
        QCOMPARE(cache.filesRead(), 3);
        // An index outside the table gives null.
        QVERIFY(!cache.sprite(ObjectTable::Units, -1));
        QVERIFY(!cache.sprite(ObjectTable::Units, 30000));
    }

    // A folder without gfx/: no sprites, nothing read, no failure. A
    // picture without a mask is drawn opaque.
    void missingFilesGiveNoSprite()
    {
        QDir::setCurrent(QStringLiteral(QUIB_RUN_DIR));
        TypeDatabase types;
        INF_loadInformation(types);
        QTemporaryDir empty;
        SpriteCache none{types, std::filesystem::path(empty.path().toStdString())};
        QVERIFY(!none.sprite(ObjectTable::Buildings, 0));
        QVERIFY(!none.icon(ObjectTable::Buildings, 0));
        // Failed lookups do not count as reads.
        QCOMPARE(none.filesRead(), 0);

        const auto& type = objectInfo_types(types, ObjectTable::Buildings).front();
        const std::string rel = objectInfo_bitmapPath(ObjectTable::Buildings, type.shortName, BitmapRole::Picture);
        const QString target = empty.filePath(QString::fromStdString(rel));
        // QFile::copy creates no folders, so the target's must exist first.
        QDir().mkpath(QFileInfo(target).path());
        QVERIFY(QFile::copy(QString::fromStdString(std::string(QUIB_RUN_DIR "/") + rel), target));
        // A new cache, so the result cannot depend on what the first one kept from its failed
        // lookup.
        SpriteCache pictureOnly{types, std::filesystem::path(empty.path().toStdString())};
        const QImage* sprite = pictureOnly.sprite(ObjectTable::Buildings, 0);
        QVERIFY(sprite);
        QCOMPARE(qAlpha(sprite->pixel(0, 0)), 255);
    }
};

QTEST_MAIN(SpriteCacheTest)
#include "SpriteCacheTest.moc"
