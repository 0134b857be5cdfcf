/*
 * Shows one field of a map record in a widget and writes it back only when the user changed it.
 * load() reads the field, fills the widget and keeps the state it then shows, as spelled by
 * shownState(), in shown_. store() compares the present state with that one, and only on a
 * difference turns the widget into a value through value() and hands it to edit::setField. The
 * kind of widget is settled at construction, and loading, comparing and storing all branch on it.
 * A record has to be loaded before it is stored, with the same slot and sub-record.
 */
#include "ui/windows/FieldControl.h"

#include "document/Document.h"
#include "document/Lighting.h"
#include "document/edit/FieldEdit.h"
#include "ui/windows/ChoiceList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QSlider>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace quib {

namespace {

// A kind asked for outright wins over the descriptor. The result is never Auto, so the Auto cases
// in the switches below only share the edit field's branch. A flag is tested before the list, so a
// flag field that also names a list becomes a check box.
ControlKind resolved(ControlKind control, const FieldInfo* info)
{
    if (control != ControlKind::Auto || !info)
        return control == ControlKind::Auto ? ControlKind::Edit : control;
    if (info->type == FieldType::Flag)
        return ControlKind::Check;
    if (info->list != FieldList::None)
        return ControlKind::List;
    return ControlKind::Edit;
}

// Lists of records of the map, as opposed to the type database's tables.
bool listOfMap(FieldList list)
{
    // Decides the words fillList() puts after a value without an entry: a lost trigger is "not in
    // the map", while anything under default is "not in the type database".
    switch (list) {
    case FieldList::House:
    case FieldList::Trigger:
    case FieldList::Teamtype:
    case FieldList::Scripttype:
    case FieldList::Taskforce:
    case FieldList::Waypoint: return true;
    default: return false;
    }
}

// Lists longer than this can be typed in to filter them.
constexpr std::size_t kSearchableFrom = 30;

// A number with decimals, a text or a cell counts as 0 here, so a check box, list or slider on
// such a field shows zero instead of failing.
std::int64_t wholeOf(const FieldValue& v)
{
    if (const auto* n = std::get_if<std::int64_t>(&v))
        return *n;
    return 0;
}

} // namespace

QString fieldControl_format(const FieldValue& value)
{
    if (const auto* n = std::get_if<std::int64_t>(&value))
        return QString::number(*n);
    if (const auto* d = std::get_if<double>(&value))
        return QString::fromStdString(lighting_formatNumber(*d));
    if (const auto* t = std::get_if<std::string>(&value))
        return QString::fromStdString(*t);
    // Only a coordinate can be left at this point, as std::get would throw for another
    // alternative. The text is for showing only: fieldControl_parse refuses cell fields.
    const auto& c = std::get<Coordinate>(value);
    return QStringLiteral("%1, %2").arg(c.u).arg(c.v);
}

std::optional<FieldValue> fieldControl_parse(const FieldInfo& info, const QString& text, QString* why)
{
    const auto fail = [&](const QString& reason) -> std::optional<FieldValue> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    switch (info.type) {
    case FieldType::Text: return FieldValue{text.toStdString()};
    case FieldType::Integer:
    case FieldType::Flag: {
        const std::string s = text.trimmed().toStdString();
        std::int64_t n = 0;
        // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over by
        // hand: "+5" reads as 5.
        const char* first = s.data();
        const char* last = s.data() + s.size();
        if (!s.empty() && *first == '+')
            ++first;
        const auto [end, ec] = std::from_chars(first, last, n);
        // The reading must end at the end of the text: "12a" stops at the "a" and is refused. A
        // number too large for 64 bits sets ec and is refused with the same words.
        if (s.empty() || ec != std::errc{} || end != last)
            return fail(QStringLiteral("\"%1\" is not a whole number").arg(text));
        // Both ends belong to the range: with 0 to 9, "9" is taken and "10" is refused. Flags
        // typed as text pass through this check too.
        if (n < info.min || n > info.max)
            return fail(QStringLiteral("%1 is outside %2 to %3").arg(text.trimmed()).arg(info.min).arg(info.max));
        return FieldValue{n};
    }
    case FieldType::Number: {
        const std::string s = text.trimmed().toStdString();
        const auto parsed = lighting_parseNumber(s);
        // Text left over after the number is refused, and so are infinity and not-a-number, which
        // could otherwise reach the map.
        if (!parsed || parsed->used != s.size() || !std::isfinite(parsed->value))
            return fail(QStringLiteral("\"%1\" is not a number").arg(text));
        return FieldValue{parsed->value};
    }
    case FieldType::Cell: break;
    }
    return fail(QStringLiteral("this field is not edited here"));
}

