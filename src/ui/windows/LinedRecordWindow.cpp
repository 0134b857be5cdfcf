/*
 * Edits records made up of lines: one list picks the record, a second picks a line of it, and four
 * buttons add and delete records and lines through the functions held in ops_. displayed_ and
 * lineDisplayed_ hold what is shown. The handlers change them only inside afterStore, so what was
 * typed is stored under the old numbers before the window moves on and refreshes. Rows are handed
 * out from row_, so the order of the addField and addButtons calls is the order on screen.
 */
#include "ui/windows/ScriptingWindows.h"

#include "document/Document.h"

#include <QGridLayout>
#include <QPushButton>

namespace quib {

LinedRecordWindow::LinedRecordWindow(Document& doc, QWidget* owner, const char* title, QSize outerSize, DocPart part,
                                     Texts texts, Ops ops)
    : ScriptingWindow(doc, owner, title, outerSize, {part}), texts_(std::move(texts)), ops_(ops),
      grid_(new QGridLayout(this)), selector_(new ChoiceList), lines_(new ChoiceList)
{
    selector_->setObjectName(QStringLiteral("selector"));
    lines_->setObjectName(QStringLiteral("lines"));
    addLabelled(grid_, 0, 0, texts_.record, selector_);
    addLabelled(grid_, 2, 0, texts_.lines, lines_);
    // A label and its control take two rows: the selector has rows 0 and 1, the lines list 2 and
    // 3, so the next free row is 4.
    row_ = 4;
    recordControls_.push_back(lines_);
    connect(selector_, &ChoiceList::chosenByUser, this, [this](int value) {
        // The line goes back to 0 because a line number of the old record means nothing in the new
        // one.
        afterStore([this, value] {
            displayed_ = value;
            lineDisplayed_ = 0;
        });
    });
    connect(lines_, &ChoiceList::chosenByUser, this,
            [this](int value) { afterStore([this, value] { lineDisplayed_ = value; }); });
}

void LinedRecordWindow::addField(const char* label, QWidget* control, bool ofLine)
{
    addLabelled(grid_, row_, 0, label, control);
    row_ += 2;
    (ofLine ? lineControls_ : recordControls_).push_back(control);
}

void LinedRecordWindow::addButtons()
{
    QPushButton* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new QPushButton(QString::fromLatin1(texts_.buttons[i]));
        grid_->addWidget(buttons[i], row_++, 0);
    }
    grid_->setRowStretch(row_, 1);
    // Button 0, which adds a record, is in neither list, so it stays enabled when no record is in
    // use and an empty table can get its first one.
    recordControls_.insert(recordControls_.end(), {buttons[1], buttons[2]});
    lineControls_.push_back(buttons[3]);
    connect(buttons[0], &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (const std::optional<int> made = ops_.create(doc())) {
                displayed_ = *made;
                lineDisplayed_ = 0;
            } else {
                Q_EMIT status(texts_.tableFull);
            }
        });
    });
    connect(buttons[1], &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (ops_.remove(doc(), displayed_))
                displayed_ = lineDisplayed_ = 0;
        });
    });
    connect(buttons[2], &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (const std::optional<int> made = ops_.addLine(doc(), displayed_))
                lineDisplayed_ = *made;
            else
                Q_EMIT status(texts_.recordFull);
        });
    });
    connect(buttons[3], &QPushButton::clicked, this, [this] {
        afterStore([this] {
            if (ops_.removeLine(doc(), displayed_, lineDisplayed_))
                lineDisplayed_ = 0;
        });
    });
}

void LinedRecordWindow::refresh()
{
    const Map& map = doc().map();
    const Choices records = ops_.records(map);
    const Choices lines = ops_.lines(map, displayed_);
    // A number that is not among the choices, such as 0 in an empty table, counts as not in use
    // and disables the controls that need it.
    const bool inUse = choices_position(records, displayed_) >= 0;
    const bool lineInUse = choices_position(lines, lineDisplayed_) >= 0;
    selector_->setChoices(records);
    selector_->showValue(displayed_);
    lines_->setChoices(lines);
    lines_->showValue(lineDisplayed_);
    refreshFields(lineInUse);
    for (QWidget* w : recordControls_)
        w->setEnabled(inUse);
    for (QWidget* w : lineControls_)
        w->setEnabled(lineInUse);
}

} // namespace quib
