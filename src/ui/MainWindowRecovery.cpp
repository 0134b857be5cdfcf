// The main window's autosave and recovery: the autosave of the document,
// the question at start for work a run that ended abnormally left behind,
// and opening that work as an unsaved document under its original name.
#include "ui/MainWindow.h"

#include "mapfile/MPR.h"
#include "mapfile/Recovery.h"
#include "platform/QtShell.h"
#include "ui/Autosave.h"

#include <QDateTime>
#include <QStatusBar>

namespace quib {

void MainWindow::setUpAutosave()
{
    autosave_ = std::make_unique<Autosave>(doc_, recovery_folderFromEnvironment());
    connect(autosave_.get(), &Autosave::failed, this, [this](const QString& message) { statusBar()->showMessage(message); });
}

bool MainWindow::offerRecovery()
{
    for (const RecoveryEntry& e : autosave_->leftBehind()) {
        const QString time = QDateTime::fromSecsSinceEpoch(e.time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        switch (shell_.askRecover(e.name, time.toStdString())) {
        case RecoverAnswer::Recover:
            if (recover(e))
                return true;
            break;
        case RecoverAnswer::Discard:
            autosave_->dropLeftBehind(e);
            break;
        case RecoverAnswer::Later:
            break;
        }
    }
    return false;
}

bool MainWindow::recover(const RecoveryEntry& entry)
{
    const FileResult result = editor_.load(entry.file.string());
    if (!result.ok()) {
        report(result);
        return false;
    }
    // The original file's name and place: File / Save writes there.
    if (entry.originalPath.empty())
        editor_.clearFile();
    else
        editor_.setFile(entry.originalPath);
    editor_.markUnsaved();
    autosave_->adopt(entry);
    showName();
    return true;
}

} // namespace quib