FieldControl::FieldControl(RecordKind kind, int field, QWidget* parent, ControlKind control, int sub,
                           std::vector<Choice> options)
    : kind_(kind), field_(field), sub_(sub), info_(fields_info(kind, field)), options_(std::move(options)), shown_()
{
    // The list gets its own shared copy. setOptions() later replaces only that one, while options_
    // stays as the radio buttons were built from it.
    if (!options_.empty())
        listOptions_ = std::make_shared<const std::vector<Choice>>(options_);
    control_ = resolved(control, info_);
    const QString text = QString::fromUtf8(info_ ? info_->label : "");
    if (control_ != ControlKind::Check && control_ != ControlKind::Radio) {
        label_ = new QLabel(text, parent);
        // Plain text keeps a label that looks like markup from being rendered as rich text.
        label_->setTextFormat(Qt::PlainText);
    }
    switch (control_) {
    case ControlKind::Check: widget_ = new QCheckBox(text, parent); break;
    case ControlKind::List: {
        auto* list = new ChoiceList(parent);
        list->setMaxVisibleItems(12);
        widget_ = list;
        break;
    }
    case ControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setTickPosition(QSlider::TicksBelow);
        widget_ = slider;
        break;
    }
    case ControlKind::Radio: {
        // Buttons of their own group, marked and cleared among themselves.
        auto* box = new QWidget(parent);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* group = new QButtonGroup(box);
        for (const Choice& o : options_) {
            auto* button = new QRadioButton(QString::fromStdString(o.label), box);
            group->addButton(button);
            column->addWidget(button);
            // Button i belongs to options_[i]; load() and value() go from one to the other by this
            // index, so the two must keep the same order and length.
            radios_.push_back(button);
        }
        widget_ = box;
        break;
    }
    case ControlKind::Auto:
    case ControlKind::Edit: widget_ = new QLineEdit(parent); break;
    }
    if (label_)
        label_->setBuddy(widget_);
    widget_->setObjectName(QString::fromUtf8(info_ ? info_->name : "field"));
}

// Each of these gives null when the widget is of another kind, so callers check control_ or the
// result first. A list answers to both list() and choiceList(), since ChoiceList is a QComboBox.
QCheckBox* FieldControl::checkBox() const { return qobject_cast<QCheckBox*>(widget_); }
QComboBox* FieldControl::list() const { return qobject_cast<QComboBox*>(widget_); }
ChoiceList* FieldControl::choiceList() const { return qobject_cast<ChoiceList*>(widget_); }
QLineEdit* FieldControl::edit() const { return qobject_cast<QLineEdit*>(widget_); }
QSlider* FieldControl::slider() const { return qobject_cast<QSlider*>(widget_); }

void FieldControl::setVisible(bool visible)
{
    widget_->setVisible(visible);
    if (label_)
        label_->setVisible(visible);
}

void FieldControl::setOptions(std::vector<Choice> options)
{
    // Null sends fillList() back to the descriptor's entries. The widget itself keeps its present
    // entries until the next load or refill.
    listOptions_ = options.empty() ? nullptr : std::make_shared<const std::vector<Choice>>(std::move(options));
}

void FieldControl::fillList(const Document& doc, const TypeDatabase& db, int slot, std::int64_t context,
                            std::int64_t value)
{
    ChoiceList* box = choiceList();
    // Entries given by the window are passed on as the same shared list, which the ChoiceList can
    // recognise without comparing; the descriptor's entries are built anew on each call.
    SharedChoices choices =
        listOptions_ && !listOptions_->empty()
            ? listOptions_
            : std::make_shared<const std::vector<Choice>>(fields_choices(doc.map(), db, kind_, field_, context));
    const bool found =
        std::any_of(choices->begin(), choices->end(), [&](const Choice& c) { return c.value == value; });
    std::optional<Choice> missing;
    if (!found) {
        // A value the list lacks is shown as it is and stays while unchanged.
        const auto kept = slot >= 0 ? fields_keptText(doc.map(), kind_, slot, field_, sub_) : std::nullopt;
        // refill() passes slot -1, as its value is not read from a record; the number then stands
        // in for the kept text. A value 7 missing from a type table reads "7 (not in the type
        // database)".
        const QString text = kept ? QString::fromStdString(*kept) : QString::number(value);
        const bool ofMap = info_ && listOfMap(info_->list);
        missing = Choice{value, (text + (ofMap ? QStringLiteral(" (not in the map)")
                                               : QStringLiteral(" (not in the type database)")))
                                    .toStdString()};
    }
    // The extra entry counts too: 29 choices and a missing value make 30, which is enough for
    // searching. The size must be read before the next line moves the choices away.
    box->setSearchable(choices->size() + (missing ? 1 : 0) >= kSearchableFrom);
    box->setChoices(std::move(choices), std::move(missing));
    // This finds an entry in either case, because a value the choices lack was just added as the
    // extra one.
    box->setValue(value);
}

