#include "ui/Palettes.h"

#include "render/SpriteCache.h"
#include "typedb/ObjectInfo.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace quib {

namespace {

constexpr int kCount = Palettes::kLast - Palettes::kFirst + 1;
constexpr int kCellW = Palettes::kCellWidth, kCellH = Palettes::kCellHeight;
// Rows a new palette opens with, at most.
constexpr int kOpenRows = 5;

// The table of palette p and the owner bit its types must carry (0 for the
// terrain palette, which shows every type).
ObjectTable tableOf(int p)
{
    static constexpr ObjectTable tables[] = {ObjectTable::Buildings, ObjectTable::Units, ObjectTable::Infantry,
                                             ObjectTable::Aircraft};
    const int i = p - Palettes::kFirst;
    return i >= 12 ? ObjectTable::Terrain : tables[i / 3];
}
int ownerBitOf(int p)
{
    const int i = p - Palettes::kFirst;
    return i >= 12 ? 0 : 1 << (i % 3);
}

int scrollBarWidth(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w); }

// The grid that fits a client area of w x h pixels (at least one cell). A
// size up to 62 pixels short of another column (27 of another row) rounds
// up to it, up to 7 (23) beyond a whole one rounds down.
int columnsFor(int w, int bar) { return std::max(1, (w - bar - 8) / kCellW + 1); }
int rowsFor(int h) { return std::max(1, (h - 24) / kCellH + 1); }

// The fewest columns whose window shows the whole title in its caption:
// window managers write it bold, beside an icon and three buttons (about
// 120 pixels with the margins).
int titleColumns(const QWidget* w, int bar)
{
    QFont bold = w->font();
    bold.setBold(true);
    const int need = QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 120;
    return std::max(1, (need - bar + kCellW - 1) / kCellW);
}

// True when the type's name or short name holds `filter` (any case).
bool passes(const ObjectType& type, const QString& filter)
{
    return filter.isEmpty() || QString::fromStdString(type.name).contains(filter, Qt::CaseInsensitive) ||
           QString::fromStdString(type.shortName).contains(filter, Qt::CaseInsensitive);
}

} // namespace

struct Palettes::Impl {
    Palettes* self = nullptr;
    const TypeDatabase* types = nullptr;
    PaletteSelection* selection = nullptr;
    SpriteCache icons;
    QImage toolBack;
    QFont font;

    struct Palette {
        QPointer<QWidget> window;
        QWidget* grid = nullptr;
        QLineEdit* filter = nullptr;
        QScrollBar* bar = nullptr;
        std::vector<int> all;   // table indices of the palette's types, in table order
        std::vector<int> types; // those that pass the filter
        int columns = 1, rows = 1, minColumns = 1;
        bool placed = false;
        QImage picture;
        bool stale = true; // `picture` is drawn anew before it is next shown or read
    };
    std::array<Palette, kCount> palettes;
    std::function<QRect()> place;
    int placedCount = 0;

    Impl(const TypeDatabase& t, PaletteSelection& s, const std::filesystem::path& root) : types(&t), selection(&s), icons(t, root) {}

    Palette* at(int p) { return p >= kFirst && p <= kLast ? &palettes[static_cast<std::size_t>(p - kFirst)] : nullptr; }
    const Palette* at(int p) const { return p >= kFirst && p <= kLast ? &palettes[static_cast<std::size_t>(p - kFirst)] : nullptr; }

    // Redraws palette p when its window shows, else marks it for the next
    // showing or reading: a start draws none of the hidden palettes.
    void draw(int p);
    void ensureDrawn(int p);
    void render(int p);
    void press(int p, QPoint pos, Qt::MouseButton button);
    void resized(int p, QSize grid);
    void filter(int p, const QString& text);
    int positionAt(int p, QPoint at) const;
};

namespace {

// The icon grid of a palette: it shows the picture it is given and hands
// sizes, clicks and tooltip requests back; the scroll bar sits at its right.
class PaletteGrid : public QWidget {
public:
    PaletteGrid(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(&picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::function<void(QSize)> onResize;
    std::function<void(QPoint, Qt::MouseButton)> onPress;
    std::function<QString(QPoint)> nameAt;
    std::function<void()> beforePaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (beforePaint)
            beforePaint();
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(0, 0, *picture_);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        if (onResize)
            onResize(e->size());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (onPress)
            onPress(e->position().toPoint(), e->button());
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip && nameAt) {
            const auto* help = static_cast<QHelpEvent*>(e);
            const QString name = nameAt(help->pos());
            if (name.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), name, this);
            return true;
        }
        return QWidget::event(e);
    }

private:
    const QImage* picture_;
};

