#include "ui/windows/ChoiceList.h"

#include <QAbstractListModel>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <algorithm>

namespace quib {

// The entries as an item model: the label as text, the value as user data
// (so that findData and currentData answer values).
class ChoiceList::Model : public QAbstractListModel {
public:
    explicit Model(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(choices_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return labels_[static_cast<qsizetype>(row)];
        case Qt::UserRole: return QVariant::fromValue<qlonglong>(choices_[row].value);
        default: return {};
        }
    }

    // False when the entries are those held: nothing changes then.
    bool assign(std::vector<Choice> choices)
    {
        if (choices == choices_)
            return false;
        beginResetModel();
        choices_ = std::move(choices);
        labels_.clear();
        labels_.reserve(static_cast<qsizetype>(choices_.size()));
        for (const Choice& c : choices_)
            labels_.push_back(QString::fromStdString(c.label));
        endResetModel();
        return true;
    }
    const std::vector<Choice>& choices() const { return choices_; }

private:
    std::vector<Choice> choices_;
    QStringList labels_;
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
        if (filling_ || row < 0 || row >= model_->rowCount())
            return;
        if (isEditable())
            lineEdit()->setPlaceholderText(QString());
        Q_EMIT valueChosen(model_->choices()[static_cast<std::size_t>(row)].value);
    });
}

ChoiceList::~ChoiceList() = default;

void ChoiceList::setChoices(std::vector<Choice> choices)
{
    filling_ = true;
    if (model_->assign(std::move(choices)))
        setCurrentIndex(-1);
    filling_ = false;
}

const std::vector<Choice>& ChoiceList::choices() const { return model_->choices(); }

int ChoiceList::rowOf(std::int64_t value) const
{
    const auto& c = model_->choices();
    const auto it = std::find_if(c.begin(), c.end(), [&](const Choice& e) { return e.value == value; });
    return it == c.end() ? -1 : static_cast<int>(it - c.begin());
}

bool ChoiceList::setValue(std::int64_t value, const QString& missing)
{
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
    if (row < 0 || row >= model_->rowCount())
        return std::nullopt;
    return model_->choices()[static_cast<std::size_t>(row)].value;
}

void ChoiceList::showMissing(const QString& missing)
{
    missing_ = missing;
    setPlaceholderText(missing);
    if (isEditable()) {
        lineEdit()->setPlaceholderText(missing);
        if (currentIndex() < 0)
            lineEdit()->clear();
    }
}

void ChoiceList::setSearchable(bool searchable)
{
    if (searchable == isEditable())
        return;
    const int row = currentIndex();
    filling_ = true;
    setEditable(searchable);
    if (searchable) {
        setInsertPolicy(QComboBox::NoInsert);
        auto* finder = new QCompleter(model_, this);
        finder->setCaseSensitivity(Qt::CaseInsensitive);
        finder->setFilterMode(Qt::MatchContains);
        finder->setCompletionMode(QCompleter::PopupCompletion);
        finder->setMaxVisibleItems(16);
        if (auto* popup = qobject_cast<QListView*>(finder->popup()))
            popup->setUniformItemSizes(true);
        setCompleter(finder);
        connect(lineEdit(), &QLineEdit::editingFinished, this, &ChoiceList::restoreText);
    }
    setCurrentIndex(row);
    filling_ = false;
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
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
}

} // namespace quib
