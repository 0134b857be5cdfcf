/*
 * Merges in a fixed run of passes that share one Merger, which holds the three input maps, the map
 * being changed and the growing list of conflicts. Records are planned kind by kind and then
 * applied, overlay cells and packs are settled by the same three-value rule, and unknown sections
 * are merged into a list that is kept aside. Next the written text of both sides is compared with
 * what was carried over, to list changes that no pass took. Writing the unknown sections comes
 * last, because it also stores the conflicts found by the passes before it.
 */
#include "document/diff/MapMerge.h"

#include "document/Map.h"
#include "document/MapPack.h"
#include "document/OverlayDataPack.h"
#include "document/OverlayPack.h"
#include "document/PreviewPack.h"
#include "document/TilePacks.h"
#include "document/Unknown.h"
#include "document/diff/DiffKinds.h"
#include "mapfile/MPR.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

namespace quib {

using namespace diff;
using namespace diff::detail;

namespace {

// Which side a merged value comes from.
enum class Side { Ours, Theirs };

// Shared state of one merge. The maps are held by reference, so they must outlive it, and the
// passes write to `merged` alone. Conflicts gather in the order they are found, which is also the
// order of their numbers in the written listing.
struct Merger {
    const Map& base;
    const Map& ours;
    const Map& theirs;
    Map& merged;
    MergePrefer prefer;
    std::vector<MergeConflict> conflicts;

    const Map& sideMap(Side s) const { return s == Side::Ours ? ours : theirs; }
    Side preferred() const { return prefer == MergePrefer::Ours ? Side::Ours : Side::Theirs; }