// One palette window: the filter field across the top, the grid below.
class PaletteWindow : public QWidget {
public:
    PaletteWindow(const QImage& picture, QWidget* owner)
        : QWidget(owner, Qt::Tool), filter(new QLineEdit(this)), grid(new PaletteGrid(picture, this))
    {
        setContextMenuPolicy(Qt::PreventContextMenu);
        filter->setPlaceholderText(QStringLiteral("Filter"));
        filter->setClearButtonEnabled(true);
        filter->setToolTip(QStringLiteral("Shows only the types whose name or short name holds this text"));
    }
    int filterHeight() const { return filter->sizeHint().height(); }
    QLineEdit* filter;
    PaletteGrid* grid;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        const int fh = filterHeight();
        filter->setGeometry(0, 0, e->size().width(), fh);
        grid->setGeometry(0, fh, e->size().width(), std::max(0, e->size().height() - fh));
    }
    void closeEvent(QCloseEvent* e) override
    {
        hide();
        e->accept();
    }
};

} // namespace

void Palettes::Impl::resized(int p, QSize client)
{
    Palette& pal = *at(p);
    auto* w = static_cast<PaletteWindow*>(pal.window.data());
    const int bar = scrollBarWidth(w);
    const int columns = std::max(pal.minColumns, columnsFor(client.width(), bar));
    const int rows = rowsFor(client.height());
    const QSize snapped(columns * kCellW + bar, rows * kCellH);
    pal.columns = columns;
    pal.rows = rows;
    pal.bar->setGeometry(columns * kCellW, 0, bar, rows * kCellH);
    pal.bar->setPageStep(columns * rows);
    draw(p);
    // Whole cells only; the resize event that follows finds the size fitting.
    if (client != snapped)
        w->resize(snapped.width(), snapped.height() + w->filterHeight());
}

void Palettes::Impl::filter(int p, const QString& text)
{
    Palette& pal = *at(p);
    const auto& all = objectInfo_types(*types, tableOf(p));
    pal.types.clear();
    for (const int t : pal.all)
        if (passes(all[static_cast<std::size_t>(t)], text.trimmed()))
            pal.types.push_back(t);
    const QSignalBlocker quiet(pal.bar);
    pal.bar->setRange(0, std::max(0, static_cast<int>(pal.types.size()) - 1));
    pal.bar->setValue(0);
    draw(p);
}

int Palettes::Impl::positionAt(int p, QPoint pos) const
{
    const Palette& pal = *at(p);
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= pal.columns * kCellW || pos.y() >= pal.rows * kCellH)
        return -1;
    return pal.bar->value() + (pos.x() / kCellW) * pal.rows + pos.y() / kCellH;
}

void Palettes::Impl::draw(int p)
{
    Palette& pal = *at(p);
    pal.stale = true;
    if (pal.window && pal.window->isVisible()) {
        render(p);
        pal.window->update();
    }
}

void Palettes::Impl::ensureDrawn(int p)
{
    if (at(p)->stale)
        render(p);
}

