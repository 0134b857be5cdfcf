#pragma once
// The generic control of one field of a record: it reads the field through
// the field descriptors (label, type, range, list, kept text) and stores it
// through the edit layer. A control remembers what it showed when it was
// filled; only a control the user changed since is stored, so a value kept
// as read (a name the type database lacks, a number the control cannot
// show) stays exactly as read while nobody touches it.
#include "document/Fields.h"
#include "document/edit/Editor.h"
#include "ui/windows/ChoiceList.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QWidget;

namespace quib {

class Document;
class TypeDatabase;

// What a window reaches: the document through the edit layer's handle
// (read as const, changed only by the edit layer's operations), the type
// database and the status bar.
struct WindowServices {
    edit::Editor editor;
    const TypeDatabase& types;
    std::function<void(const QString&)> status;
    const Document& doc() const { return editor.document(); }
};

// How a field is shown. Auto: a flag as a check box, a list field as a
// drop-down list, anything else as an edit field. Radio: one button per
// option, the window's own list of (value, text). A list given options
// offers those instead of the descriptor's list (tech levels "1" to "10"
// for 0 to 9); a long list can be typed in to filter it.
enum class ControlKind : std::uint8_t { Auto, Check, Edit, List, Slider, Radio };

class FieldControl {
public:
    // The control of `field` of records of `kind` (at position `sub`), made
    // as children of `parent`; its label is the descriptor's.
    FieldControl(RecordKind kind, int field, QWidget* parent, ControlKind control = ControlKind::Auto, int sub = 0,
                 std::vector<Choice> options = {});
    FieldControl(const FieldControl&) = delete;
    FieldControl& operator=(const FieldControl&) = delete;

    RecordKind kind() const { return kind_; }
    int field() const { return field_; }
    // The position of the sub-record the control loads and stores (the line,
    // event or action a window shows); set before load and kept until the
    // store.
    int sub() const { return sub_; }
    void setSub(int sub) { sub_ = sub; }
    ControlKind control() const { return control_; }
    // The value control, and its label (null for a check box, which carries
    // its own text).
    QWidget* widget() const { return widget_; }
    QLabel* label() const { return label_; }
    QCheckBox* checkBox() const;
    QComboBox* list() const;
    class ChoiceList* choiceList() const;
    QLineEdit* edit() const;
    QSlider* slider() const;
    // The radio buttons, in option order.
    const std::vector<QRadioButton*>& radioButtons() const { return radios_; }
    // Shows or hides the control with its label.
    void setVisible(bool visible);
    // The entries a list offers from the next load on, instead of the
    // descriptor's list (empty or null: the descriptor's list again). A
    // shared list that is given again is not filled again.
    void setOptions(std::vector<Choice> options);
    void setOptions(SharedChoices options) { listOptions_ = std::move(options); }

    // Fills the control from record `slot`: the value (its kept text where
    // the file keeps one), a list's entries from the descriptor's list
    // (`context`: what the list depends on, the building type for
    // upgrades). A value the list lacks gets one more entry, its kept text or
    // number marked as not in the type database or the map.
    void load(const Document& doc, const TypeDatabase& db, int slot, std::int64_t context = 0);
    // Refills a list for another context and selects `value` (a building's
    // upgrades after its kind changed); counts as a change by the user.
    void refill(const Document& doc, const TypeDatabase& db, std::int64_t context, std::int64_t value);
    // The user changed the control since it was filled.
    bool changed() const;
    // The control's value for the field; nothing when its text is no value
    // of the field, with the reason in `why`.
    std::optional<FieldValue> value(QString* why = nullptr) const;
    // The value a list shows (its entry's value), or nothing.
    std::optional<std::int64_t> listValue() const;
    // Stores the control in record `slot` through edit::setField when the
    // user changed it. A text that is no value of the field leaves the field
    // as it was: the answer then says which field was kept and why.
    std::optional<QString> store(edit::Editor editor, int slot) const;

private:
    void fillList(const Document& doc, const TypeDatabase& db, int slot, std::int64_t context, std::int64_t value);
    QString shownState() const;

    RecordKind kind_;
    int field_;
    int sub_;
    ControlKind control_;
    const FieldInfo* info_;
    QLabel* label_ = nullptr;
    QWidget* widget_ = nullptr;
    std::vector<Choice> options_;
    SharedChoices listOptions_;
    std::vector<QRadioButton*> radios_;
    // What the control showed when filled (as shownState() spells it).
    QString shown_;
};

// The text a field's value is shown with: whole numbers "%d", numbers
// "%f" (six decimals), texts as they are.
QString fieldControl_format(const FieldValue& value);
// Reads a control's text as a value of the field: a whole number inside
// the field's range, a number, or the text itself. Nothing, with the
// reason, for a text that is none.
std::optional<FieldValue> fieldControl_parse(const FieldInfo& info, const QString& text, QString* why);

} // namespace quib