    // The side to take of three values; a conflict is listed and settled
    // for the preferred side. Nothing when both sides keep the base.
    template <class T>
    std::optional<Side> choose(const T& b, const T& o, const T& t, const std::string& kind, const std::string& identity,
                               const std::string& field, const std::string& oText, const std::string& tText)
    {
        // With base 100, ours 100 and theirs 80 the answer is Theirs; with 80 on both sides it is
        // Ours; with 80 against 60 a conflict is listed. Equal sides must be tested first, or the
        // same change made on both would fall through to the conflict.
        if (o == t)
            return o == b ? std::nullopt : std::optional<Side>(Side::Ours);
        if (o == b)
            return Side::Theirs;
        if (t == b)
            return Side::Ours;
        conflicts.push_back({kind, identity, field, oText, tText});
        return preferred();
    }
};

// The records of one kind in the three maps and what becomes of them.
struct KindPlan {
    const KindDef* def = nullptr;
    // The plan refers to records by their index in these vectors, so they must keep their size and
    // order until mergeRecords has applied it.
    std::vector<Record> base, ours, theirs;
    // Both matchings have the base as their first list: aToB leads from a base index to the side's
    // index, bToA leads back, and a negative number means there is no partner.
    Matching toOurs, toTheirs;
    // Column copies into base records: (base index, side, side index).
    struct Copy {
        std::size_t base;
        Side side;
        std::size_t from;
        std::size_t column;
    };
    std::vector<Copy> copies;
    std::vector<std::size_t> removes; // base indices
    struct Add {
        Side side;
        std::size_t from;
        // Set once the record is created in the merged map. It stays empty when creation fails,
        // and the columns of such a record are then not copied.
        std::optional<Place> place;
    };
    std::vector<Add> adds;
};

// Gives text such as "health 256, facing 64" for conflict listings. The position column is left
// out, and a record with nothing else to show is described by its label.
std::string valuesText(const KindDef& def, const Record& r)
{
    std::string text;
    for (std::size_t c = 0; c < r.values.size(); ++c)
        if (static_cast<int>(c) != def.positionColumn)
            text += (text.empty() ? "" : ", ") + def.columns[c].name + " " + r.values[c];
    return text.empty() ? r.label : text;
}

// Fills the plan of one kind and lists its conflicts without touching the merged map. Matched
// records are compared column by column with the base record's index, so they must have as many
// values as it has.
void planKind(Merger& m, KindPlan& p)
{
    const KindDef& def = *p.def;
    const std::string kind = kindName(def.kind);
    for (std::size_t b = 0; b < p.base.size(); ++b) {
        const int o = p.toOurs.aToB[b], t = p.toTheirs.aToB[b];
        const Record& br = p.base[b];
        const auto changed = [&](const std::vector<Record>& side, int i) {
            return side[static_cast<std::size_t>(i)].values != br.values;
        };
        // A negative index means that side no longer has the record. Gone from both sides, it is
        // removed without a conflict.
        if (o < 0 || t < 0) {
            if (o < 0 && t < 0) {
                p.removes.push_back(b);
                continue;
            }
            // Removed on one side: a conflict when the other changed it.
            const Side kept = o < 0 ? Side::Theirs : Side::Ours;
            const std::vector<Record>& keptRecords = kept == Side::Ours ? p.ours : p.theirs;
            const int k = kept == Side::Ours ? o : t;
            // The side that still has the record left it as it was, so the removal is the only
            // change and is followed.
            if (!changed(keptRecords, k)) {
                p.removes.push_back(b);
                continue;
            }
            const std::string change = "changed: " + valuesText(def, keptRecords[static_cast<std::size_t>(k)]);
            m.conflicts.push_back({kind, br.label, "record", kept == Side::Ours ? change : "removed",
                                   kept == Side::Ours ? "removed" : change});
            // When the side that removed it is preferred, the removal stands. Otherwise just the
            // columns that side changed are copied, since the merged map already holds the base's
            // values for the rest.
            if (m.preferred() != kept) {
                p.removes.push_back(b);
                continue;
            }
            for (std::size_t c = 0; c < br.values.size(); ++c)
                if (keptRecords[static_cast<std::size_t>(k)].values[c] != br.values[c])
                    p.copies.push_back({b, kept, static_cast<std::size_t>(k), c});
            continue;
        }
        const Record& orr = p.ours[static_cast<std::size_t>(o)];
        const Record& tr = p.theirs[static_cast<std::size_t>(t)];
        for (std::size_t c = 0; c < br.values.size(); ++c) {
            // Each column is settled on its own, so a change of one column in ours and of another
            // in theirs gives two copies and no conflict.
            const auto side = m.choose(br.values[c], orr.values[c], tr.values[c], kind, br.label,
                                       def.columns[c].name, orr.values[c], tr.values[c]);
            if (side)
                p.copies.push_back(
                    {b, *side, static_cast<std::size_t>(*side == Side::Ours ? o : t), c});
        }
    }
    // Added records; one both sides added alike is taken once, one record
    // both added differently (the same key) is a conflict.
    std::vector<std::size_t> addedOurs, addedTheirs;
    for (std::size_t i = 0; i < p.ours.size(); ++i)
        if (p.toOurs.bToA[i] < 0)
            addedOurs.push_back(i);
    for (std::size_t i = 0; i < p.theirs.size(); ++i)
        if (p.toTheirs.bToA[i] < 0)
            addedTheirs.push_back(i);
    std::vector<Record> fromOurs, fromTheirs;
    for (std::size_t i : addedOurs)
        fromOurs.push_back(p.ours[i]);
    for (std::size_t i : addedTheirs)
        fromTheirs.push_back(p.theirs[i]);
    // Indices in this matching count within the added records alone; addedOurs and addedTheirs
    // lead back to the full lists. If ours added records 5 and 9, then aToB[1] speaks of record 9.
    const Matching same = match(def, fromOurs, fromTheirs);
    for (std::size_t i = 0; i < addedOurs.size(); ++i) {
        const int j = same.aToB[i];
        if (j >= 0 && fromOurs[i].values != fromTheirs[static_cast<std::size_t>(j)].values) {
            if (def.matchedAsObjects) {
                // Two objects of one type placed apart are both kept.
                p.adds.push_back({Side::Ours, addedOurs[i], {}});
                p.adds.push_back({Side::Theirs, addedTheirs[static_cast<std::size_t>(j)], {}});
                continue;
            }
            m.conflicts.push_back({kind, fromOurs[i].label, "added", valuesText(def, fromOurs[i]),
                                   valuesText(def, fromTheirs[static_cast<std::size_t>(j)])});
            if (m.preferred() == Side::Theirs) {
                p.adds.push_back({Side::Theirs, addedTheirs[static_cast<std::size_t>(j)], {}});
                continue;
            }
        }
        // Reached by a record that ours alone added, by one added alike on both sides, and by a
        // conflict settled for ours.
        p.adds.push_back({Side::Ours, addedOurs[i], {}});
    }
    // Matched records of theirs were dealt with in the loop above, so just the unmatched ones are
    // left to add.
    for (std::size_t j = 0; j < addedTheirs.size(); ++j)
        if (same.bToA[j] < 0)
            p.adds.push_back({Side::Theirs, addedTheirs[j], {}});
}

// Plans every kind from the three inputs before the first write to the merged map, so no plan
// depends on what another kind's merge has already changed.
void mergeRecords(Merger& m)
{
    std::vector<KindPlan> plans;
    for (const KindDef& def : kindDefs()) {
        // This reference is good until the next emplace_back, which may move the plans in memory;
        // it is not kept beyond the loop body.
        KindPlan& p = plans.emplace_back();
        p.def = &def;
        p.base = def.records(m.base);
        p.ours = def.records(m.ours);
        p.theirs = def.records(m.theirs);
        p.toOurs = match(def, p.base, p.ours);
        p.toTheirs = match(def, p.base, p.theirs);
        planKind(m, p);
    }
    const auto recordOf = [](const KindPlan& p, Side side, std::size_t i) -> const Record& {
        return side == Side::Ours ? p.ours[i] : p.theirs[i];
    };
    // New records first, all kinds (so that references between them find
    // their targets), then the columns, then what goes.
    for (KindPlan& p : plans)
        for (KindPlan::Add& a : p.adds) {
            const Record& r = recordOf(p, a.side, a.from);
            a.place = p.def->create(m.merged, m.sideMap(a.side), r);
            if (!a.place)
                m.conflicts.push_back({kindName(p.def->kind), r.label, "added",
                                       a.side == Side::Ours ? "added" : "", a.side == Side::Theirs ? "added" : ""});
        }
    for (KindPlan& p : plans) {
        const KindDef& def = *p.def;
        for (const KindPlan::Copy& c : p.copies)
            if (const auto at = def.find(m.merged, p.base[c.base]))
                def.columns[c.column].copy(m.sideMap(c.side), recordOf(p, c.side, c.from).place, m.merged, *at);
        // A new record gets all its columns from its own side, in this second pass, when the
        // records of every kind that could be created exist.
        for (const KindPlan::Add& a : p.adds)
            if (a.place)
                for (const Column& column : def.columns)
                    column.copy(m.sideMap(a.side), recordOf(p, a.side, a.from).place, m.merged, *a.place);
    }
    for (auto p = plans.rbegin(); p != plans.rend(); ++p) {
        // Later positions first, so that the earlier ones stay where they are.
        std::vector<std::size_t> removes = p->removes;
        // Sorts by slot and then by sub, both descending: places 4/0, 7/0 and 4/2 are removed in
        // the order 7/0, 4/2, 4/0.
        std::sort(removes.begin(), removes.end(), [&](std::size_t x, std::size_t y) {
            const Place a = p->base[x].place, b = p->base[y].place;
            return a.slot != b.slot ? a.slot > b.slot : a.sub > b.sub;
        });
        for (std::size_t b : removes) {
            if (!p->def->remove) {
                // Kept (its line stays), and said so.
                m.conflicts.push_back({kindName(p->def->kind), p->base[b].label, "record",
                                       p->toOurs.aToB[b] < 0 ? "removed, kept by the merge" : "kept",
                                       p->toTheirs.aToB[b] < 0 ? "removed, kept by the merge" : "kept"});
                continue;
            }
            if (const auto at = p->def->find(m.merged, p->base[b]))
                p->def->remove(m.merged, *at);
        }
    }
}

void mergeOverlay(Merger& m)
{
    for (std::size_t cell = 0; cell < kOverlayCells; ++cell) {
        const unsigned b = overlayAt(m.base, cell), o = overlayAt(m.ours, cell), t = overlayAt(m.theirs, cell);
        // Most of the work is skipped here when neither side touched the cell, before texts are
        // formatted for a conflict that cannot arise.
        if (o == b && t == b)
            continue;
        char oText[8], tText[8];
        std::snprintf(oText, sizeof oText, "%04X", o);
        std::snprintf(tText, sizeof tText, "%04X", t);
        const auto side = m.choose(b, o, t, "overlay", overlayCellName(cell), "cell", oText, tText);
        if (!side)
            continue;
        // The value joins two layers: the overlay in the high byte and its data in the low byte.
        // 1A05 is written as overlay 1A with data 05, so a cell never gets its overlay from one
        // side and its data from the other.
        const unsigned v = *side == Side::Ours ? o : t;
        // Cells are counted row by row, u first. With 512 cells a side, cell 1034 is u 10, v 2.
        const Coordinate c{static_cast<std::int32_t>(cell % kOverlaySide), static_cast<std::int32_t>(cell / kOverlaySide)};
        overlayPack_setPos(map_getOverlayPack(m.merged), c, static_cast<std::uint8_t>(v >> 8));
        overlayDataPack_setPos(map_getOverlayDataPack(m.merged), c, static_cast<std::uint8_t>(v & 0xFF));
    }
}

std::string tileText(const Map& map)
{
    const std::string* text = mapPack_getIsoMapPack5(map_getMapPack(map));
    return text ? *text : std::string();
}

// Joins the four size numbers and the picture text into one string, so that a change to either
// counts as a change of the whole preview. A missing picture compares equal to an empty one.
std::string previewKey(const Map& map)
{
    const PreviewPack& p = map_getPreviewPack(map);
    const std::string* text = previewPack_getPreviewPack(p);
    return std::to_string(previewPack_getSizeX(p)) + "," + std::to_string(previewPack_getSizeY(p)) + "," +
           std::to_string(previewPack_getSizeWidth(p)) + "," + std::to_string(previewPack_getSizeHeight(p)) + ":" +
           (text ? *text : std::string());
}

// The tile and preview packs are taken whole from the side that changed
// them: the editor does not write tiles of its own.
void mergePacks(Merger& m)
{
    {
        const std::string b = tileText(m.base), o = tileText(m.ours), t = tileText(m.theirs);
        std::optional<Side> side;
        // When both sides changed the pack and their texts differ, the decoded cells are compared
        // too. Equal cells in equal order mean the same tiles packed differently, so ours is taken
        // and no conflict is listed.
        if (o != t && o != b && t != b && tileCells(m.ours) && tileCells(m.theirs)) {
            const auto oc = tileCells(m.ours), tc = tileCells(m.theirs);
            const auto same = [](const TileCell& x, const TileCell& y) { return x.cell == y.cell && x.value == y.value; };
            if (oc->size() == tc->size() && std::equal(oc->begin(), oc->end(), tc->begin(), same))
                side = Side::Ours;
        }
        if (!side)
            side = m.choose(b, o, t, "tiles", "[IsoMapPack5]", "pack", "changed", "changed");
        // An empty `side` equals neither value, so the merged map then keeps the base's pack.
        if (side == Side::Theirs)
            mapPack_setIsoMapPack5(map_getMapPack(m.merged), t);
        else if (side == Side::Ours)
            mapPack_setIsoMapPack5(map_getMapPack(m.merged), o);
    }
    const auto side = m.choose(previewKey(m.base), previewKey(m.ours), previewKey(m.theirs), "preview",
                               "[PreviewPack]", "picture", "changed", "changed");
    if (side) {
        const PreviewPack& from = map_getPreviewPack(m.sideMap(*side));
        PreviewPack& to = map_getPreviewPack(m.merged);
        // The sizes and the picture are copied together from one map, so they always belong to
        // each other.
        previewPack_setSizeX(to, previewPack_getSizeX(from));
        previewPack_setSizeY(to, previewPack_getSizeY(from));
        previewPack_setSizeWidth(to, previewPack_getSizeWidth(from));
        previewPack_setSizeHeight(to, previewPack_getSizeHeight(from));
        const std::string* text = previewPack_getPreviewPack(from);
        previewPack_setPreviewPack(to, text ? *text : std::string());
    }
}

// An unknown section's lines by key: the text before '=' (the whole line
// when it has none), the n-th line of a key repeated as "key#n".
std::vector<std::pair<std::string, std::string>> keyedLines(const KeptSection& s)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::map<std::string, int> seen;
    for (const std::string& line : s.lines) {
        // A line without '=' makes find return npos, and substr then takes the whole line. Lines
        // "a=1", "a=2" and "a=3" get the keys "a", "a#1" and "a#2", each paired with its full
        // line, so repeated keys can be merged one by one.
        const std::string key = line.substr(0, line.find('='));
        const int n = seen[key]++;
        out.emplace_back(n ? key + "#" + std::to_string(n) : key, line);
    }
    return out;
}

// Answers a pointer into the given list, which must stay unchanged while it is used, or null when
// no section has the name. The first match counts.
const KeptSection* findSection(const std::vector<KeptSection>& sections, const std::string& name)
{
    for (const KeptSection& s : sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

std::vector<KeptSection> mergeUnknown(Merger& m)
{
    const std::vector<KeptSection> base = keptSections(m.base), ours = keptSections(m.ours),
                                   theirs = keptSections(m.theirs);
    // Names are listed once, in the base's order, followed by sections new in ours and then those
    // new in theirs. The merged sections keep this order.
    std::vector<std::string> names;
    for (const auto* list : {&base, &ours, &theirs})
        for (const KeptSection& s : *list)
            if (std::find(names.begin(), names.end(), s.name) == names.end())
                names.push_back(s.name);
    std::vector<KeptSection> out;
    const std::string kind = kindName(Kind::Unknown);
    for (const std::string& name : names) {
        const KeptSection* b = findSection(base, name);
        const KeptSection* o = findSection(ours, name);
        const KeptSection* t = findSection(theirs, name);
        // A missing section becomes an empty optional, which differs from a section with no lines.
        // This lets the comparisons below treat adding and removing as changes.
        const auto text = [](const KeptSection* s) { return s ? std::optional<std::string>(sectionText(*s)) : std::nullopt; };
        const auto bt = text(b), ot = text(o), tt = text(t);
        // Both sides agree or theirs kept the base, so ours decides. If ours does not have the
        // section, nothing is added and the section is gone.
        if (ot == tt || tt == bt) {
            if (o)
                out.push_back(*o);
            continue;
        }
        if (ot == bt) {
            if (t)
                out.push_back(*t);
            continue;
        }
        // The base has the section in this case: had it been missing there too, the side without
        // it would have equalled the base and been handled above.
        if (!o || !t) {
            // Removed on one side, changed on the other.
            m.conflicts.push_back({kind, name, "section", o ? "changed" : "removed", t ? "changed" : "removed"});
            if (const KeptSection* keep = m.preferred() == Side::Ours ? o : t)
                out.push_back(*keep);
            continue;
        }
        // Both changed it: line by line, keyed.
        const auto bl = b ? keyedLines(*b) : std::vector<std::pair<std::string, std::string>>{};
        const auto ol = keyedLines(*o), tl = keyedLines(*t);
        std::vector<std::string> keys;
        for (const auto* list : {&bl, &ol, &tl})
            for (const auto& [key, line] : *list)
                if (std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
        const auto lineOf = [](const std::vector<std::pair<std::string, std::string>>& list, const std::string& key) {
            for (const auto& [k, line] : list)
                if (k == key)
                    return std::optional<std::string>(line);
            return std::optional<std::string>();
        };
        KeptSection merged{name, o->header, {}};
        for (const std::string& key : keys) {
            const auto bv = lineOf(bl, key), ov = lineOf(ol, key), tv = lineOf(tl, key);
            const auto side = m.choose(bv, ov, tv, kind, name, key, ov.value_or("removed"), tv.value_or("removed"));
            // An empty value stands for a removed line. If ours dropped "a=1" while base and
            // theirs still have it, ours is chosen, its value is empty and no line is written.
            const auto& v = !side ? bv : *side == Side::Ours ? ov : tv;
            if (v)
                merged.lines.push_back(*v);
        }
        out.push_back(std::move(merged));
    }
    return out;
}

void writeUnknown(Merger& m, std::vector<KeptSection> sections)
{
    const std::string conflictHeader = std::string("[") + kMergeConflictSection + "]";
    if (!m.conflicts.empty()) {
        // Conflicts are added to a listing that is already there, so its earlier lines stay. The
        // pointer is taken again after push_back, which may move the sections.
        KeptSection* listing = nullptr;
        for (KeptSection& s : sections)
            if (s.name == conflictHeader)
                listing = &s;
        if (!listing) {
            sections.push_back({conflictHeader, conflictHeader, {}});
            listing = &sections.back();
        }
        // Numbers go on from the count of lines: a listing with two lines gets its next conflict
        // as "3=...".
        int next = static_cast<int>(listing->lines.size()) + 1;
        for (const MergeConflict& c : m.conflicts)
            listing->lines.push_back(std::to_string(next++) + "=" + merge_formatConflict(c));
    }
    Unknown& unknown = map_getUnknown(m.merged);
    // The old content is cleared first, because the merged map still holds the base's unknown
    // sections and the given list replaces them all.
    unknown_reset(unknown);
    for (const KeptSection& s : sections)
        unknown_addData(unknown, sectionText(s));
}

// `base` with only `side`'s changes made, as the merge makes them.
std::unique_ptr<Map> withChangesOf(const Map& base, const Map& side)
{
    std::unique_ptr<Map> out = map_create(map_getTypes(base));
    MPR_readMapText(*out, MPR_writeMapText(base));
    Merger m{base, side, base, *out, MergePrefer::Ours, {}};
    mergeRecords(m);
    mergeOverlay(m);
    mergePacks(m);
    std::vector<KeptSection> sections = mergeUnknown(m);
    // Cleared before the write so that no conflict listing enters a map that is used just for
    // comparison.
    m.conflicts.clear();
    writeUnknown(m, std::move(sections));
    return out;
}

// What the records do not hold (a key Quib does not know in a section it
// knows, a value kept as read) is merged by nobody. What of a side's
// written text the base with that side's changes alone still lacks (or
// still has) is such a change; one the merged map does not show either is
// listed as a conflict, so that no change is lost unseen. Unknown sections
// are merged line by line already and the packs are compared decoded.
void listWhatDidNotCarryOver(Merger& m, const std::vector<KeptSection>& unknown)
{
    std::vector<std::string> skip = {"[OverlayPack]", "[OverlayDataPack]", "[IsoMapPack5]", "[PreviewPack]"};
    for (const KeptSection& s : unknown)
        skip.push_back(s.name);
    using Lines = std::vector<std::string>;
    using Sections = std::map<std::string, Lines>;
    const Sections merged = writtenSections(m.merged);
    const Sections sides[2] = {writtenSections(m.ours), writtenSections(m.theirs)};
    const Sections alone[2] = {writtenSections(*withChangesOf(m.base, m.ours)),
                               writtenSections(*withChangesOf(m.base, m.theirs))};
    const auto linesIn = [](const Sections& s, const std::string& name) {
        const auto it = s.find(name);
        return it == s.end() ? Lines{} : it->second;
    };
    // std::set_difference and the set_intersection below need sorted input, so the lines from
    // writtenSections must be in sorted order. Repeated lines are matched one for one.
    const auto minus = [](const Lines& a, const Lines& b) {
        Lines out;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
        return out;
    };
    // Derived from the records: numbered afresh by every save.
    const auto derived = [](const std::string& line) { return line.rfind("NodeCount=", 0) == 0; };
    std::vector<std::string> names;
    for (const Sections* s : {&sides[0], &sides[1], &alone[0], &alone[1]})
        for (const auto& [name, lines] : *s)
            if (std::find(names.begin(), names.end(), name) == names.end() &&
                std::find(skip.begin(), skip.end(), name) == skip.end())
                names.push_back(name);
    for (const std::string& name : names) {
        const Lines now = linesIn(merged, name);
        std::string lost[2];
        for (int side = 0; side < 2; ++side) {
            const Lines s = linesIn(sides[side], name), a = linesIn(alone[side], name);
            // Finds lines the side has that neither its changes alone nor the merged map show.
            // With side lines A=1 and B=2, and A=1 in both others, the text is "+B=2".
            for (const std::string& line : minus(minus(s, a), now))
                if (!derived(line))
                    lost[side] += (lost[side].empty() ? "+" : " | +") + line;
            // The opposite case: lines the side no longer has, which its changes alone left in
            // place. They are listed with "-" if the merged map still shows them.
            const Lines notRemoved = minus(a, s);
            Lines stayed;
            std::set_intersection(notRemoved.begin(), notRemoved.end(), now.begin(), now.end(),
                                  std::back_inserter(stayed));
            for (const std::string& line : stayed)
                if (!derived(line))
                    lost[side] += (lost[side].empty() ? "-" : " | -") + line;
        }
        if (!lost[0].empty() || !lost[1].empty())
            m.conflicts.push_back({"kept text", name, "lines not merged", lost[0].empty() ? "none" : lost[0],
                                   lost[1].empty() ? "none" : lost[1]});
    }
}

} // namespace

// The text check has to follow the three passes that change the merged map and come before
// writeUnknown, so that what it finds is in the written listing as well as in the answer.
std::vector<MergeConflict> merge_maps(const Map& base, const Map& ours, const Map& theirs, Map& merged,
                                      MergePrefer prefer)
{
    Merger m{base, ours, theirs, merged, prefer, {}};
    mergeRecords(m);
    mergeOverlay(m);
    mergePacks(m);
    std::vector<KeptSection> sections = mergeUnknown(m);
    listWhatDidNotCarryOver(m, sections);
    writeUnknown(m, std::move(sections));
    return m.conflicts;
}

// Gives for example "overlay; 12,4; cell; ours 1A05; theirs 1A06". The parts are joined as they
// are, without escaping.
std::string merge_formatConflict(const MergeConflict& c)
{
    return c.kind + "; " + c.identity + "; " + c.field + "; ours " + c.ours + "; theirs " + c.theirs;
}

std::vector<std::pair<std::string, std::string>> merge_conflictLines(const Map& map)
{
    std::vector<std::pair<std::string, std::string>> out;
    const std::string header = std::string("[") + kMergeConflictSection + "]";
    for (const KeptSection& s : keptSections(map))
        if (s.name == header)
            for (const std::string& line : s.lines) {
                const std::size_t eq = line.find('=');
                // Splits at the first '=', so later ones stay in the text. A line without one
                // becomes a key with an empty text.
                out.emplace_back(line.substr(0, eq), eq == std::string::npos ? std::string() : line.substr(eq + 1));
            }
    return out;
}

} // namespace quib
