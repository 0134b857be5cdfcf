#pragma once
// The shell of the editor: message boxes and the file dialogs,
// all through Qt.
#include "core/Shell.h"

#include <QImage>
#include <QString>
#include <functional>

class QWidget;

namespace quib {

// The answers to "Recover unsaved changes to NAME from TIME?".
enum class RecoverAnswer { Recover, Discard, Later };

class QtShell : public Shell {
public:
    [[noreturn]] void crash(std::string_view text) override;
    void error(std::string_view text) override;
    std::optional<std::string> askOpenPath(const FileQuestion& q) override;
    std::optional<std::string> askSavePath(const FileQuestion& q) override;
    // A box with Save, Discard and Cancel; closing it cancels.
    SaveAnswer askSaveChanges(std::string_view name) override;
    // A box with Recover, Discard and Later; closing it is Later.
    virtual RecoverAnswer askRecover(std::string_view name, std::string_view time);

    // The window that owns the boxes and dialogs (null before the main
    // window exists: boxes then have no owner).
    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    QWidget* mainWindow() const { return mainWindow_; }

    // The dialog filters and default extension of the file dialogs.
    static QString fileFilters();
    static constexpr const char* kDefaultSuffix = "mpr";
    // The extension Save As adds to a name typed without one: the
    // document's own (".map" stays ".map"), "mpr" for a new document.
    static QString saveSuffix(const FileQuestion& q);

protected:
    // Shows a message box with a warning icon and an OK button; tests
    // override it to record the box instead.
    virtual void showBox(const QString& caption, const QString& text);
    // Ends the program at once with `status`; tests override it.
    [[noreturn]] virtual void exitProgram(int status);

private:
    QWidget* mainWindow_ = nullptr;
    QString selectedFilter_;
};

} // namespace quib
