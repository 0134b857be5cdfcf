#pragma once
// A drop-down list over (value, label) choices, chosen from by value, never
// by position, so that a window names the record the user chose when the
// table has gaps (a deleted variable) or two records share a name. Taking
// the entries it already holds costs a comparison, so that a refresh over
// thousands of records is quick.
//
// A value none of the entries has leaves the list without a selection,
// showing a given text greyed; its value is then nothing until the user
// chooses an entry.
#include "document/Fields.h"

#include <QComboBox>
#include <cstdint>
#include <optional>
#include <vector>

namespace quib {

class ChoiceList : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceList(QWidget* parent = nullptr);

    // Takes these entries (a list whose entries are unchanged stays as it is).
    void setChoices(std::vector<Choice> choices);
    const std::vector<Choice>& choices() const { return choices_; }
    // Selects the first entry with `value`; without one, no entry, and
    // `missing` shows greyed. Answers whether an entry has the value.
    bool setValue(std::int64_t value, const QString& missing = {});
    // No entry selected; `missing` shows greyed.
    void clearValue(const QString& missing = {});
    // The selected entry's value, or nothing.
    std::optional<std::int64_t> value() const;
    // The row of the first entry with `value`, or -1.
    int rowOf(std::int64_t value) const;

Q_SIGNALS:
    // Another entry was chosen by the user; never sent by setChoices or
    // setValue.
    void valueChosen(std::int64_t value);

private:
    std::vector<Choice> choices_;
    bool filling_ = false;
};

} // namespace quib
