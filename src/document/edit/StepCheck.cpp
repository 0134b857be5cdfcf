/*
 * Finds where two map states differ and uses this to test undo steps. walk goes through the
 * generator, the type database and the modules and tells a visitor each difference; comparing,
 * listing and the step check all rest on it. stepCheck_run lists what the change altered, copies
 * the map, then undoes and redoes the step, comparing the map with a held state after each.
 * StepChecker carries those states from step to step: beforeChange has to run while the map is
 * still unchanged, pushed once the change is made.
 */
#include "document/edit/StepCheck.h"

#include "document/edit/Command.h"
#include "document/edit/MapModules.h"
#include "document/edit/TableCaches.h"
// Compares the records of every module.
#include "document/AITriggers.h"
#include "document/Aircraft.h"
#include "document/Basic.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/Lighting.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/PreviewPack.h"
#include "document/RecordTable.h"
#include "document/ScenarioFlags.h"
#include "document/ScriptTypes.h"
#include "document/Structure.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/Unknown.h"
#include "document/VariableNames.h"
#include "document/Waypoint.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace quib {

namespace {

// The slots of part All that name the map's own state.
constexpr int kRandomSlot = 0;
// mapDifference_describe calls each other slot of part All the random generator, so a further slot
// here needs its own text there.
constexpr int kTypesSlot = 1;

// Told each difference; false stops the walk.
using Visit = std::function<bool(const MapDifference&)>;

// Stricter than == for zeros: 0.0 and -0.0 have different bits and count as a difference.
bool sameBits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }

// The members of module type T compared on their own (the records slot by
// slot, numbers by their bits, so that a NaN read from a file equals
// itself), or that are no part of its state (the lookup caches).
template <class T, class F>
constexpr void forEachSetAside(F&& f)
{
    // A module type without a records member skips this line at compile time, so the same walk
    // serves tables and plain modules.
    if constexpr (requires { &T::records; })
        f(&T::records);
    tableCaches_forEachMember<T>(f);
    // Whatever is set aside here drops out of the == in sameRest. State added to this list needs
    // its own comparison, as in sameNumbers, or a change of it goes unnoticed.
    if constexpr (std::is_same_v<T, Lighting>)
        f(&Lighting::values);
    if constexpr (std::is_same_v<T, Basic>)
        f(&Basic::carryOverMoney);
}

// Runs the walk over the members at compile time with a visitor that only records that it was
// called, so a type with nothing set aside is compared directly, with no default modules made.
template <class T>
constexpr bool kSetsAside = [] {
    bool any = false;
    forEachSetAside<T>([&](auto) { any = true; });
    return any;
}();

template <class T>
constexpr bool kHasCaches = [] {
    bool any = false;
    tableCaches_forEachMember<T>([&](auto) { any = true; });
    return any;
}();

// Whether a and b agree in every member but those set aside. Each is moved
// out into a default record and back again, so that neither changes.
template <class T>
bool sameRest(T& a, T& b)
{
    if constexpr (!kSetsAside<T>) {
        return a == b;
    } else {
        // Both start as default modules, so while the members are swapped out a and b hold equal
        // defaults in them and == is decided by the rest alone.
        T asideA{};
        T asideB{};
        const auto swapAside = [&] {
            forEachSetAside<T>([&](auto member) {
                std::swap(a.*member, asideA.*member);
                std::swap(b.*member, asideB.*member);
            });
        };
        // The same call made twice restores both modules. Swapping moves a record vector without
        // copying its records, but it writes to a and b, which is why the comparisons take them as
        // non-const.
        swapAside();
        const bool same = a == b;
        swapAside();
        return same;
    }
}

// The counterpart of the number members in forEachSetAside: it compares what sameRest leaves out.
template <class T>
bool sameNumbers(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, Lighting>)
        return std::equal(a.values.begin(), a.values.end(), b.values.begin(), sameBits);
    else if constexpr (std::is_same_v<T, Basic>)
        return sameBits(a.carryOverMoney, b.carryOverMoney);
    else
        return true;
}

// Two null pointers are equal and one null is a difference. Two separate texts are compared by
// content, so a module copied with its pointer shared is settled without reading the text.
bool sameKept(const std::shared_ptr<const KeptPackText>& a, const std::shared_ptr<const KeptPackText>& b)
{
    return a == b || (a && b && *a == *b);
}