void Palettes::Impl::render(int p)
{
    Palette& pal = *at(p);
    pal.stale = false;
    QImage image(pal.columns * kCellW, pal.rows * kCellH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Black text on an opaque white box, its top-left corner at `at`.
    auto text = [&](QPoint at, const QString& s) {
        painter.fillRect(QRect(at, QSize(metrics.horizontalAdvance(s), metrics.height())), Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(at.x(), at.y() + metrics.ascent(), s);
    };
    const ObjectTable table = tableOf(p);
    // Palette 500's icons are copied 64 x 48, the others' a whole cell.
    const QSize iconSize = p == kFirst ? QSize(64, 48) : QSize(kCellW, kCellH);
    std::size_t position = static_cast<std::size_t>(std::max(0, pal.bar->value()));
    for (int c = 0; c < pal.columns; ++c) {
        for (int r = 0; r < pal.rows; ++r, ++position) {
            const QPoint corner(c * kCellW, r * kCellH);
            if (!toolBack.isNull())
                painter.drawImage(corner, toolBack, QRect(0, 0, kCellW, kCellH));
            if (position >= pal.types.size())
                continue;
            const int t = pal.types[position];
            if (const QImage* icon = icons.icon(table, t))
                painter.drawImage(corner + QPoint(3, 3), *icon, QRect(QPoint(0, 0), iconSize));
            else
                text(corner + QPoint(3, 3), QString::fromStdString(objectInfo_types(*types, table)[static_cast<std::size_t>(t)].shortName));
            if (selection->palette == p && selection->count > 0 && selection->typeIndex == t) {
                // The selected type: framed, with its count.
                const int hw = kHighlightWidth;
                painter.fillRect(QRect(corner, QSize(kCellW, hw)), QColor::fromRgb(kHighlight));
                painter.fillRect(QRect(corner.x(), corner.y() + kCellH - hw, kCellW, hw), QColor::fromRgb(kHighlight));
                painter.fillRect(QRect(corner, QSize(hw, kCellH)), QColor::fromRgb(kHighlight));
                painter.fillRect(QRect(corner.x() + kCellW - hw, corner.y(), hw, kCellH), QColor::fromRgb(kHighlight));
                text(corner + QPoint(3, 27), QString::number(selection->count));
            }
        }
    }
    painter.end();
    pal.picture = std::move(image);
}

void Palettes::Impl::press(int p, QPoint pos, Qt::MouseButton button)
{
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const int q = positionAt(p, pos);
    // A cell past the last icon (or any cell of an empty palette) holds no type.
    const int t = self->typeAt(p, q);
    if (t < 0)
        return;
    PaletteSelection& sel = *selection;
    const int before = sel.palette;
    if (sel.palette == p && sel.typeIndex == t) {
        if (button == Qt::LeftButton)
            ++sel.count;
        else if (sel.count > 0)
            --sel.count;
        else
            return;
    } else if (button == Qt::LeftButton) {
        sel = PaletteSelection{p, t, 1};
    } else {
        return;
    }
    draw(p);
    // The palette that lost the selection drops its count at once.
    if (before != p && at(before))
        draw(before);
    Q_EMIT self->selectionChanged();
}

Palettes::Palettes(const TypeDatabase& types, PaletteSelection& selection, QWidget* owner, const std::filesystem::path& root)
    : QObject(owner), impl_(new Impl(types, selection, root))
{
    impl_->self = this;
    // A fixed font, the same as the map's, so the pixels are the same everywhere.
    impl_->font = QFont(QStringLiteral("DejaVu Sans"));
    impl_->font.setPixelSize(11);
    impl_->font.setStyleStrategy(QFont::NoAntialias);

    for (int p = kFirst; p <= kLast; ++p) {
        Impl::Palette& pal = *impl_->at(p);
        const ObjectTable table = tableOf(p);
        const int bit = ownerBitOf(p);
        const auto& all = objectInfo_types(types, table);
        for (std::size_t t = 0; t < all.size(); ++t)
            if (bit == 0 || (all[t].owner & bit) != 0)
                pal.all.push_back(static_cast<int>(t));
        pal.types = pal.all;
        const int n = static_cast<int>(pal.types.size());

        auto* w = new PaletteWindow(pal.picture, owner);
        pal.window = w;
        pal.grid = w->grid;
        pal.filter = w->filter;
        w->grid->onResize = [this, p](QSize size) { impl_->resized(p, size); };
        w->grid->onPress = [this, p](QPoint pos, Qt::MouseButton button) { impl_->press(p, pos, button); };
        w->grid->nameAt = [this, p](QPoint pos) { return nameAt(p, pos); };
        w->grid->beforePaint = [this, p] { impl_->ensureDrawn(p); };
        w->setWindowTitle(title(p));
        connect(w->filter, &QLineEdit::textChanged, this, [this, p](const QString& text) { impl_->filter(p, text); });
        pal.bar = new QScrollBar(Qt::Vertical, w->grid);
        pal.bar->setRange(0, std::max(0, n - 1));
        pal.bar->setSingleStep(1);
        pal.rows = std::clamp(n, 1, kOpenRows);
        const int bar = scrollBarWidth(w);
        // As wide as the title needs, in whole cells.
        pal.minColumns = titleColumns(w, bar);
        pal.columns = pal.minColumns;
        const int fh = w->filterHeight();
        // Window managers that honour these let the frame snap to whole cells.
        w->setBaseSize(bar, fh);
        w->setSizeIncrement(kCellW, kCellH);
        w->setMinimumSize(pal.minColumns * kCellW + bar, kCellH + fh);
        w->resize(pal.columns * kCellW + bar, pal.rows * kCellH + fh);
        impl_->resized(p, QSize(pal.columns * kCellW + bar, pal.rows * kCellH));
        connect(pal.bar, &QScrollBar::valueChanged, this, [this, p] { impl_->draw(p); });
    }

    impl_->toolBack.load(QString::fromStdString((root / "gfx" / "toolback.bmp").string()));
    selection = PaletteSelection{};
    for (int p = kFirst; p <= kLast; ++p)
        impl_->draw(p);
}

Palettes::~Palettes()
{
    for (auto& pal : impl_->palettes)
        delete pal.window.data();
    delete impl_;
}

void Palettes::show(int p)
{
    Impl::Palette* pal = impl_->at(p);
    if (!pal || !pal->window || pal->window->isVisible())
        return;
    QWidget* w = pal->window;
    if (!pal->placed && impl_->place) {
        // Beside the map, clear of the menu bar: at its right edge, each
        // palette shown a little lower and further left than the last.
        const QRect area = impl_->place();
        const int k = impl_->placedCount++ % 8;
        const int step = 24;
        w->move(std::max(area.left(), area.right() - w->width() - 16 - k * step), area.top() + 8 + k * step);
        pal->placed = true;
    }
    w->show();
}

void Palettes::setPlace(std::function<QRect()> area) { impl_->place = std::move(area); }

QLineEdit* Palettes::filterField(int p) const
{
    const Impl::Palette* pal = impl_->at(p);
    return pal ? pal->filter : nullptr;
}

QWidget* Palettes::grid(int p) const
{
    const Impl::Palette* pal = impl_->at(p);
    return pal ? pal->grid : nullptr;
}

QString Palettes::nameAt(int p, QPoint at) const
{
    if (!impl_->at(p))
        return {};
    const int t = typeAt(p, impl_->positionAt(p, at));
    if (t < 0)
        return {};
    return QString::fromStdString(objectInfo_types(*impl_->types, tableOf(p))[static_cast<std::size_t>(t)].name);
}

QWidget* Palettes::window(int p) const
{
    const Impl::Palette* pal = impl_->at(p);
    return pal ? pal->window.data() : nullptr;
}

void Palettes::redraw(int p)
{
    if (impl_->at(p))
        impl_->draw(p);
}

QString Palettes::title(int p)
{
    static const char* const titles[kCount] = {
        "GDI buildings", "Nod buildings", "Civilian buildings", "GDI units",     "Nod units",
        "Civilian units", "GDI infantry", "Nod infantry",       "Civilian infantry", "GDI aircraft",
        "Nod aircraft",  "Civilian aircraft", "Terrain objects"};
    return p >= kFirst && p <= kLast ? QString::fromLatin1(titles[p - kFirst]) : QString();
}

int Palettes::typeCount(int p) const
{
    const Impl::Palette* pal = impl_->at(p);
    return pal ? static_cast<int>(pal->types.size()) : 0;
}

int Palettes::typeAt(int p, int position) const
{
    const Impl::Palette* pal = impl_->at(p);
    if (!pal || position < 0 || static_cast<std::size_t>(position) >= pal->types.size())
        return -1;
    return pal->types[static_cast<std::size_t>(position)];
}

int Palettes::columns(int p) const
{
    const Impl::Palette* pal = impl_->at(p);
    return pal ? pal->columns : 0;
}

int Palettes::rows(int p) const
{
    const Impl::Palette* pal = impl_->at(p);
    return pal ? pal->rows : 0;
}

int Palettes::scrollPosition(int p) const
{
    const Impl::Palette* pal = impl_->at(p);
    return pal ? pal->bar->value() : 0;
}

QScrollBar* Palettes::scrollBar(int p) const
{
    const Impl::Palette* pal = impl_->at(p);
    return pal ? pal->bar : nullptr;
}

QImage Palettes::picture(int p) const
{
    if (!impl_->at(p))
        return QImage();
    impl_->ensureDrawn(p);
    return impl_->at(p)->picture;
}

} // namespace quib
