#pragma once
// A drop-down list over (value, label) choices, made for long lists (5,000
// triggers or team types): the entries are taken in one go, not item by
// item, and taking the entries it already holds costs a comparison (or
// nothing, for the same shared list, which several lists can show); the
// list is chosen from by value, never by position, so that two entries of
// one label (two triggers "No name") and values with gaps (variables 0 and
// 2) each stay themselves. A searchable list can be typed in: the text
// typed filters the entries (any part of the label, any case) in a popup,
// and picking one chooses it; a text that names no entry is put back.
//
// A value none of the entries has (a house kept as read, a team type that
// is gone) leaves the list without a selection, showing a given text
// greyed; its value is then nothing until the user chooses an entry.
#include "document/Fields.h"

#include <QComboBox>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAbstractItemModel;

namespace quib {

// A list of choices that several lists can share without copying it.
using SharedChoices = std::shared_ptr<const std::vector<Choice>>;

class ChoiceList : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceList(QWidget* parent = nullptr);
    ~ChoiceList() override;

    // Takes these entries (the selection is cleared unless they are the
    // entries the list holds, which then stay as they are).
    void setChoices(std::vector<Choice> choices);
    // The same for a shared list, with one more entry after it (a value
    // the list lacks, shown as it was read); the same list again, with the
    // same extra entry, changes nothing.
    void setChoices(SharedChoices choices, std::optional<Choice> extra = std::nullopt);
    // The entries, the extra one last.
    int size() const;
    const Choice& choiceAt(int row) const;
    // Selects the first entry with `value`; without one, no entry, and
    // `missing` shows greyed. Answers whether an entry has the value.
    bool setValue(std::int64_t value, const QString& missing = {});
    // No entry selected; `missing` shows greyed.
    void clearValue(const QString& missing = {});
    // The selected entry's value, or nothing.
    std::optional<std::int64_t> value() const;
    // The row of the first entry with `value`, or -1.
    int rowOf(std::int64_t value) const;

    // Whether the list can be typed in to filter its entries.
    void setSearchable(bool searchable);
    bool searchable() const { return isEditable(); }

Q_SIGNALS:
    // Another entry was chosen by the user (or by a program acting for
    // one: setCurrentIndex); never sent by setChoices or setValue.
    void valueChosen(std::int64_t value);

private:
    void showMissing(const QString& missing);
    void restoreText();

    class Model;
    Model* model_;
    QString missing_;
    bool filling_ = false;
};

} // namespace quib