template <class T>
bool walkModule(DocPart part, T& a, T& b, const Visit& visit)
{
    if constexpr (std::is_base_of_v<OverlayCells, T>) {
        // Row by row, cell by cell only in a row that differs.
        constexpr auto kSide = static_cast<std::size_t>(kOverlaySide);
        for (std::size_t row = 0; row < kOverlayCells; row += kSide) {
            // kSide serves here as a count of bytes and below as a count of cells, which agree for
            // cells of one byte.
            if (std::memcmp(a.cells.data() + row, b.cells.data() + row, kSide) == 0)
                continue;
            for (std::size_t i = row; i < row + kSide; ++i)
                if (a.cells[i] != b.cells[i] && !visit({part, static_cast<int>(i)}))
                    return false;
        }
        // Reached only if the visitor let all differing cells pass. The kept text has no cell of
        // its own, so its difference gets slot -1.
        return sameKept(a.kept, b.kept) || visit({part, -1});
    } else {
        if constexpr (requires { a.records; }) {
            // A slot the vector does not hold is at its reset values.
            using Record = RecordOf<T>;
            // Goes to the end of the longer vector. With 3 records against 5 whose slots 3 and 4
            // are at their reset values, no difference is told; a used slot 4 is told as slot 4.
            const std::size_t n = std::max(a.records.size(), b.records.size());
            const auto at = [](const std::vector<Record>& v, std::size_t i) -> const Record& {
                return i < v.size() ? v[i] : kResetRecord<Record>;
            };
            for (std::size_t i = 0; i < n; ++i)
                if (!(at(a.records, i) == at(b.records, i)) && !visit({part, static_cast<int>(i)}))
                    return false;
        }
        // Numbers and remaining members share one difference with slot -1, told at most once per
        // module. The result is true when nothing differs or the visitor wants to go on.
        return (sameNumbers(a, b) && sameRest(a, b)) || visit({part, -1});
    }
}

// Returns false only when the visitor stopped the walk; true alone does not mean that the states
// are equal, since a visitor may accept differences.
bool walk(Map& a, Map& b, const Visit& visit)
{
    if (a.random.state != b.random.state && !visit({DocPart::All, kRandomSlot}))
        return false;
    if (a.types != b.types && !visit({DocPart::All, kTypesSlot}))
        return false;
    // The module loop is given no result to end it early, so after a stop the remaining calls
    // return at once and the visitor hears nothing more.
    bool going = true;
    map_forEachModule([&](DocPart part, auto member) {
        if (!going)
            return;
        auto& x = a.*member;
        auto& y = b.*member;
        // A module missing on both sides is equal; missing on one side it is a single difference
        // outside the records, as there is nothing to compare slot by slot.
        if (!x || !y)
            going = (!x && !y) || visit({part, -1});
        else
            going = walkModule(part, *x, *y, visit);
    });
    return going;
}

// A copy of the map without the tables' lookup caches (they would be
// copied only to be set aside), made into the modules of `into` when it
// holds a map, so that their storage is used again.
std::unique_ptr<Map> snapshot(Map& map, std::unique_ptr<Map> into = nullptr)
{
    auto copy = into ? std::move(into) : std::make_unique<Map>();
    copy->types = map.types;
    copy->random = map.random;
    map_forEachModule([&](DocPart, auto member) {
        auto& from = map.*member;
        auto& to = (*copy).*member;
        using M = typename std::remove_cvref_t<decltype(from)>::element_type;
        // A reused map may still hold this module from an older state, so it has to be cleared and
        // not merely skipped.
        if (!from) {
            to = nullptr;
            return;
        }
        const auto copyModule = [&] {
            if (to)
                *to = *from;
            else
                to = std::make_unique<M>(*from);
        };
        if constexpr (kHasCaches<M>) {
            // The caches leave the map only while the module is copied. The map gets its built
            // indexes back, and the copy has the caches of a new table, even where it overwrites a
            // module that had others.
            M aside{};
            const auto swapCaches = [&] {
                tableCaches_forEachMember<M>([&](auto cache) { std::swap((*from).*cache, aside.*cache); });
            };
            swapCaches();
            copyModule();
            swapCaches();
        } else {
            copyModule();
        }
    });
    return copy;
}

