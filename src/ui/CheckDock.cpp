/*
 * Lists map findings in a dock as a flat table whose row number doubles as the index into the
 * stored findings. Each refresh replaces the stored list and rebuilds the rows in the same order;
 * activating a row looks its finding up by that number and emits it. Sorting or filtering the rows
 * would break this link.
 */
#include "ui/CheckDock.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace quib {

QString checkDock_problemsText(std::size_t count)
{
    if (count == 0)
        return QStringLiteral("no problems");
    return count == 1 ? QStringLiteral("1 problem") : QStringLiteral("%1 problems").arg(count);
}

CheckDock::CheckDock(QWidget* parent) : QDockWidget(QStringLiteral("Map check"), parent), list_(new QTreeWidget(this))
{
    // QMainWindow's saveState and restoreState identify docks by object name, so changing it loses
    // this dock's saved place.
    setObjectName(QStringLiteral("mapcheck"));
    list_->setColumnCount(3);
    list_->setHeaderLabels({QStringLiteral("Section"), QStringLiteral("Key"), QStringLiteral("Message")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);
    setWidget(list_);
    // The signal passes a reference into findings_, which the next showFindings invalidates.
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const int row = list_->indexOfTopLevelItem(item);
        if (row >= 0 && row < static_cast<int>(findings_.size()))
            Q_EMIT findingChosen(findings_[static_cast<std::size_t>(row)]);
    });
}

void CheckDock::showFindings(std::vector<Finding> findings)
{
    findings_ = std::move(findings);
    // The row in view stays in view when the list is refreshed.
    const int top = list_->indexOfTopLevelItem(list_->itemAt(0, 0));
    // With painting off, the emptied list never shows between clear and refill.
    list_->setUpdatesEnabled(false);
    list_->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(findings_.size()));
    for (const Finding& f : findings_)
        rows << new QTreeWidgetItem(QStringList{QString::fromStdString(f.section), QString::fromStdString(f.key),
                                                QString::fromStdString(f.message)});
    list_->addTopLevelItems(rows);
    // An empty list gave -1, and row 0 needs no scrolling; if row 40 was on top but 12 remain, the
    // view starts at the top.
    if (top > 0 && top < list_->topLevelItemCount())
        list_->scrollToItem(list_->topLevelItem(top), QAbstractItemView::PositionAtTop);
    list_->setUpdatesEnabled(true);
    setWindowTitle(QStringLiteral("Map check: ") + checkDock_problemsText(findings_.size()));
}

} // namespace quib
