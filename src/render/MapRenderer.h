#pragma once
// Draws one frame of a map into a QImage: the ground (the terrain heights of
// the tile pack, or white), the visible-area
// rectangle, pavement, overlay, structures, units, infantry, aircraft,
// waypoints, terrain objects, tunnels, cell tags and last the cursor
// diamond. The editor's map view and `quib-tool render` share it. Only what
// meets the frame is drawn, and a frame allocates nothing per object: type
// names are made into texts once and sprites are looked up by index.
//
// An object whose type has no picture is drawn as the generic picture of its
// kind (a block on the footprint for buildings), or as its outline where the
// run folder has no generic pictures either. Names of such objects are drawn
// only from 100 % zoom on, and only where a name does not overlap one drawn
// before it in the frame. Where the map has a preview picture, the ground
// takes its colours at each cell's place, under the height shading.
#include "document/Coordinate.h"
#include "document/view/Picking.h"
#include "document/view/ViewGeometry.h"
#include "render/OpaqueRuns.h"
#include "typedb/ObjectInfo.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QTransform>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextLayout;

namespace quib {

struct Map;
class SpriteCache;
class TypeDatabase;

// The lighting preview: none, the map's normal light, or its ion storm light.
enum class LightingMode { None, Normal, Storm };

class MapRenderer {
public:
    // Pens of the kinds and the overlay brush.
    static constexpr QRgb kStructurePen = 0xFF0000, kUnitPen = 0x00FF00, kInfantryPen = 0x0000FF, kAircraftPen = 0xFF00FF,
                          kWaypointPen = 0xFF0000, kTerrainPen = 0x008000, kTubePen = 0x00FF00, kCelltagPen = 0x000000,
                          kOverlayBrush = 0xC08000;

    // `types` and `sprites` must outlive the renderer.
    MapRenderer(const TypeDatabase& types, SpriteCache& sprites);
    ~MapRenderer();
    MapRenderer(const MapRenderer&) = delete;
    MapRenderer& operator=(const MapRenderer&) = delete;

    // Draws the frame into `target` (Format_RGB32, the view's size).
    void draw(QImage& target, const Map& map, const ViewState& view, const ShownKinds& shown, Coordinate cursor);
    // A new image of the view's size with the frame.
    QImage render(const Map& map, const ViewState& view, const ShownKinds& shown, Coordinate cursor);

    // The boxes of the names the last frame drew, in frame pixels (at zoom 1
    // over the frame the view's zoom magnifies), in drawing order.
    const std::vector<QRect>& namesDrawn() const { return nameRects_; }

    // The lighting preview of the following frames; none by default.
    void setLighting(LightingMode mode) { lighting_ = mode; }
    LightingMode lighting() const { return lighting_; }

