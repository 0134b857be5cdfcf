#pragma once
// The thirteen object palettes: small tool windows (Windows menu, commands
// 500 to 512) that show the placeable types of one table as icons. A click
// on an icon selects that type with a count; each following left click on
// the map places one object of it and lowers the count. Closing a palette
// only hides it. A filter field above the grid narrows it to the types
// whose name or short name holds the text typed; the type under the mouse
// shows its full name as a tooltip; the selected type is framed.
#include <QImage>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

class QLineEdit;
class QRect;
class QScrollBar;
class QWidget;

namespace quib {

class TypeDatabase;

// The selection the palettes share with the main window.
struct PaletteSelection {
    int palette = 0;   // 500 .. 512, 0 before the first selection
    int typeIndex = 0; // the type's index in its table
    int count = 0;     // how many objects the next left clicks place
};

class Palettes : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirst = 500, kLast = 512;
    // One icon cell of the grid, in pixels.
    static constexpr int kCellWidth = 70, kCellHeight = 51;
    // The frame around the selected type's cell: its colour and width.
    static constexpr QRgb kHighlight = 0xFF1E78DCu;
    static constexpr int kHighlightWidth = 2;

    // Creates the windows hidden, owned by `owner`; `selection` and `types`
    // must outlive the palettes. The icon background is read from
    // gfx/toolback.bmp under `root`.
    Palettes(const TypeDatabase& types, PaletteSelection& selection, QWidget* owner,
             const std::filesystem::path& root = ".");
    ~Palettes() override;

    // Shows palette `p` (a visible one stays as it is). A palette shown for
    // the first time is placed at the right edge of the area that
    // `setPlace` gives (global coordinates), one below another.
    void show(int p);
    void setPlace(std::function<QRect()> area);
    // The window of palette `p`, or null.
    QWidget* window(int p) const;
    // Draws palette `p` anew (after the main window placed an object).
    void redraw(int p);

    // The filter field of palette `p` and the grid below it (the icons and
    // the scroll bar; clicks land there).
    QLineEdit* filterField(int p) const;
    QWidget* grid(int p) const;
    // The full name of the type shown at pixel `at` of palette p's grid,
    // empty where no type is shown (the tooltip there).
    QString nameAt(int p, QPoint at) const;

    // The title of palette `p` ("GDI buildings"), empty outside 500 .. 512.
    static QString title(int p);
    // How many types palette `p` shows (those that pass its filter).
    int typeCount(int p) const;
    // The table index of the type at palette position `position` of `p`,
    // or -1 past its last type.
    int typeAt(int p, int position) const;
    // The grid: columns and rows of icon cells, and the scroll position
    // (the palette position of the top-left cell).
    int columns(int p) const;
    int rows(int p) const;
    int scrollPosition(int p) const;
    QScrollBar* scrollBar(int p) const;
    // The picture of the grid as last drawn (what the window shows).
    QImage picture(int p) const;

Q_SIGNALS:
    // The selection changed through a click in a palette.
    void selectionChanged();

private:
    struct Impl;
    Impl* impl_;
};

} // namespace quib
