// The main window's map check: Map settings / Check map (F7) and Windows /
// Map check show the dock of findings; the list follows the document's
// changes (at most twice a second) and every save, after which the status
// bar counts the problems. A finding about a cell puts the cursor there;
// one about a scripting record opens that record's window.
#include "ui/MainWindow.h"

#include "document/check/MapCheck.h"
#include "ui/CheckDock.h"
#include "ui/Commands.h"
#include "ui/MapView.h"

#include <QAction>
#include <QStatusBar>
#include <QTimer>

namespace quib {

namespace {
constexpr int kCheckDelayMs = 500;
} // namespace

void MainWindow::setUpCheck()
{
    checkTimer_ = new QTimer(this);
    checkTimer_->setSingleShot(true);
    checkTimer_->setInterval(kCheckDelayMs);
    connect(checkTimer_, &QTimer::timeout, this, [this] { refreshCheck(); });
    checkObserver_ = doc_.addObserver([this](const Change& change) {
        // Throttled: the first change starts the timer, the ones after it
        // join that refresh.
        if (change.part != DocPart::File && checkDock_ && checkDock_->isVisible() && !checkTimer_->isActive())
            checkTimer_->start();
    });
}

CheckDock* MainWindow::checkDock()
{
    if (!checkDock_) {
        checkDock_ = new CheckDock(this);
        addDockWidget(Qt::BottomDockWidgetArea, checkDock_);
        checkDock_->hide();
        connect(checkDock_, &CheckDock::findingChosen, this, [this](const Finding& f) { goToFinding(f); });
        connect(checkDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
            if (visible)
                refreshCheck();
        });
    }
    return checkDock_;
}

bool MainWindow::runCheckCommand(int command)
{
    if (command != cmdCheckMap && command != cmdCheckDock)
        return false;
    checkDock()->show();
    checkDock_->raise();
    refreshCheck();
    return true;
}

void MainWindow::refreshCheck()
{
    checkTimer_->stop();
    checkDock()->showFindings(mapCheck_findings(doc_.map()));
}

void MainWindow::checkAfterSave()
{
    refreshCheck();
    if (const std::size_t n = checkDock_->findings().size(); n > 0 && !doc_.isModified())
        statusBar()->showMessage(checkDock_problemsText(n));
}

void MainWindow::goToFinding(const Finding& finding)
{
    if (finding.cell) {
        view_->showCell(*finding.cell);
        view_->setFocus();
    }
    if (finding.record)
        openRecordWindow(*finding.record, finding.index);
}

} // namespace quib
