#include "ui/windows/ChoiceList.h"

#include <QListView>
#include <QStringList>

namespace quib {

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent)
{
    // Every entry is one line: the popup lays out thousands at once.
    auto* list = new QListView(this);
    list->setUniformItemSizes(true);
    setView(list);
    setMaxVisibleItems(15);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
    connect(this, &QComboBox::activated, this, [this](int position) {
        if (const Choice* c = choices_at(choices_, position))
            Q_EMIT chosenByUser(static_cast<int>(c->value));
    });
}

void ChoiceList::setChoices(Choices choices)
{
    if (choices == choices_)
        return;
    choices_ = std::move(choices);
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(choices_.size()));
    for (const Choice& c : choices_)
        labels.push_back(QString::fromLocal8Bit(c.label.data(), static_cast<qsizetype>(c.label.size())));
    const QSignalBlocker quiet(this);
    clear();
    addItems(labels);
}

void ChoiceList::showValue(std::optional<int> value)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(value ? choices_position(choices_, *value) : -1);
}

std::optional<int> ChoiceList::chosen() const
{
    const Choice* c = choices_at(choices_, currentIndex());
    return c ? std::optional<int>(static_cast<int>(c->value)) : std::nullopt;
}

} // namespace quib
