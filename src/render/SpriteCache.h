#pragma once
// The pictures of the object types, loaded from the bitmap files that the
// type database names, each once, on first use. A picture and its mask
// (black where the picture is opaque, white where it is transparent) become
// one premultiplied image with an alpha channel, so that drawing an object
// is one drawImage whose pixels equal the masked blit (image XOR, mask AND,
// image XOR).
#include "typedb/ObjectInfo.h"

#include <QImage>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

namespace quib {

class SpriteCache {
public:
    // `types` names the files (it must outlive the cache); `root` is the
    // folder that holds gfx/ (the run folder).
    SpriteCache(const TypeDatabase& types, std::filesystem::path root);

    // The type's picture folded with its mask; null when the type has no
    // picture (a missing file is no error). Without a mask the picture is
    // opaque.
    const QImage* sprite(ObjectTable table, int index);
    // The picture as the file holds it, for drawing without transparency.
    const QImage* picture(ObjectTable table, int index);
    // The palette icon.
    const QImage* icon(ObjectTable table, int index);
    // A generic picture of a kind (gfx/generic/), folded with its mask when
    // `masked`; null when the run folder has none.
    const QImage* generic(GenericPicture which, bool masked);

    // Folds a picture and its mask (see above); a mask of another size is
    // used where the two overlap, the rest stays opaque.
    static QImage fold(const QImage& picture, const QImage* mask);

    // How many bitmap files were read so far (each file at most once).
    int filesRead() const { return filesRead_; }
    // Forgets every loaded picture (after the database changed).
    void clear();
    // Counts the calls of clear(): pictures taken before another count
    // may have changed.
    std::uint64_t generation() const { return generation_; }

private:
    struct Entry {
        bool loaded = false;
        QImage sprite;
        QImage picture;
        bool iconLoaded = false;
        QImage icon;
    };
    Entry* entry(ObjectTable table, int index);
    void loadInto(Entry& e, const std::string& picturePath, const std::string& maskPath);
    QImage load(const std::string& relativePath);

    const TypeDatabase* types_;
    std::filesystem::path root_;
    std::array<std::vector<Entry>, 7> tables_;
    std::array<Entry, kGenericPictures> generic_;
    int filesRead_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace quib
