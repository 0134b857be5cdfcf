/*
 * Reads type and generic bitmaps on first request and hands out pointers to the images it keeps.
 * Lookups by type go through entry(), generic ones through their own array, and both fill an Entry
 * with loadInto(). The returned pointers reach into the cache, so they last only until clear() or
 * a resize of their table.
 */
#include "render/SpriteCache.h"

#include <QFileInfo>

namespace quib {

namespace {

// Ignores the top byte, which is 0xFF in an RGB32 mask and would keep black from comparing as
// zero.
bool isBlack(QRgb c) { return (c & 0x00FFFFFFu) == 0; }

// The short name a type's bitmap files are named after; for an overlay
// type, its picture number.
const ObjectType* typeAt(const TypeDatabase& db, ObjectTable table, int index)
{
    const auto& types = objectInfo_types(db, table);
    if (index < 0 || static_cast<std::size_t>(index) >= types.size())
        return nullptr;
    return &types[static_cast<std::size_t>(index)];
}

std::string pathOf(ObjectTable table, const ObjectType& type, BitmapRole role)
{
    if (table == ObjectTable::Overlay)
        return objectInfo_overlayBitmapPath(type.picture, role);
    return objectInfo_bitmapPath(table, type.shortName, role);
}

} // namespace

SpriteCache::SpriteCache(const TypeDatabase& types, std::filesystem::path root)
    : types_(&types), root_(std::move(root))
{
}

void SpriteCache::clear()
{
    for (auto& t : tables_)
        t.clear();
    // Replaces the loaded flags too, so the next request goes back to the files; filesRead_ keeps
    // its count.
    generic_ = {};
    ++generation_;
}

QImage SpriteCache::load(const std::string& relativePath)
{
    const QString path = QString::fromStdString((root_ / relativePath).string());
    QImage image;
    if (QFileInfo::exists(path)) {
        // Counts a file that exists even if it then fails to decode; the caller gets a null image
        // in both cases.
        ++filesRead_;
        image.load(path);
    }
    return image;
}

QImage SpriteCache::fold(const QImage& picture, const QImage* mask)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    if (mask && !mask->isNull()) {
        const QImage m = mask->convertToFormat(QImage::Format_RGB32);
        const int w = std::min(out.width(), m.width());
        const int h = std::min(out.height(), m.height());
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            const auto* maskLine = reinterpret_cast<const QRgb*>(m.constScanLine(y));
            // A black mask pixel keeps the colour at full alpha; any other mask colour gives 0,
            // with the colour cleared as well, the only transparent pixel OpaqueRuns::make()
            // accepts.
            for (int x = 0; x < w; ++x)
                line[x] = isBlack(maskLine[x]) ? (line[x] | 0xFF000000u) : 0u;
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void SpriteCache::loadInto(Entry& e, const std::string& picturePath, const std::string& maskPath)
{
    // Set before the files are tried, so a missing picture is not looked for again on each draw.
    e.loaded = true;
    e.picture = load(picturePath);
    if (!e.picture.isNull()) {
        // RGB32 drops any alpha the file had, so fold() starts from an opaque picture. A missing
        // mask arrives there as a null image and leaves it opaque.
        e.picture = e.picture.convertToFormat(QImage::Format_RGB32);
        const QImage mask = load(maskPath);
        e.sprite = fold(e.picture, &mask);
    }
}

SpriteCache::Entry* SpriteCache::entry(ObjectTable table, int index)
{
    const ObjectType* type = typeAt(*types_, table, index);
    if (!type)
        return nullptr;
    auto& entries = tables_[static_cast<std::size_t>(table)];
    // Follows the type table's length. Resizing can move the entries, and those that stay keep
    // their loaded pictures, so changed types of an equal count still need clear().
    if (entries.size() != objectInfo_types(*types_, table).size())
        entries.resize(objectInfo_types(*types_, table).size());
    Entry& e = entries[static_cast<std::size_t>(index)];
    if (!e.loaded)
        loadInto(e, pathOf(table, *type, BitmapRole::Picture), pathOf(table, *type, BitmapRole::Mask));
    return &e;
}

const QImage* SpriteCache::generic(GenericPicture which, bool masked)
{
    Entry& e = generic_[static_cast<std::size_t>(which)];
    if (!e.loaded)
        loadInto(e, objectInfo_genericBitmapPath(which, BitmapRole::Picture),
                 objectInfo_genericBitmapPath(which, BitmapRole::Mask));
    const QImage& image = masked ? e.sprite : e.picture;
    return image.isNull() ? nullptr : &image;
}

const QImage* SpriteCache::sprite(ObjectTable table, int index)
{
    Entry* e = entry(table, index);
    return e && !e->sprite.isNull() ? &e->sprite : nullptr;
}

const QImage* SpriteCache::picture(ObjectTable table, int index)
{
    Entry* e = entry(table, index);
    return e && !e->picture.isNull() ? &e->picture : nullptr;
}

const QImage* SpriteCache::icon(ObjectTable table, int index)
{
    Entry* e = entry(table, index);
    // An icon request has read the type's picture and mask by this point, through entry().
    if (!e || table == ObjectTable::Overlay)
        return nullptr;
    if (!e->iconLoaded) {
        e->iconLoaded = true;
        // typeAt() can be dereferenced here because entry() returned an entry for the same table
        // and index. The icon stays as loaded, without a mask.
        e->icon = load(pathOf(table, *typeAt(*types_, table, index), BitmapRole::Icon));
    }
    return e->icon.isNull() ? nullptr : &e->icon;
}

} // namespace quib