void FieldControl::load(const Document& doc, const TypeDatabase& db, int slot, std::int64_t context)
{
    const FieldValue value = fields_get(doc.map(), kind_, slot, field_, sub_);
    switch (control_) {
    case ControlKind::Check: checkBox()->setChecked(wholeOf(value) != 0); break;
    case ControlKind::List: fillList(doc, db, slot, context, wholeOf(value)); break;
    case ControlKind::Slider: slider()->setValue(static_cast<int>(wholeOf(value))); break;
    case ControlKind::Radio: {
        // The option of the value; any other value marks the first.
        std::size_t marked = 0;
        for (std::size_t i = 0; i < options_.size(); ++i)
            if (options_[i].value == wholeOf(value))
                marked = i;
        if (!radios_.empty())
            radios_[marked]->setChecked(true);
        break;
    }
    case ControlKind::Auto:
    case ControlKind::Edit: {
        const auto kept = fields_keptText(doc.map(), kind_, slot, field_, sub_);
        // The kept text is preferred to the formatted value, so the user sees what was read, even
        // where it is no valid value. Left untouched, it is never parsed.
        edit()->setText(kept ? QString::fromStdString(*kept) : fieldControl_format(value));
        // Puts the beginning of a long text in view instead of its end.
        edit()->setCursorPosition(0);
        break;
    }
    }
    shown_ = shownState();
    // A slider cannot show a value outside its range: it shows the nearest
    // end and still counts as unchanged until moved.
    if (control_ == ControlKind::Slider)
        shown_ = QString::number(slider()->value());
}

// shown_ is left alone on purpose: changed() goes on comparing with what load() showed, so a
// refill that selects another value is stored. Controls other than lists ignore the call.
void FieldControl::refill(const Document& doc, const TypeDatabase& db, std::int64_t context, std::int64_t value)
{
    if (control_ == ControlKind::List)
        fillList(doc, db, -1, context, value);
}

// This text serves for comparing, not for storing: a radio group gives the index of its button,
// not the option's value, and a list without a selection gives an empty text.
QString FieldControl::shownState() const
{
    switch (control_) {
    case ControlKind::Check: return checkBox()->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case ControlKind::List: {
        const auto v = listValue();
        return v ? QString::number(*v) : QString();
    }
    case ControlKind::Slider: return QString::number(slider()->value());
    case ControlKind::Radio:
        for (std::size_t i = 0; i < radios_.size(); ++i)
            if (radios_[i]->isChecked())
                return QString::number(i);
        return {};
    case ControlKind::Auto:
    case ControlKind::Edit: return edit()->text();
    }
    return {};
}

// Only the end state counts: a text changed from "100" to "200" and back to "100" is unchanged and
// is not stored.
bool FieldControl::changed() const { return shownState() != shown_; }

std::optional<std::int64_t> FieldControl::listValue() const
{
    const ChoiceList* box = choiceList();
    return box ? box->value() : std::nullopt;
}

std::optional<FieldValue> FieldControl::value(QString* why) const
{
    // Without a descriptor there is no field type or range to read a text by; the answer is
    // nothing and `why` stays as it was.
    if (!info_)
        return std::nullopt;
    switch (control_) {
    case ControlKind::Check: return FieldValue{std::int64_t{checkBox()->isChecked() ? 1 : 0}};
    case ControlKind::List:
        if (const auto v = listValue())
            return FieldValue{*v};
        if (why)
            *why = QStringLiteral("nothing is chosen");
        return std::nullopt;
    case ControlKind::Slider: return FieldValue{std::int64_t{slider()->value()}};
    case ControlKind::Radio:
        // The first marked option; none marked stores the first.
        for (std::size_t i = 0; i < radios_.size(); ++i)
            if (radios_[i]->isChecked())
                return FieldValue{options_[i].value};
        if (!options_.empty())
            return FieldValue{options_.front().value};
        return std::nullopt;
    case ControlKind::Auto:
    case ControlKind::Edit: return fieldControl_parse(*info_, edit()->text(), why);
    }
    return std::nullopt;
}

// No text in the answer means either that nothing had changed or that the value was handed to the
// edit layer. shown_ is not renewed here, so changed() stays true until the next load().
std::optional<QString> FieldControl::store(edit::Editor editor, int slot) const
{
    if (!changed())
        return std::nullopt;
    QString why;
    const auto v = value(&why);
    if (!v)
        return QStringLiteral("%1 kept: %2").arg(QString::fromUtf8(info_ ? info_->label : ""), why);
    edit::setField(editor, kind_, slot, field_, *v, sub_);
    return std::nullopt;
}

} // namespace quib
