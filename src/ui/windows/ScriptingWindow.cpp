/*
 * Gives the scripting windows a common way to refresh, store and move between records. An observer
 * refreshes the visible window when the document changes in one of its parts, and storing_ mutes
 * it while the window makes changes of its own. Actions go through afterStore, which stores,
 * applies the effect and then refreshes; the helpers at the end let a store pick out only the
 * values the user changed.
 */
#include "ui/windows/ScriptingWindows.h"

#include "document/Document.h"
#include "document/edit/FieldEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace quib {

ScriptingWindow::ScriptingWindow(Document& doc, QWidget* owner, const char* title, QSize outerSize,
                                 std::vector<DocPart> parts)
    : QWidget(owner, Qt::Tool), doc_(doc), parts_(std::move(parts))
{
    setWindowTitle(QString::fromLatin1(title));
    setMinimumSize(outerSize);
    setAttribute(Qt::WA_DeleteOnClose, false);
    observer_ = doc_.addObserver([this](const Change& change) {
        if (storing_ || !isVisible())
            return;
        if (std::find(parts_.begin(), parts_.end(), change.part) != parts_.end())
            refresh();
    });
}

// The observer's function holds this, so it must be removed before the window is gone, and the
// document must outlive the window.
ScriptingWindow::~ScriptingWindow() { doc_.removeObserver(observer_); }

void ScriptingWindow::open()
{
    if (isVisible())
        return;
    refresh();
    show();
    raise();
    activateWindow();
}

void ScriptingWindow::closeUnstored() { hide(); }

void ScriptingWindow::closeEvent(QCloseEvent* event)
{
    // Hidden first, so that the observer passes over the changes made by store.
    hide();
    store();
    event->accept();
}

void ScriptingWindow::storeAs(const std::string& text, const std::function<void()>& stores)
{
    storing_ = true;
    edit::storeWindow(doc_, text, stores);
    storing_ = false;
}

void ScriptingWindow::afterStore(const std::function<void()>& effect)
{
    // store must come before the flag is set: if it goes through storeAs, that clears storing_ at
    // its end and the effect would run unmuted.
    store();
    storing_ = true;
    effect();
    storing_ = false;
    refresh();
}

void ScriptingWindow::addLabelled(QGridLayout* grid, int row, int column, const char* label, QWidget* control)
{
    auto* text = new QLabel(QString::fromLatin1(label));
    text->setTextFormat(Qt::PlainText);
    grid->addWidget(text, row, column);
    grid->addWidget(control, row + 1, column);
}

std::optional<int> ScriptingWindow::changedChoice(const ChoiceList* list, std::optional<int> shown)
{
    const std::optional<int> value = list->chosen();
    // If nothing was shown before, any choice counts as changed.
    return value && value != shown ? value : std::nullopt;
}

std::optional<long long> ScriptingWindow::typedNumber(const QLineEdit* edit)
{
    // setText clears the modified mark, so a field filled by showNumber and left alone gives
    // nothing. Typed text that is no whole number, such as "12a", gives nothing as well.
    if (!edit->isModified())
        return std::nullopt;
    bool ok = false;
    const long long n = edit->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

std::optional<std::string> ScriptingWindow::typedText(const QLineEdit* edit)
{
    if (!edit->isModified())
        return std::nullopt;
    return edit->text().toLocal8Bit().toStdString();
}

void ScriptingWindow::showText(QLineEdit* edit, const std::string& text)
{
    edit->setText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
}

void ScriptingWindow::showNumber(QLineEdit* edit, long long n) { edit->setText(QString::number(n)); }

std::optional<long long> ScriptingWindow::turnedOver(const QCheckBox* box, long long held)
{
    // A held 5 with the box still ticked gives nothing, so the 5 is kept and not turned into 1;
    // unticking gives 0.
    if (box->isChecked() == (held != 0))
        return std::nullopt;
    return box->isChecked() ? 1 : 0;
}

} // namespace quib
