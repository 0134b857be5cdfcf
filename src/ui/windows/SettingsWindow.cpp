#include "ui/windows/SettingsWindow.h"

#include "document/Document.h"
#include "document/edit/FieldEdit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace quib {

SettingsWindow::SettingsWindow(WindowServices& services, const QString& title, QSize minimum, QWidget* owner)
    : QWidget(owner, Qt::Tool), services_(services),
      subscription_(services.doc, [this](const Change& change) { changed(change); }), minimum_(minimum)
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    hide();
}

SettingsWindow::~SettingsWindow() = default;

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
    storing_ = true;
    edit::storeWindow(services_.doc, windowTitle().toStdString(), [&] { store(problems); });
    storing_ = false;
    if (!problems.isEmpty() && services_.status)
        services_.status(problems.join(QStringLiteral("; ")));
}

void SettingsWindow::closeAndStore()
{
    if (!isVisible())
        return;
    if (recordExists())
        storeAsStep();
    dismiss();
}

void SettingsWindow::dismiss()
{
    if (!isVisible())
        return;
    hide();
    Q_EMIT openChanged(false);
}

void SettingsWindow::storeControls(const std::vector<FieldControl*>& controls, int slot, QStringList& problems)
{
    for (const FieldControl* c : controls)
        if (const auto problem = c->store(services_.doc, slot))
            problems << *problem;
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    closeAndStore();
    event->accept();
}

void SettingsWindow::changed(const Change& change)
{
    if (!isVisible() || storing_)
        return;
    if (change.part == DocPart::All) {
        dismiss();
        return;
    }
    if (!concerns(change))
        return;
    if (!recordExists())
        dismiss();
    else
        load();
}

// ---- One record of many ------------------------------------------------------

RecordWindow::RecordWindow(WindowServices& services, RecordKind kind, const QString& title, QSize minimum,
                           QWidget* owner)
    : SettingsWindow(services, title, minimum, owner), kind_(kind)
{
}

void RecordWindow::openFor(int slot)
{
    if (isVisible() && recordExists())
        storeAsStep();
    slot_ = slot;
    open();
}

bool RecordWindow::concerns(const Change& change) const
{
    return subscription_concerns(change, recordKind_part(kind_), slot_);
}

bool RecordWindow::recordExists() const { return fields_exists(services_.doc.map(), kind_, slot_); }

// ---- Layout --------------------------------------------------------------------

void FieldGrid::add(const FieldControl& control) { add(control.label(), control.widget()); }

void FieldGrid::add(QWidget* label, QWidget* control)
{
    const int row = next_ / columns_;
    const int column = next_ % columns_;
    ++next_;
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
        c->load(services_.doc, services_.types, 0);
}

void FieldTableWindow::store(QStringList& problems)
{
    std::vector<FieldControl*> all;
    for (const auto& c : controls_)
        all.push_back(c.get());
    storeControls(all, 0, problems);
}

bool FieldTableWindow::concerns(const Change& change) const
{
    for (const auto& c : controls_)
        if (change.part == recordKind_part(c->kind()))
            return true;
    return false;
}

} // namespace quib
