#pragma once
// The shell of the editor: message boxes, the file dialogs and BMP loading,
// all through Qt.
#include "core/Shell.h"

#include <QImage>
#include <QString>
#include <functional>

class QWidget;

namespace quib {

// A picture loaded from a BMP file.
class QtBitmap : public Bitmap {
public:
    explicit QtBitmap(QImage image) : image_(std::move(image)) {}
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

// The QImage inside a bitmap handle of this shell, or null.
const QImage* qtBitmap_image(const Bitmap* bitmap);

class QtShell : public Shell {
public:
    [[noreturn]] void crash(std::string_view text) override;
    void error(std::string_view text) override;
    std::optional<std::string> askOpenPath(const FileQuestion& q) override;
    std::optional<std::string> askSavePath(const FileQuestion& q) override;
    BitmapPtr loadBitmap(const std::string& path) override;

    // The window that owns the boxes and dialogs (null before the main
    // window exists: boxes then have no owner).
    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    QWidget* mainWindow() const { return mainWindow_; }

    // The dialog filters and default extension of the file dialogs.
    static QString fileFilters();
    static constexpr const char* kDefaultSuffix = "mpr";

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