    // The ground colour of a cell: its height level from dark to light, then
    // a gentle tint by tile number (plain ground, tile 0, none).
    static QRgb groundColour(int level, std::int32_t tile);
    // The ground colour of a cell under a preview picture's colour there:
    // that colour shaded by the cell's height level (darker low, lighter
    // high).
    static QRgb tintedGroundColour(int level, QRgb preview);
    // The edge drawn where two cells' levels differ by two or more.
    static constexpr QRgb kCliff = 0x282420;

private:
    struct Frame;
    struct Ground;
    struct Layout;
    // Takes the colours of the ground's cells anew when the tint or the
    // preview picture changed.
    void tintGround(Ground& g, const Map& map, bool previewColours);
    // The decoded tile pack of the map, decoded again only when its text
    // or size changes; null when the map has none or it does not decode.
    Ground* groundOf(const Map& map);
    // The ground pass: every map cell in view, drawn into a kept image
    // (again only where the view changed) and copied into the frame; false
    // (nothing drawn) when the map has no ground.
    // With `under` (the kept frame after the first passes, see Under) and
    // the ground kept, the frame is taken from `under` instead and
    // `fromUnder` set. `reused` tells whether the kept ground was taken
    // unchanged.
    bool drawGround(QImage& target, const Map& map, const ViewState& view, bool previewColours, const QImage* under,
                    bool& fromUnder, bool& reused);
    // Draws the ground of the window pixels x0 .. x1 by y0 .. y1 (past the
    // last) into the kept ground image, and into `also` when given.
    void drawGroundRows(Ground& g, const Map& map, const ViewState& view, int x0, int x1, int y0, int y1,
                        QImage* also = nullptr);
    // Tints the finished frame as the map's lighting would.
    void applyLighting(QImage& target, const Map& map, const ViewState& view);
    // The outline of a footprint of w x h cells whose top cell's centre is
    // (x, y); false when it lies outside the frame.
    bool drawFootprint(Frame& f, int x, int y, int w, int h);
    // The generic picture with its hot spot at (x, y); false when the run
    // folder has none.
    bool drawGeneric(Frame& f, GenericPicture which, int x, int y);
    // Takes an object's name with its top-left corner at (x, y): only from
    // 100 % zoom on and where no name taken before in the frame is in the
    // way. The names are drawn last, over every picture.
    void drawName(Frame& f, int x, int y, ObjectTable table, int type, const std::optional<std::string>& kept);
    // The names taken in the frame, after every other pass.
    void drawNames(Frame& f);
    void drawSprite(Frame& f, ObjectTable table, int type, int x, int y, int bw, int bh);
    // A picture scaled once for the frame's zoom (at 100 % the picture
    // itself), its runs of opaque pixels, and what it was made from.
    struct ScaledPicture {
        qint64 source = 0; // the picture's cache key
        QSize part;        // of the picture, from its top-left corner
        QImage image;
        OpaqueRuns runs;   // invalid where the picture is partly transparent
    };
    // Draws the top-left w x h pixels of `image` with their top-left corner
    // at frame pixel (x, y): up to 100 % zoom through the copy in `slot`,
    // scaled once and written unscaled at the nearest window pixel (as runs
    // straight into the frame where it can).
    void drawPicture(Frame& f, ScaledPicture& slot, const QImage& image, int x, int y, int w, int h);
    template <class Records>
    void drawHotSpotted(Frame& f, const Records& records, ObjectTable table);
    void drawStructures(Frame& f, bool pavement);
    void drawOverlay(Frame& f);
    void drawWaypoints(Frame& f);
    void drawTubes(Frame& f);
    void drawCelltags(Frame& f);
    // `known`, when given, is the text's kept layout.
    void drawText(Frame& f, int x, int y, const QString& text, Layout* known = nullptr);
    // The laid-out text, shaped once and kept (the same pixels as drawText
    // of the text, without shaping it again each frame); null for a text
    // that is not kept (empty, or not plain ASCII).
    struct Layout;
    Layout* layoutOf(const QString& text, const QPaintDevice* device);
    // The pixels of a kept text as drawText draws them at 100 % (its
    // opaque ground and glyphs), with the corner (-kTextMargin,
    // -kTextMargin) of the text's box; invalid where they cannot be kept.
    static constexpr int kTextMargin = 4;
    const OpaqueRuns& textRunsOf(Frame& f, Layout& layout);
    // The overlay diamond of the frame's zoom as the painter draws it, its
    // centre at (diamond_.centreX, diamond_.centreY) of its picture; invalid
    // above 100 % and at a zoom where the cells' corners do not fall on
    // whole window pixels.
    const OpaqueRuns& overlayDiamond(Frame& f);
    // Outlines around a cell's centre (a footprint, a waypoint's marker, a
    // cell tag), the same for every cell of a zoom: up to 100 % drawn once
    // by the painter into a picture and written as runs wherever the centre
    // falls on a whole window pixel and the picture lies inside the frame.
    // `outline(x, y, line)` calls line(points, n) for each polyline of the
    // shape around the centre (x, y); (ex, ey) bounds it in frame pixels.
    struct Outline {
        int kind = 0, w = 0, h = 0;
        QRgb pen = 0;
        OpaqueRuns runs;
        int centreX = 0, centreY = 0;
    };
    template <class Lines>
    void drawOutline(Frame& f, int kind, int w, int h, int ex, int ey, int x, int y, const Lines& outline);
    // Forgets the kept layouts when the frame's device resolves fonts at
    // another resolution than the one they were made for.
    void checkLayoutDevice(const QPaintDevice* device);
    // Scales the painter by the view's zoom; answers the view of the frame
    // drawn under that scale (zoom 1, the frame's size).
    const ViewState& applyZoom(QPainter& p, const QImage& target, const ViewState& view);
    // An object's name (its type's, the one read for a type the database
    // does not know, or "None") and its kept layout (null where texts are
    // not kept or this one cannot be).
    struct Name {
        const QString* text;
        Layout* layout;
    };
    Name nameOf(Frame& f, ObjectTable table, int type, const std::optional<std::string>& kept);

