/*
 * Moves values between the document and the controls of a tool window. Notices arrive in
 * changed(), which reloads, hides or ignores; closing or switching records goes through
 * storeAsStep(), which runs the subclass's store() inside one edit. storing_ ties the two
 * together: while it is set, the window's own edits do not reload controls that are still being
 * read. RecordWindow adds a slot, FieldTableWindow works on slot 0, and SelectorWindow lets the
 * user pick a record and a line. A store must run before the slot or line changes, because it
 * writes to the current one.
 */
#include "ui/windows/SettingsWindow.h"

#include "document/Document.h"
#include "document/edit/FieldEdit.h"

#include "ui/windows/ChoiceList.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

SettingsWindow::SettingsWindow(WindowServices& services, const QString& title, QSize minimum, QWidget* owner)
    : QWidget(owner, Qt::Tool), services_(services),
      subscription_(services.doc(), [this](const Change& change) { changed(change); }), minimum_(minimum)
{
    setWindowTitle(title);
    // Closing just hides the window, so the same object and its subscription serve the next
    // open().
    setAttribute(Qt::WA_DeleteOnClose, false);
    hide();
}

SettingsWindow::~SettingsWindow() = default;

// Loading comes before fitting because the filled controls decide how much room the layout asks
// for. openChanged(true) is sent even when the window was open already, so a listener must accept
// repeats.
void SettingsWindow::open()
{
    load();
    fit();
    show();
    raise();
    activateWindow();
    Q_EMIT openChanged(true);
}

void settingsWindow_fit(QWidget* window, QSize minimum)
{
    QSize need = minimum, wanted = minimum;
    if (QLayout* layout = window->layout()) {
        // Activating the layout makes it recompute now, so the sizes read next include rows just
        // shown or hidden. With a minimum of 288x376, a layout minimum of 300x200 and a hint of
        // 320x260, need becomes 300x376 and wanted 320x376.
        layout->activate();
        need = need.expandedTo(layout->totalMinimumSize());
        wanted = need.expandedTo(layout->totalSizeHint());
    }
    window->setMinimumSize(need);
    window->resize(wanted);
}

void SettingsWindow::fit() { settingsWindow_fit(this, minimum_); }

void SettingsWindow::storeAsStep()
{
    QStringList problems;
    // The edits below send notices back to this window. Without the flag, the first one would
    // reload the controls and overwrite typed values not yet stored.
    storing_ = true;
    edit::storeWindow(services_.editor, windowTitle().toStdString(), [&] { store(problems); });
    storing_ = false;
    // Problems are reported after the step is finished, joined into one message; the status
    // callback may be empty and is then skipped.
    if (!problems.isEmpty() && services_.status)
        services_.status(problems.join(QStringLiteral("; ")));
}

void SettingsWindow::closeAndStore()
{
    if (!isVisible())
        return;
    // A record that is gone is not written to, but the window still hides.
    if (recordExists())
        storeAsStep();
    dismiss();
}

// The visibility test makes a second call harmless: openChanged(false) goes out once for each time
// the window was shown.
void SettingsWindow::dismiss()
{
    if (!isVisible())
        return;
    hide();
    Q_EMIT openChanged(false);
}

// A control that reports a problem does not stop the ones after it; each gets its turn and the
// messages collect in order.
void SettingsWindow::storeControls(const std::vector<FieldControl*>& controls, int slot, QStringList& problems)
{
    for (const FieldControl* c : controls)
        if (const auto problem = c->store(services_.editor, slot))
            problems << *problem;
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    closeAndStore();
    event->accept();
}

void SettingsWindow::changed(const Change& change)
{
    // This comes before the early return so that a hidden or storing window can still mark its
    // cached lists as stale.
    noticed(change);
    if (!isVisible() || storing_)
        return;
    // After a change of everything the slot may name a different record, so nothing is stored or
    // reloaded.
    if (change.part == DocPart::All) {
        dismiss();
        return;
    }
    if (!concerns(change))
        return;
    if (!recordExists() && closesWhenGone())
        dismiss();
    else
        load();
}

void SettingsWindow::quietly(const std::function<void()>& edits)
{
    // The earlier value is put back rather than false, so a call made while the flag is already
    // set does not switch notices on again too soon.
    const bool was = storing_;
    storing_ = true;
    edits();
    storing_ = was;
}

// ---- One record of many ------------------------------------------------------

RecordWindow::RecordWindow(WindowServices& services, RecordKind kind, const QString& title, QSize minimum,
                           QWidget* owner)
    : SettingsWindow(services, title, minimum, owner), kind_(kind)
{
}

void RecordWindow::openFor(int slot)
{
    // The store has to precede the new slot, or the old record's typed values would be written
    // into the new record. A hidden window has nothing pending and skips it.
    if (isVisible() && recordExists())
        storeAsStep();
    slot_ = slot;
    open();
}

void RecordWindow::showSlot(int slot)
{
    // Visibility is read once, up front. A hidden window just remembers the slot, and the next
    // open() loads it.
    const bool open = isVisible();
    if (open && recordExists())
        storeAsStep();
    slot_ = slot;
    if (open)
        load();
}