std::string_view partName(DocPart part)
{
    switch (part) {
    case DocPart::All: return "All";
    case DocPart::File: return "File";
    case DocPart::Basic: return "Basic";
    case DocPart::SpecialFlags: return "SpecialFlags";
    case DocPart::Lighting: return "Lighting";
    case DocPart::Houses: return "Houses";
    case DocPart::Units: return "Units";
    case DocPart::Infantry: return "Infantry";
    case DocPart::Structures: return "Structures";
    case DocPart::Aircraft: return "Aircraft";
    case DocPart::Terrain: return "Terrain";
    case DocPart::Waypoints: return "Waypoints";
    case DocPart::Celltags: return "Celltags";
    case DocPart::Tubes: return "Tubes";
    case DocPart::MapPack: return "MapPack";
    case DocPart::OverlayPack: return "OverlayPack";
    case DocPart::OverlayDataPack: return "OverlayDataPack";
    case DocPart::PreviewPack: return "PreviewPack";
    case DocPart::Unknown: return "Unknown";
    case DocPart::Triggers: return "Triggers";
    case DocPart::Teamtypes: return "Teamtypes";
    case DocPart::Scripttypes: return "Scripttypes";
    case DocPart::Taskforces: return "Taskforces";
    case DocPart::AITriggers: return "AITriggers";
    case DocPart::VariableNames: return "VariableNames";
    }
    return "?";
}

// A notice names the difference: the whole map, the part, or its slot.
bool named(const MapDifference& d, const std::vector<Change>& notices)
{
    if (d.part == DocPart::All)
        return true; // the generator and the database have no notice
    return std::any_of(notices.begin(), notices.end(), [&](const Change& n) {
        // A difference at Units slot 3 is named by a notice for Units slot 3, for Units with slot
        // -1 or for All, but not by one for Units slot 4. A difference with slot -1 is named by
        // any notice of its part.
        return n.part == DocPart::All || (n.part == d.part && (n.slot < 0 || d.slot < 0 || n.slot == d.slot));
    });
}

// "A, B, C and 4 more".
std::string listed(const std::vector<MapDifference>& ds)
{
    constexpr std::size_t kShown = 6;
    std::string s;
    for (std::size_t i = 0; i < ds.size() && i < kShown; ++i) {
        if (i > 0)
            s += ", ";
        s += mapDifference_describe(ds[i]);
    }
    // Ten differences give six descriptions followed by " and 4 more", which keeps a report short
    // when a whole layer differs.
    if (ds.size() > kShown)
        s += " and " + std::to_string(ds.size() - kShown) + " more";
    return s;
}

std::vector<MapDifference> differences(Map& a, Map& b)
{
    std::vector<MapDifference> out;
    map_forEachDifference(a, b, [&](const MapDifference& d) { out.push_back(d); });
    return out;
}

std::vector<MapDifference> unnamed(const std::vector<MapDifference>& changed, const std::vector<Change>& notices)
{
    std::vector<MapDifference> out;
    std::copy_if(changed.begin(), changed.end(), std::back_inserter(out),
                 [&](const MapDifference& d) { return !named(d, notices); });
    return out;
}

} // namespace

void map_forEachDifference(Map& a, Map& b, const std::function<void(const MapDifference&)>& f)
{
    walk(a, b, [&](const MapDifference& d) {
        f(d);
        return true;
    });
}

bool map_sameState(Map& a, Map& b)
{
    // The visitor refuses the first difference, so the walk ends there and gets to its end only
    // when there is none.
    return walk(a, b, [](const MapDifference&) { return false; });
}

std::string mapDifference_describe(const MapDifference& d)
{
    if (d.part == DocPart::All)
        return d.slot == kTypesSlot ? "the type database" : "the random generator";
    std::string s(partName(d.part));
    if (d.slot < 0)
        return s + " outside its records";
    // Cells are stored row after row: slot 40 * kOverlaySide + 12 reads as cell (12, 40).
    if (d.part == DocPart::OverlayPack || d.part == DocPart::OverlayDataPack)
        return s + " cell (" + std::to_string(d.slot % kOverlaySide) + ", " + std::to_string(d.slot / kOverlaySide) +
               ")";
    return s + " slot " + std::to_string(d.slot);
}