    const TypeDatabase* types_;
    SpriteCache* sprites_;
    QFont font_;
    int ascent_ = 0;
    std::array<std::vector<QString>, 7> names_;
    std::vector<GenericPicture> terrainGeneric_; // by terrain type
    // The names drawn in this frame, found through a grid of buckets of
    // kNameBucketW x kNameBucketH frame pixels (kept between frames to spare
    // the allocations).
    static constexpr int kNameBucketW = 128, kNameBucketH = 16;
    std::vector<QRect> nameRects_;
    std::vector<QString> nameTexts_;
    std::vector<Layout*> nameLayoutsTaken_; // with each name taken
    std::vector<std::vector<int>> nameBuckets_;
    int nameColumns_ = 0, nameRowCount_ = 0;
    std::array<QString, 702> waypointNumbers_;
    std::array<int, 256> overlayIndex_{}; // overlay value -> first table index, -1 none
    QString none_ = QStringLiteral("None");
    QString overlayText_ = QStringLiteral("0000");
    ViewState zoomed_;
    struct TextHash {
        std::size_t operator()(const QString& s) const;
    };
    std::unordered_map<QString, std::unique_ptr<Layout>, TextHash> layouts_;
    // The kept layout of each type's name by table (looked up, layout or
    // null), forgotten with the layouts.
    std::array<std::vector<std::pair<bool, Layout*>>, 7> nameLayouts_;
    // Names read for types the database does not know, likewise.
    struct KeptName {
        QString text;
        bool looked = false;
        Layout* layout = nullptr;
    };
    std::unordered_map<std::string, KeptName> keptNames_;
    // Counts the times the kept layouts were forgotten.
    std::uint64_t layoutGeneration_ = 0;
    void forgetLayouts();
    int layoutDpiX_ = 0, layoutDpiY_ = 0;
    std::shared_ptr<Ground> ground_;
    // The scaled pictures of one zoom and smoothing: by table, the masked
    // pictures and the plain ones, and the generic pictures likewise; made
    // again when their picture changed (a new type database), all dropped
    // when the zoom changes or they outgrow kScaledBytesLimit.
    struct ScaledPictures {
        int percent = 0;
        bool smooth = false;
        std::array<std::vector<ScaledPicture>, 14> tables;
        std::array<ScaledPicture, 2 * kGenericPictures> generic;
        std::size_t bytes = 0;
        void clear();
    };
    static constexpr std::size_t kScaledBytesLimit = std::size_t{64} << 20;
    ScaledPictures scaled_;
    struct Diamond {
        int percent = 0, scale = 0;
        OpaqueRuns runs;
        int centreX = 0, centreY = 0;
    } diamond_;
    // The outlines of one zoom and scale.
    std::vector<Outline> outlines_;
    int outlinesPercent_ = 0, outlinesScale_ = 0;
    // The window pixels the last frame drew over its ground: while the
    // frame's image is left as it was (its cache key and pixels unchanged)
    // and the ground kept, a repaint of the same view copies only these
    // back from the kept ground.
    CoverMask drawn_;
    // The image the last frame was drawn into, when `drawn_` holds all it
    // drew over the ground (no lighting, no text drawn by the painter alone).
    bool drawnKept_ = false;
    // `drawn_` holds only what the last frame drew after the first passes
    // (over `under_.image`), not over the ground.
    bool drawnOverUnder_ = false;
    // The frame as the ground, the visible-area rectangle, the pavement and
    // the overlay leave it, kept while what those passes draw from stays the
    // same: a repaint of the kept ground then starts from it and draws only
    // the later passes. Made on the second frame in a row with the same
    // such input, so that edits of the overlay do not copy it each frame.
    struct Under {
        struct Pavement {
            Coordinate pos;
            std::int16_t type;
            friend bool operator==(const Pavement&, const Pavement&) = default;
        };
        // What the passes drew from, as the last frame found it.
        bool known = false;
        std::vector<std::uint8_t> overlay, overlayData; // the layers' cells
        std::vector<Pavement> pavement, scratch;        // the active pavement, in drawing order
        int areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
        bool buildings = false, overlayShown = false, transparency = false;
        int dotsX = 0, dotsY = 0;
        std::uint64_t sprites = 0;
        // The frame's pixels after those passes, for that input.
        QImage image;
        bool valid = false;
    };
    Under under_;
    // Compares the first passes' input with the last frame's and keeps it;
    // true when it is the same.
    bool sameUnder(const QImage& target, const Map& map, const ViewState& zoomed, const ShownKinds& shown);
    const uchar* drawnBits_ = nullptr;
    qint64 drawnKey_ = 0;
    LightingMode lighting_ = LightingMode::None;
    std::vector<std::uint8_t> lightTable_; // of the last lit frame, kept to spare an allocation a frame
};

} // namespace quib
