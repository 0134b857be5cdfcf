/*
 * Puts the editor's questions and messages into modal Qt boxes and dialogs, each blocking until
 * the user answers. Text and paths are converted between the local 8-bit encoding and QString on
 * the way in and out. The main window, when set, is the parent of them all, and the open and save
 * dialogs share the filter chosen last.
 */
#include "platform/QtShell.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <cstdlib>

namespace quib {

namespace {
// The size is passed along because a string_view need not end in a NUL.
QString qs(std::string_view s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }
std::string local8(const QString& s) { return s.toLocal8Bit().toStdString(); }
} // namespace

void QtShell::showBox(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, mainWindow_);
    // Keeps the message from being hidden behind other windows while it blocks the program.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.raise();
    box.activateWindow();
    box.exec();
}

void QtShell::exitProgram(int status)
{
    // Runs the exit handlers and the destructors of static objects, but not those of locals still
    // on the stack.
    std::exit(status);
}

void QtShell::crash(std::string_view text)
{
    showBox(QStringLiteral("Quib fatal error"), qs(text));
    exitProgram(1);
    std::abort(); // exitProgram never returns
}

void QtShell::error(std::string_view text) { showBox(QStringLiteral("Quib error"), qs(text)); }

QString QtShell::fileFilters()
{
    // The first filter, the one a dialog starts on, shows both kinds of
    // scenario file; "*" also shows files without an extension.
    return QStringLiteral("Scenario files (*.mpr *.map);;Multiplayer map file (*.mpr);;"
                          "Singleplayer map file(*.map);;All files (*)");
}

QString QtShell::saveSuffix(const FileQuestion& q)
{
    // The path wins over the name. "a.b.map" gives "map", since only the part after the last dot
    // counts; "Untitled" has none and gives "mpr".
    const QString name = qs(q.currentPath.empty() ? q.currentName : q.currentPath);
    const QString suffix = QFileInfo(name).suffix();
    return suffix.isEmpty() ? QString::fromLatin1(kDefaultSuffix) : suffix;
}

std::optional<std::string> QtShell::askOpenPath(const FileQuestion& q)
{
    // selectedFilter_ goes both ways: it names the filter to start on and receives the one the
    // user picked.
    const QString path = QFileDialog::getOpenFileName(mainWindow_, QString(), qs(q.currentPath), fileFilters(),
                                                      &selectedFilter_);
    if (path.isEmpty())
        return std::nullopt;
    return local8(path);
}

std::optional<std::string> QtShell::askSavePath(const FileQuestion& q)
{
    QFileDialog dialog(mainWindow_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog object wants a list, so the ";;" string is cut into its four filters.
    dialog.setNameFilters(fileFilters().split(QStringLiteral(";;")));
    if (!selectedFilter_.isEmpty())
        dialog.selectNameFilter(selectedFilter_);
    dialog.setDefaultSuffix(saveSuffix(q));
    // Selects the folder as well as the name; a document without a path gets no file name
    // proposed.
    if (!q.currentPath.empty())
        dialog.selectFile(qs(q.currentPath));
    // Qt asks before overwriting an existing file unless told not to.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Reached only after acceptance, so a cancelled save keeps the earlier filter.
    selectedFilter_ = dialog.selectedNameFilter();
    return local8(dialog.selectedFiles().front());
}

SaveAnswer QtShell::askSaveChanges(std::string_view name)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quib"),
                    QStringLiteral("Save changes to %1?").arg(qs(name)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, mainWindow_);
    box.setDefaultButton(QMessageBox::Save);
    // Escape and closing the window count as this button, so they end in the default case below.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
}

RecoverAnswer QtShell::askRecover(std::string_view name, std::string_view time)
{
    // Both values go into one arg() call: with two chained calls, a name containing "%2" would
    // have the time put into it.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quib"),
                    QStringLiteral("Recover unsaved changes to %1 from %2?").arg(qs(name), qs(time)),
                    QMessageBox::NoButton, mainWindow_);
    QPushButton* recover = box.addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    // Makes Escape or closing the box report `later` as the clicked button.
    box.setEscapeButton(later);
    box.exec();
    // These buttons are not standard ones, so the value exec() returns does not identify them; the
    // clicked pointer does.
    if (box.clickedButton() == recover)
        return RecoverAnswer::Recover;
    if (box.clickedButton() == discard)
        return RecoverAnswer::Discard;
    return RecoverAnswer::Later;
}

} // namespace quib