std::string stepCheck_run(Map& map, Command& step, Map& before, const std::vector<Change>& notices,
                          std::unique_ptr<Map>* after, Map* changeBefore)
{
    std::vector<std::string> problems;
    std::vector<std::string> unnamedChanges;
    // Has to come before the undo, while the map still holds the change. For a folded change the
    // notices cover only the latest part, so the state just before that part is the one to compare
    // with.
    const std::vector<MapDifference> changed = differences(map, changeBefore ? *changeBefore : before);
    const auto checkNamed = [&](const std::vector<Change>& told, const char* which) {
        const std::vector<MapDifference> missing = unnamed(changed, told);
        if (!missing.empty())
            unnamedChanges.push_back(std::string("its ") + which + " do not name " + listed(missing));
    };
    checkNamed(notices, "notices");

    // Taken before the undo as the measure for the redo. The map handed in through `after` gives
    // its storage to this copy.
    std::unique_ptr<Map> stateAfter = snapshot(map, after ? std::move(*after) : nullptr);
    std::vector<Change> undoNotices;
    step.undo(map, undoNotices);
    // Compared with `before` even for a folded change, since undoing the step takes back
    // everything folded into it.
    if (const auto left = differences(map, before); !left.empty())
        problems.push_back("undo leaves " + listed(left) + " unlike before the step");
    checkNamed(undoNotices, "undo notices");

    std::vector<Change> redoNotices;
    // Runs even when the undo went wrong, so that the map is brought forward again and both faults
    // appear in one report.
    step.redo(map, redoNotices);
    if (const auto left = differences(map, *stateAfter); !left.empty())
        problems.push_back("redo leaves " + listed(left) + " unlike after the step");
    checkNamed(redoNotices, "redo notices");
    problems.insert(problems.end(), unnamedChanges.begin(), unnamedChanges.end());

    // Handed over before the early return, so the caller has the state after the step whether or
    // not there are problems.
    if (after)
        *after = std::move(stateAfter);
    if (problems.empty())
        return {};
    std::string report = "step \"" + step.text() + "\": ";
    for (std::size_t i = 0; i < problems.size(); ++i)
        report += (i > 0 ? "; " : "") + problems[i];
    return report;
}

StepChecker::StepChecker() = default;
StepChecker::~StepChecker() = default;

void StepChecker::beforeChange(Map& map)
{
    // With nothing changed since the last step, its state after is also the state before this one,
    // and the copy is saved at the price of a comparison.
    if (lastAfter_ && map_sameState(map, *lastAfter_)) {
        before_ = std::move(lastAfter_);
        return;
    }
    // The old state goes to the spare first, so that its storage is at hand for the copy when
    // there is no lastAfter_ to overwrite.
    recycle(std::move(before_));
    before_ = snapshot(map, lastAfter_ ? std::move(lastAfter_) : std::move(spare_));
}

std::string StepChecker::pushed(Map& map, Command& step, bool folded, const std::vector<Change>& notices)
{
    // Taken out of the member so that it serves one push; a second push without beforeChange finds
    // none and is not checked against an outdated state.
    std::unique_ptr<Map> before = std::move(before_);
    recycle(std::move(lastAfter_));
    if (folded && &step != last_) {
        // Folded into a step whose state before is not known (the last
        // step was undone or dropped since): it cannot be checked.
        recycle(std::move(before));
        stepGone();
        return {};
    }
    // An unchecked new step makes last_ outdated, so it is forgotten. After an unchecked fold
    // last_ is still this step, and the state before it still holds.
    if (!before) {
        // Pushed without beforeChange(): not checked.
        if (!folded)
            stepGone();
        return {};
    }
    lastAfter_ = std::move(spare_);
    // For a fold, lastBefore_ is what the undo must restore and `before` only the base for the
    // notices. lastBefore_ is set here, because last_ and it are set and cleared together.
    std::string report = folded ? stepCheck_run(map, step, *lastBefore_, notices, &lastAfter_, before.get())
                                : stepCheck_run(map, step, *before, notices, &lastAfter_);
    // A folded step keeps its first state before; the one between its parts is of no further use.
    if (folded) {
        recycle(std::move(before));
    } else {
        recycle(std::move(lastBefore_));
        lastBefore_ = std::move(before);
        last_ = &step;
    }
    return report;
}

// beforeChange would also notice the mismatch, but only after comparing. The state before the last
// step stays, as that step may still be folded into.
void StepChecker::mapChanged() { recycle(std::move(lastAfter_)); }

void StepChecker::stepGone()
{
    last_ = nullptr;
    recycle(std::move(lastBefore_));
}

// Taking the pointer by value empties the caller's member in every case. One spare is kept; a
// further state is freed on return.
void StepChecker::recycle(std::unique_ptr<Map> state)
{
    if (state && !spare_)
        spare_ = std::move(state);
}

} // namespace quib
