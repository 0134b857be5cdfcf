#pragma once
// A drop-down list over (value, label) choices: it shows a value (or no
// selection when no entry has it) and answers the value chosen, so that a
// window names records by index, never by list position.
#include "document/Choices.h"

#include <QComboBox>

#include <optional>

namespace quib {

class ChoiceList : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceList(QWidget* parent = nullptr);
    // Refills the list; a list whose entries are unchanged is left as it is
    // (thousands of records refill quickly, but not for nothing).
    void setChoices(Choices choices);
    const Choices& choices() const { return choices_; }
    // Selects the entry with the value, or none.
    void showValue(std::optional<int> value);
    // The value of the selected entry; nothing without a selection.
    std::optional<int> chosen() const;

Q_SIGNALS:
    // The user chose an entry (not a change the program made).
    void chosenByUser(int value);

private:
    Choices choices_;
};

} // namespace quib