bool RecordWindow::concerns(const Change& change) const
{
    return subscription_concerns(change, recordKind_part(kind_), slot_);
}

bool RecordWindow::recordExists() const { return fields_exists(services_.doc().map(), kind_, slot_); }

// ---- Layout --------------------------------------------------------------------

void FieldGrid::add(const FieldControl& control) { add(control.label(), control.widget()); }

void FieldGrid::endRow()
{
    // With two columns, a next_ of 1 moves to 2, while a next_ of 2 already starts a row and
    // stays.
    if (next_ % columns_ != 0)
        next_ += columns_ - next_ % columns_;
}

void FieldGrid::add(QWidget* label, QWidget* control)
{
    // With two columns, item 3 lands in row 1, column 1. In the Beside layout its label then takes
    // grid column 2 and its control column 3; without a label the control covers both.
    const int row = next_ / columns_;
    const int column = next_ % columns_;
    ++next_;
    if (labels_ == Labels::Beside) {
        if (!label) {
            grid_->addWidget(control, row, 2 * column, 1, 2);
            return;
        }
        grid_->addWidget(label, row, 2 * column);
        grid_->addWidget(control, row, 2 * column + 1);
        return;
    }
    if (!label) {
        grid_->addWidget(control, row, column);
        return;
    }
    auto* pair = new QVBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(label);
    pair->addWidget(control);
    grid_->addLayout(pair, row, column);
}

// ---- Tables of fields ------------------------------------------------------------

FieldTableWindow::FieldTableWindow(WindowServices& services, const QString& title, QSize minimum, int columns,
                                   const std::vector<std::vector<FieldRow>>& groups, QWidget* owner)
    : SettingsWindow(services, title, minimum, owner)
{
    auto* outer = new QVBoxLayout(this);
    for (const auto& group : groups) {
        // Each group has its own grid, so column widths in one group do not push those in another.
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        for (int c = 0; c < columns; ++c)
            grid->setColumnStretch(c, 1);
        FieldGrid cells(grid, columns);
        for (const FieldRow& row : group) {
            controls_.push_back(std::make_unique<FieldControl>(row.kind, row.field, this, row.control));
            cells.add(*controls_.back());
        }
        outer->addLayout(grid);
    }
    outer->addStretch(1);
}

// The pointer stays owned by the window and is valid as long as the window lives.
FieldControl* FieldTableWindow::control(RecordKind kind, int field) const
{
    for (const auto& c : controls_)
        if (c->kind() == kind && c->field() == field)
            return c.get();
    return nullptr;
}

void FieldTableWindow::load()
{
    for (const auto& c : controls_)
        c->load(services_.doc(), services_.types, 0);
}

void FieldTableWindow::store(QStringList& problems)
{
    std::vector<FieldControl*> all;
    for (const auto& c : controls_)
        all.push_back(c.get());
    storeControls(all, 0, problems);
}

// Slots are not compared: a notice for the part behind one of the controls is enough to reload the
// whole table.
bool FieldTableWindow::concerns(const Change& change) const
{
    for (const auto& c : controls_)
        if (change.part == recordKind_part(c->kind()))
            return true;
    return false;
}

// ---- Records picked in the window ----------------------------------------------

