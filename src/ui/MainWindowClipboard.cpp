// The main window's selection and clipboard commands: Cut, Copy, Paste and
// Clear act on the map view's selection, or on the object under the cursor
// when nothing is selected; the clipboard goes through the system clipboard
// as text, so that another Quib window can paste it.
#include "ui/MainWindow.h"

#include "document/edit/Clipboard.h"
#include "mapfile/ClipText.h"
#include "ui/Commands.h"
#include "ui/MapView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QStatusBar>

namespace quib {

namespace {

QString objectsText(int n) { return n == 1 ? QStringLiteral("1 object") : QStringLiteral("%1 objects").arg(n); }

} // namespace

void MainWindow::setUpClipboard()
{
    // The action may be absent, as the menus are handed in from outside, so it is looked up and
    // tested first.
    if (QAction* clear = action(cmdClear))
        clear->setShortcut(QKeySequence(Qt::Key_Delete));
    selectionLabel_ = new QLabel(this);
    selectionLabel_->setObjectName(QStringLiteral("selection"));
    statusBar()->addPermanentWidget(selectionLabel_);
    connect(view_, &MapView::selectionChanged, this, [this] { showSelection(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { updateClipboardItems(); });
    // dataChanged tells only of later changes, so the state at start is set by hand.
    updateClipboardItems();
}

// The view's own selection wins; failing that, the object under the cursor is wrapped as a
// selection without cells, and with neither the result is empty. It is returned by value, so a
// caller's copy stays as it was when the view's selection changes.
Selection MainWindow::effectiveSelection() const
{
    if (!view_->selection().empty())
        return view_->selection();
    const Pick pick = view_->pickAtCursor();
    if (pick.kind == ObjectKind::None)
        return {};
    return Selection{std::nullopt, pick};
}

void MainWindow::showSelection()
{
    const Selection& s = view_->selection();
    if (s.empty()) {
        selectionLabel_->clear();
        return;
    }
    // The view toggles go into the count as they do into copying and clearing, so all three work
    // from the same choice of what is shown.
    const ClipCounts counts = selection_counts(doc_.map(), s, mapView_shown(toggles_));
    selectionLabel_->setText(QString::fromStdString(clipCounts_describe(counts, s.cells.has_value())));
}

void MainWindow::updateClipboardItems()
{
    if (QAction* paste = action(cmdPaste))
        paste->setEnabled(clipText_isClip(QGuiApplication::clipboard()->text().toStdString()));
}

bool MainWindow::runClipboardCommand(int command)
{
    switch (command) {
    case cmdCopy: copySelection(); return true;
    case cmdCut:
        // Nothing is cleared unless the copy succeeded, so a failed Cut leaves the map as it was.
        // True still goes back, as it means the command was handled here.
        if (copySelection())
            clearSelection("Cut");
        return true;
    case cmdClear: clearSelection("Clear"); return true;
    case cmdPaste: pasteClip(); return true;
    default: return false;
    }
}

bool MainWindow::copySelection()
{
    const Selection s = effectiveSelection();
    const Clip clip = clip_copy(doc_.map(), s, mapView_shown(toggles_));
    if (!clip.content) {
        statusBar()->showMessage(QStringLiteral("Nothing to copy"));
        return false;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(clipText_write(clip)));
    updateClipboardItems();
    const ClipCounts counts = selection_counts(doc_.map(), s, mapView_shown(toggles_));
    statusBar()->showMessage(QStringLiteral("Copied ") +
                             QString::fromStdString(clipCounts_describe(counts, s.cells.has_value())));
    return true;
}

void MainWindow::clearSelection(const char* text)
{
    const Selection s = effectiveSelection();
    if (!edit::clearSelection(editor_, s, mapView_shown(toggles_), text)) {
        statusBar()->showMessage(QStringLiteral("Nothing to delete"));
        return;
    }
    // A selected object is gone now, so the view must not go on naming it. Selected cells stay
    // selected, and the label is counted anew below because their contents changed.
    if (s.object)
        view_->setSelection(Selection{});
    showSelection();
}

void MainWindow::pasteClip()
{
    const std::optional<Clip> clip = clipText_read(types_, QGuiApplication::clipboard()->text().toStdString());
    if (!clip) {
        statusBar()->showMessage(QStringLiteral("The clipboard holds nothing to paste"));
        return;
    }
    const Coordinate at = view_->curTile();
    const edit::PasteResult r = edit::paste(editor_, *clip, at);
    // The placed count includes overlay cells: 5 placed with 2 of them overlay reads "Pasted 3
    // objects and 2 overlay cells".
    QString text = QStringLiteral("Pasted ") + objectsText(r.placed - r.overlayCells);
    if (r.overlayCells > 0)
        text += QStringLiteral(" and %1 overlay cell%2").arg(r.overlayCells).arg(r.overlayCells == 1 ? "" : "s");
    if (r.leftOut > 0)
        text += QStringLiteral("; %1 left out (table full or outside the map)").arg(r.leftOut);
    statusBar()->showMessage(text);
    // The pasted area becomes the selection. Both corners are inclusive, hence the - 1: a clip 3
    // wide pasted at u = 10 covers 10 to 12. When nothing was placed, the old selection stays.
    if (r.placed > 0)
        view_->setSelection(Selection{
            CellRect{at, Coordinate{at.u + clip->width - 1, at.v + clip->height - 1}}, std::nullopt});
}

} // namespace quib
