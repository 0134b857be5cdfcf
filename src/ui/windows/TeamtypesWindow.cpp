/*
 * Shows one team type at a time as check boxes, text fields and lists, and stores what the user
 * changed as edits of that record. Two tables, kChecks and kListFields, tie controls to fields by
 * position, and refresh() and store() walk them with the same indexes. refresh() copies the record
 * at displayed_ into the controls and keeps the list values in shownLists_, against which store()
 * compares. Selecting, adding and deleting go through afterStore(), because store() writes to
 * whatever slot displayed_ names.
 */
#include "ui/windows/ScriptingWindows.h"

#include "document/Document.h"
#include "document/Fields.h"
#include "document/Map.h"
#include "document/TeamTypes.h"
#include "document/edit/Edits.h"
#include "document/edit/FieldEdit.h"
#include "ui/StatusTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace quib {

namespace {

using F = TeamtypeField;

// One check box: the text beside it and the team type field it shows and sets.
struct Check {
    const char* caption;
    F field;
};

// In window order: box i in column i % 2, row i / 2. "Group" shows the
// team's group number as a box.
constexpr Check kChecks[] = {
    {"Loadable", F::Loadable},
    {"Full", F::Full},
    {"Annoyance", F::Annoyance},
    {"Guard slower", F::GuardSlower},
    {"Recruiter", F::Recruiter},
    {"Autocreate", F::Autocreate},
    {"Prebuild this team", F::Prebuild},
    {"Reinforce", F::Reinforce},
    {"Droppod", F::Droppod},
    {"Whiner", F::Whiner},
    {"Can be recruited", F::LooseRecruit},
    {"Agressive", F::Aggressive},
    {"Suicide", F::Suicide},
    {"Group", F::Group},
    {"OnTransOnly", F::OnTransOnly},
    {"Avoid threats", F::AvoidThreats},
    {"Ion immune", F::IonImmune},
    {"Transports return on unload", F::TransportsReturnOnUnload},
    {"Team members recruitable", F::AreTeamMembersRecruitable},
    {"Will defend base", F::IsBaseDefence},
    {"Only targets enemies", F::OnlyTargetHouseEnemy},
};
// The constructor, refresh() and store() index kChecks up to checks_.size(), so a box added or
// removed here needs the same change in the size of checks_.
static_assert(std::size(kChecks) == 21);

// The lists, in the order of shownLists_.
constexpr F kListFields[] = {F::TechLevel, F::Script, F::Taskforce, F::VeteranLevel, F::Waypoint, F::House};

// Entries valued first .. first + count - 1, labelled from `label`.
Choices numbered(int first, int count, int label)
{
    // Value and label may start apart: numbered(0, 10, 1) gives value 0 the label "1" and value 9
    // the label "10", while numbered(0, 100, 0) labels each value with itself. A count of zero
    // gives an empty list.
    Choices out;
    for (int i = 0; i < count; ++i)
        out.push_back({first + i, std::to_string(label + i)});
    return out;
}

// Reads a field as an integer; a field that holds another kind of value, such as text, counts as
// 0.
long long number(const Map& map, int slot, F field)
{
    const FieldValue v = fields_get(map, RecordKind::Teamtype, slot, static_cast<int>(field));
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? *n : 0;
}

} // namespace