namespace {

QLabel* labelOf(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

std::vector<Choice> choicesOf(std::vector<RecordName> names)
{
    std::vector<Choice> out;
    out.reserve(names.size());
    for (RecordName& n : names)
        out.push_back({n.slot, std::move(n.name)});
    return out;
}

} // namespace

SelectorWindow::SelectorWindow(WindowServices& services, RecordKind kind, const QString& title, QSize minimum,
                               const QString& selectorLabel, int columns, FieldGrid::Labels labels, QWidget* owner)
    : RecordWindow(services, kind, title, minimum, owner), grid_(new QGridLayout(this)),
      cells_(grid_, columns, labels), selector_(new ChoiceList(this)), parts_{recordKind_part(kind)}
{
    grid_->setHorizontalSpacing(16);
    grid_->setVerticalSpacing(4);
    // Beside doubles the grid columns, so two field columns give four. Just the odd ones, 1 and 3,
    // stretch: the controls take the spare width and the labels keep theirs.
    const int gridColumns = labels == FieldGrid::Labels::Beside ? 2 * columns : columns;
    for (int c = 0; c < gridColumns; ++c)
        if (labels == FieldGrid::Labels::Above || c % 2 == 1)
            grid_->setColumnStretch(c, 1);
    selector_->setObjectName(QStringLiteral("selector"));
    // Up to 5,000 records: typing part of a name finds one.
    selector_->setSearchable(true);
    cells_.add(labelOf(selectorLabel, this), selector_);
    cells_.endRow();
    // RecordWindow starts at slot -1; this window starts at 0, and load() moves on to the first
    // record in use if 0 is free.
    setSlot(0);
    connect(selector_, &ChoiceList::valueChosen, this, [this](std::int64_t slot) {
        // Stores under the old slot first. showRecord() then also sets the line back to 0, since a
        // line number of the old script or team means nothing in the new record.
        storeShown();
        showRecord(static_cast<int>(slot));
        load();
    });
}

SelectorWindow::~SelectorWindow() = default;

// Call this before adding fields of the line kind: addField() sorts by lineKind_, and until it is
// set every field counts as a field of the record.
void SelectorWindow::addLineSelector(RecordKind lineKind, const QString& label)
{
    lineKind_ = lineKind;
    lineSelector_ = new ChoiceList(this);
    lineSelector_->setObjectName(QStringLiteral("lines"));
    cells_.add(labelOf(label, this), lineSelector_);
    connect(lineSelector_, &ChoiceList::valueChosen, this, [this](std::int64_t line) {
        storeShown();
        line_ = static_cast<int>(line);
        load();
    });
}

FieldControl* SelectorWindow::addField(RecordKind kind, int field, ControlKind control)
{
    auto& to = lineKind_ && kind == *lineKind_ ? lineControls_ : recordControls_;
    // The vectors hold pointers to the controls, so the address returned stays valid when later
    // fields make a vector grow.
    to.push_back(std::make_unique<FieldControl>(kind, field, this, control));
    cells_.add(*to.back());
    return to.back().get();
}

QPushButton* SelectorWindow::addButton(const QString& text, Needs needs, std::function<void()> act)
{
    auto* button = new QPushButton(text, this);
    cells_.add(nullptr, button);
    buttons_.emplace_back(button, needs);
    connect(button, &QPushButton::clicked, this, [this, act = std::move(act)] {
        // Typed values are saved first, as their own step, so the action works on the current
        // record and the reload does not lose them. The action runs quietly because it may pass
        // through half-finished states; one load() afterwards shows the result.
        storeShown();
        quietly(act);
        load();
    });
    return button;
}

FieldControl* SelectorWindow::control(RecordKind kind, int field) const
{
    for (const auto* list : {&recordControls_, &lineControls_})
        for (const auto& c : *list)
            if (c->kind() == kind && c->field() == field)
                return c.get();
    return nullptr;
}

void SelectorWindow::showRecord(int slot, int line)
{
    setSlot(slot);
    line_ = line;
}

bool SelectorWindow::lineExists() const
{
    return lineKind_ && fields_exists(services_.doc().map(), *lineKind_, slot(), line_);
}

void SelectorWindow::storeShown()
{
    if (recordExists())
        storeAsStep();
}

// Settles the selection before filling anything: first a record that exists, then a line that
// exists in it, then the controls, and last which buttons can be pressed. Both edits and notices
// end here, so it must cope with a record or line that has just gone.
void SelectorWindow::load()
{
    const Map& map = services_.doc().map();
    std::vector<Choice> records = choicesOf(fields_recordsInUse(map, services_.types, kind()));
    // The record shown went (an undo of its add, a delete): the first one.
    if (!recordExists() && !records.empty())
        showRecord(static_cast<int>(records.front().value));
    selector_->setEnabled(!records.empty());
    selector_->setChoices(std::move(records));
    const bool inUse = recordExists();
    if (inUse)
        selector_->setValue(slot());
    else
        selector_->clearValue();
    if (lineSelector_) {
        std::vector<Choice> lines = choicesOf(fields_subRecordsInUse(map, services_.types, *lineKind_, slot()));
        if (!lineExists())
            line_ = 0;
        lineSelector_->setChoices(std::move(lines));
        if (lineExists())
            lineSelector_->setValue(line_);
        else
            lineSelector_->clearValue();
        // Depends on the record, not on the line, so it stays enabled for a record that has no
        // lines yet.
        lineSelector_->setEnabled(inUse);
    }
    const bool lineInUse = lineExists();
    for (const auto& c : recordControls_) {
        c->load(services_.doc(), services_.types, slot());
        c->widget()->setEnabled(inUse);
    }
    for (const auto& c : lineControls_) {
        // The line is set before loading, so that the control reads the line now selected; the
        // slot alone does not identify it.
        c->setSub(line_);
        c->load(services_.doc(), services_.types, slot());
        c->widget()->setEnabled(lineInUse);
    }
    for (const auto& [button, needs] : buttons_)
        button->setEnabled(needs == Needs::Nothing || (needs == Needs::Record ? inUse : lineInUse));
}

void SelectorWindow::store(QStringList& problems)
{
    std::vector<FieldControl*> controls;
    for (const auto& c : recordControls_)
        controls.push_back(c.get());
    storeControls(controls, slot(), problems);
    // Record fields are stored even when no line exists; the line controls are left out then, so
    // their greyed contents are not written.
    if (!lineExists())
        return;
    controls.clear();
    for (const auto& c : lineControls_)
        controls.push_back(c.get());
    storeControls(controls, slot(), problems);
}

// Unlike RecordWindow, this ignores the slot: the selector lists the names of other records too,
// so a change to one of them must refresh the list.
bool SelectorWindow::concerns(const Change& change) const
{
    return std::find(parts_.begin(), parts_.end(), change.part) != parts_.end();
}

} // namespace quib
