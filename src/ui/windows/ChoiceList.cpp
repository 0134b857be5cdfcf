/*
 * A combo box whose entries pair a label with a 64-bit value, built for long lists. The entries
 * live in a shared, unchanging vector plus at most one extra entry, and the inner model presents
 * both as one list. Code sets the content through setChoices and setValue with filling_ raised, so
 * valueChosen is emitted for changes of row made outside those calls. When searchable, the box
 * gains a text field with a completer, and typed text that picks nothing is replaced by the chosen
 * label.
 */
#include "ui/windows/ChoiceList.h"

#include <QAbstractListModel>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <algorithm>

namespace quib {

// The entries as an item model: the label as text, the value as user data
// (so that findData and currentData answer values). Labels are converted
// when asked for, so that a list of 5,000 costs only the rows shown.
class ChoiceList::Model : public QAbstractListModel {
public:
    explicit Model(QObject* parent)
        : QAbstractListModel(parent), base_(std::make_shared<const std::vector<Choice>>())
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : size();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= size())
            return {};
        const Choice& c = at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return QString::fromStdString(c.label);
        case Qt::UserRole: return QVariant::fromValue<qlonglong>(c.value);
        default: return {};
        }
    }

    // The extra entry is the row after the shared ones: with 3 shared entries and an extra, size
    // is 4 and row 3 is the extra.
    int size() const { return static_cast<int>(base_->size()) + (extra_ ? 1 : 0); }
    const Choice& at(int row) const
    {
        const auto r = static_cast<std::size_t>(row);
        // The row must be below size(); a row past the shared entries reads extra_, which must
        // then be set.
        return r < base_->size() ? (*base_)[r] : *extra_;
    }
    int rowOf(std::int64_t value) const
    {
        const auto& c = *base_;
        // With duplicate values the first row wins, and a shared entry wins over the extra one.
        const auto it = std::find_if(c.begin(), c.end(), [&](const Choice& e) { return e.value == value; });
        if (it != c.end())
            return static_cast<int>(it - c.begin());
        return extra_ && extra_->value == value ? static_cast<int>(c.size()) : -1;
    }

    // False when the entries are those held: nothing changes then. Only
    // the extra entry changed: that one row comes or goes.
    bool assign(SharedChoices base, std::optional<Choice> extra)
    {
        // A null list counts as empty, so base_ is never null and the other methods need no check.
        if (!base)
            base = std::make_shared<const std::vector<Choice>>();
        // The pointers are compared first, so handing in the same shared list again costs no walk
        // through its entries.
        const bool sameBase = base == base_ || *base == *base_;
        if (sameBase && extra == extra_)
            return false;
        if (!sameBase) {
            beginResetModel();
            base_ = std::move(base);
            extra_ = std::move(extra);
            endResetModel();
            return true;
        }
        const int row = static_cast<int>(base_->size());
        // A changed extra is removed and then inserted at the same row, so the views hear of both
        // steps. Each change to extra_ has to lie between its begin and end call, or they would
        // hold a wrong row count.
        if (extra_) {
            beginRemoveRows({}, row, row);
            extra_.reset();
            endRemoveRows();
        }
        if (extra) {
            beginInsertRows({}, row, row);
            extra_ = std::move(extra);
            endInsertRows();
        }
        return true;
    }

private:
    SharedChoices base_;
    std::optional<Choice> extra_;
};

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent), model_(new Model(this))
{
    setModel(model_);
    setMaxVisibleItems(16);
    // The width does not follow the entries: measuring 5,000 of them would
    // cost more than filling them.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        // Ends early while code is filling the box, and for row -1, which means that nothing is
        // chosen.
        if (filling_ || row < 0 || row >= model_->rowCount())
            return;
        if (isEditable())
            lineEdit()->setPlaceholderText(QString());
        Q_EMIT valueChosen(model_->at(row).value);
    });
}

ChoiceList::~ChoiceList() = default;

void ChoiceList::setChoices(std::vector<Choice> choices)
{
    setChoices(std::make_shared<const std::vector<Choice>>(std::move(choices)));
}

void ChoiceList::setChoices(SharedChoices choices, std::optional<Choice> extra)
{
    filling_ = true;
    // A change in the entries drops the choice, because the old row may now stand for another
    // value; the caller has to call setValue again. Unchanged entries leave the choice alone.
    if (model_->assign(std::move(choices), std::move(extra)))
        setCurrentIndex(-1);
    filling_ = false;
}

int ChoiceList::size() const { return model_->size(); }
const Choice& ChoiceList::choiceAt(int row) const { return model_->at(row); }

int ChoiceList::rowOf(std::int64_t value) const { return model_->rowOf(value); }

bool ChoiceList::setValue(std::int64_t value, const QString& missing)
{
    // A value that is not in the list gives row -1: nothing is chosen, `missing` appears as the
    // placeholder, and the result is false.
    const int row = rowOf(value);
    filling_ = true;
    setCurrentIndex(row);
    filling_ = false;
    showMissing(row < 0 ? missing : QString());
    if (row >= 0 && isEditable())
        lineEdit()->setText(itemText(row));
    return row >= 0;
}

void ChoiceList::clearValue(const QString& missing)
{
    filling_ = true;
    setCurrentIndex(-1);
    filling_ = false;
    showMissing(missing);
}

std::optional<std::int64_t> ChoiceList::value() const
{
    const int row = currentIndex();
    if (row < 0 || row >= model_->size())
        return std::nullopt;
    return model_->at(row).value;
}

void ChoiceList::showMissing(const QString& missing)
{
    missing_ = missing;
    setPlaceholderText(missing);
    if (isEditable()) {
        lineEdit()->setPlaceholderText(missing);
        // Without a chosen entry the text field must be empty, or the placeholder would stay
        // hidden behind old text.
        if (currentIndex() < 0)
            lineEdit()->clear();
    }
}

void ChoiceList::setSearchable(bool searchable)
{
    if (searchable == isEditable())
        return;
    // Switching the mode can disturb the chosen row, so it is noted here and set again below, with
    // filling_ raised to keep that silent.
    const int row = currentIndex();
    filling_ = true;
    setEditable(searchable);
    if (searchable) {
        setInsertPolicy(QComboBox::NoInsert);
        auto* finder = new QCompleter(model_, this);
        finder->setCaseSensitivity(Qt::CaseInsensitive);
        // The typed text may stand anywhere in a label, in either case: "tank" finds "Light Tank".
        finder->setFilterMode(Qt::MatchContains);
        finder->setCompletionMode(QCompleter::PopupCompletion);
        finder->setMaxVisibleItems(16);
        if (auto* popup = qobject_cast<QListView*>(finder->popup()))
            popup->setUniformItemSizes(true);
        setCompleter(finder);
        // The text field exists only after setEditable(true), and switching back deletes it, so
        // each new field is connected once.
        connect(lineEdit(), &QLineEdit::editingFinished, this, &ChoiceList::restoreText);
    }
    setCurrentIndex(row);
    filling_ = false;
    // A new text field starts without a placeholder, so the remembered one is put in again.
    showMissing(missing_);
    if (searchable && row >= 0)
        lineEdit()->setText(itemText(row));
}

// A typed text that chose nothing gives way to the entry chosen.
void ChoiceList::restoreText()
{
    if (!isEditable())
        return;
    const int row = currentIndex();
    const QString shown = row >= 0 ? itemText(row) : QString();
    // Writing the text does not emit editingFinished, so this does not call itself again.
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
}

} // namespace quib
