#pragma once
// Drawings of the generator: one picture and its transparency mask per object
// type or overlay picture, the palette icons, the splash picture and the
// palette background. Everything is drawn from the numbers of the type
// database alone, so any database gets pictures that line up with the map's
// diamond cells (48 x 24 pixels).
#include <QImage>
#include <QString>

#include "typedb/ObjectInfo.h"

namespace quib {

enum class ObjectKind { Building, Unit, Infantry, Aircraft, Terrain };

// What the drawings need to know of one object type.
struct ObjectLook {
    ObjectKind kind = ObjectKind::Building;
    QString name;       // shown to the user; picks the style of aircraft and terrain
    QString shortName;  // written on the picture
    int width = 1;      // footprint in cells along v
    int height = 1;     // footprint in cells along u
    int upgradeSlots = 0; // buildings: number of upgrade slots
    int owner = 0;      // palette bits 1, 2, 4
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    int hotX = 0;       // units, infantry, aircraft, terrain: the pixel on the cell centre
    int hotY = 0;
};

// A finished drawing. `picture` and `mask` are RGB32 of the same size: the
// mask is black where the picture is opaque and white elsewhere, and the
// picture is black wherever the mask is white (image XOR, mask AND, image XOR
// then leaves the background untouched there). `art` keeps the drawing with
// its alpha channel for making icons.
struct Sprite {
    QImage picture;
    QImage mask;
    QImage art;
};

// Pictures of an object type at its bitmap size. A building's bitmap has its
// bottom-left corner on the footprint's left corner column and bottom corner
// row; every other kind has its hot spot on the centre of its (top) cell.
// Null images when the bitmap size is not positive.
Sprite sprite_object(const ObjectLook& look);

// The generic picture of a kind (see objectInfo_genericBitmapPath): the
// kind's drawing on one cell, in neutral grey, without a name plate.
Sprite sprite_generic(GenericPicture picture);

// The 64 x 48 palette icon: the picture scaled onto a tinted plate with the
// short name underneath.
QImage sprite_icon(const ObjectLook& look, const Sprite& sprite);

// The picture of an overlay value, bw x bh with the cell centre at (hx, hy).
// Each family of values (walls, resources, track, entrances, boxes, rocks,
// veins, veinholes) has its own colours; unknown values get a plain tile with
// the value written on it.
Sprite sprite_overlay(int value, int bw, int bh, int hx, int hy);

// gfx/splash.bmp, 344 x 136, and gfx/toolback.bmp, 70 x 51.
QImage sprite_splash();
QImage sprite_toolBack();

// Turns an ARGB drawing into the picture / mask pair (alpha of at least 128
// counts as opaque).
Sprite sprite_finish(const QImage& art);

} // namespace quib