TeamtypesWindow::TeamtypesWindow(Document& doc, QWidget* owner)
    : ScriptingWindow(doc, owner, "Teamtypes", {560, 464},
                      {DocPart::Teamtypes, DocPart::Scripttypes, DocPart::Taskforces, DocPart::Houses})
{
    // Two columns, each a label beside its control, so that the window
    // fits a screen at twice the size too.
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(4);
    // A column here is a label and control pair, so it spans two grid columns: column 0 uses grid
    // columns 0 and 1, column 1 uses 2 and 3.
    auto labelled = [grid](int row, int column, const char* label, QWidget* control) {
        auto* text = new QLabel(QString::fromLatin1(label));
        text->setTextFormat(Qt::PlainText);
        grid->addWidget(text, row, 2 * column);
        grid->addWidget(control, row, 2 * column + 1);
    };
    selector_ = new ChoiceList;
    labelled(0, 0, "Teamtype:", selector_);
    int row = 1;
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        checks_[i] = new QCheckBox(QString::fromLatin1(kChecks[i].caption));
        grid->addWidget(checks_[i], row + static_cast<int>(i / 2), 2 * static_cast<int>(i % 2), 1, 2);
    }
    // Rounded up so that an odd last box keeps its row: 21 boxes take (21 + 1) / 2 = 11 rows, 1 to
    // 11, and the fields start at row 12.
    row += static_cast<int>((checks_.size() + 1) / 2);
    name_ = new QLineEdit;
    priority_ = new QLineEdit;
    labelled(row, 0, "Name", name_);
    // The last control of a row advances the counter, so the left one must be placed before it.
    labelled(row++, 1, "Priority", priority_);
    max_ = new QLineEdit;
    labelled(row++, 0, "Max", max_);
    techlevel_ = new ChoiceList;
    script_ = new ChoiceList;
    labelled(row, 0, "Techlevel", techlevel_);
    labelled(row++, 1, "Script", script_);
    taskforce_ = new ChoiceList;
    experience_ = new ChoiceList;
    labelled(row, 0, "Taskforce", taskforce_);
    labelled(row++, 1, "Experience", experience_);
    waypoint_ = new ChoiceList;
    house_ = new ChoiceList;
    labelled(row, 0, "Waypoint", waypoint_);
    labelled(row++, 1, "House", house_);
    addButton_ = new QPushButton(QStringLiteral("Add teamtype"));
    deleteButton_ = new QPushButton(QStringLiteral("Delete this teamtype"));
    grid->addWidget(addButton_, row, 0, 1, 2);
    grid->addWidget(deleteButton_, row, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The empty row below the buttons takes the spare height and keeps the rows above together.
    grid->setRowStretch(row + 1, 1);
    selector_->setObjectName(QStringLiteral("selector"));
    name_->setObjectName(QStringLiteral("name"));
    priority_->setObjectName(QStringLiteral("priority"));
    max_->setObjectName(QStringLiteral("max"));
    techlevel_->setObjectName(QStringLiteral("techlevel"));
    script_->setObjectName(QStringLiteral("script"));
    taskforce_->setObjectName(QStringLiteral("taskforce"));
    experience_->setObjectName(QStringLiteral("experience"));
    waypoint_->setObjectName(QStringLiteral("waypoint"));
    house_->setObjectName(QStringLiteral("house"));

    // The controls that make sense only for a team type in use; refresh() turns them on and off
    // together. The selector and the add button stay out, so that a team can still be added when
    // the slot shown is unused.
    recordControls_ = {name_, priority_, max_, techlevel_, script_, taskforce_, experience_, waypoint_, house_,
                       deleteButton_};
    recordControls_.insert(recordControls_.end(), checks_.begin(), checks_.end());
    techlevel_->setChoices(numbered(0, 10, 1));
    experience_->setChoices({{1, "1 - unexperienced"},
                             {2, "2 - med. experience(stripes)"},
                             {3, "3 - max. experience(star)"}});
    waypoint_->setChoices(numbered(0, 100, 0));

    // The new slot is set inside afterStore() rather than at once: store() writes to displayed_,
    // and changing that first would put the typed values into the team just chosen.
    connect(selector_, &ChoiceList::chosenByUser, this, [this](int value) {
        afterStore([this, value] { displayed_ = value; });
    });
    connect(addButton_, &QPushButton::clicked, this, [this] { afterStore([this] { add(); }); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { afterStore([this] { remove(); }); });
}

// A full table leaves displayed_ alone and reports the capacity as a status text.
void TeamtypesWindow::add()
{
    if (const std::optional<int> made = edit::createTeamtype(doc()))
        displayed_ = *made;
    else
        Q_EMIT status(statusText_tableFull("team type", kTeamtypeCapacity, "team types"));
}

// Goes back to slot 0 after a delete; if the delete is refused, the same team stays shown.
void TeamtypesWindow::remove()
{
    if (edit::deleteTeamtype(doc(), displayed_))
        displayed_ = 0;
}

void TeamtypesWindow::refresh()
{
    const Map& map = doc().map();
    const int slot = displayed_;
    // The entries go in before the value, so that the selection is made among the current names.
    selector_->setChoices(choices_teamtypes(map));
    selector_->showValue(slot);
    for (std::size_t i = 0; i < checks_.size(); ++i)
        checks_[i]->setChecked(number(map, slot, kChecks[i].field) != 0);
    showText(name_, teamtype_getName(map_getTeamtypes(map), slot));
    showNumber(priority_, number(map, slot, F::Priority));
    showNumber(max_, number(map, slot, F::Max));
    script_->setChoices(choices_scripttypes(map));
    taskforce_->setChoices(choices_taskforces(map));
    house_->setChoices(choices_houses(map));
    // Same order as kListFields and shownLists_; the array in store() has to match too, or a
    // choice would land in another list's field.
    ChoiceList* lists[] = {techlevel_, script_, taskforce_, experience_, waypoint_, house_};
    for (std::size_t i = 0; i < shownLists_.size(); ++i) {
        // Remembered as the base for store(), which sets a list's field only where changedChoice()
        // finds a difference from this value.
        shownLists_[i] = static_cast<int>(number(map, slot, kListFields[i]));
        lists[i]->showValue(shownLists_[i]);
    }
    // An unused slot still fills the controls, but they are disabled, so that nothing can be typed
    // into a team that does not exist.
    const bool inUse = teamtype_isActive(map_getTeamtypes(map), slot) != 0;
    for (QWidget* w : recordControls_)
        w->setEnabled(inUse);
}

void TeamtypesWindow::store()
{
    // Fixed before the edits, so that they all go to one team even if displayed_ moves meanwhile.
    const int slot = displayed_;
    storeAs("Change teamtype", [&] {
        Document& d = doc();
        auto set = [&](F field, FieldValue value) {
            edit::setField(d, RecordKind::Teamtype, slot, static_cast<int>(field), value);
        };
        // Boxes are compared with the document's value at this moment, not with a remembered one
        // as the lists are; number() gives 0 for a cleared box.
        for (std::size_t i = 0; i < checks_.size(); ++i)
            if (const auto v = turnedOver(checks_[i], number(d.map(), slot, kChecks[i].field)))
                set(kChecks[i].field, std::int64_t{*v});
        if (const auto text = typedText(name_))
            set(F::Name, *text);
        if (const auto n = typedNumber(max_))
            set(F::Max, std::int64_t{*n});
        if (const auto n = typedNumber(priority_))
            set(F::Priority, std::int64_t{*n});
        const ChoiceList* lists[] = {techlevel_, script_, taskforce_, experience_, waypoint_, house_};
        for (std::size_t i = 0; i < shownLists_.size(); ++i)
            if (const auto v = changedChoice(lists[i], shownLists_[i]))
                set(kListFields[i], std::int64_t{*v});
    });
}

} // namespace quib
