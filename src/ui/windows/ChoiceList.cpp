#include "ui/windows/ChoiceList.h"

#include <QListView>
#include <QStringList>

#include <algorithm>

namespace quib {

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent)
{
    // Every entry is one line: the popup lays out thousands at once.
    auto* list = new QListView(this);
    list->setUniformItemSizes(true);
    setView(list);
    setMaxVisibleItems(15);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (!filling_ && row >= 0 && static_cast<std::size_t>(row) < choices_.size())
            Q_EMIT valueChosen(choices_[static_cast<std::size_t>(row)].value);
    });
}

void ChoiceList::setChoices(std::vector<Choice> choices)
{
    if (choices == choices_)
        return;
    choices_ = std::move(choices);
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(choices_.size()));
    for (const Choice& c : choices_)
        labels.push_back(QString::fromStdString(c.label));
    filling_ = true;
    clear();
    addItems(labels);
    setCurrentIndex(-1);
    filling_ = false;
}

int ChoiceList::rowOf(std::int64_t value) const
{
    const auto it = std::find_if(choices_.begin(), choices_.end(), [value](const Choice& c) { return c.value == value; });
    return it == choices_.end() ? -1 : static_cast<int>(it - choices_.begin());
}

bool ChoiceList::setValue(std::int64_t value, const QString& missing)
{
    const int row = rowOf(value);
    filling_ = true;
    setPlaceholderText(missing);
    setCurrentIndex(row);
    filling_ = false;
    return row >= 0;
}

void ChoiceList::clearValue(const QString& missing)
{
    filling_ = true;
    setPlaceholderText(missing);
    setCurrentIndex(-1);
    filling_ = false;
}

std::optional<std::int64_t> ChoiceList::value() const
{
    const int row = currentIndex();
    if (row < 0 || static_cast<std::size_t>(row) >= choices_.size())
        return std::nullopt;
    return choices_[static_cast<std::size_t>(row)].value;
}

} // namespace quib
