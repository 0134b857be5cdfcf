/*
 * Edits tunnels stored in a fixed-capacity table and converts them to and from the lines of the
 * [Tubes] section. Slot handling goes to the shared recordTable_ helpers, while the path code
 * walks from the start cell step by step to find a position. Changing the start or a step drops
 * the end cell kept from the file, so tube_write then works out the end by walking the path.
 * tube_readLine fills a free slot through the same setters and stores the kept end and tail last.
 * Lines it cannot place are kept as text and written after the tunnels.
 */
#include "document/Tube.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/PlaceLine.h"

#include <algorithm>

namespace quib {

namespace {

constexpr int kCap = kTubeCapacity;

bool inTable(int i) { return recordTable_inTable<kCap>(i); }
bool inPath(int k) { return k >= 0 && k < kTubeSteps; }

// The path changed: the end cell the file gave no longer holds.
void pathChanged(Tube& t) { t.keptEnd.reset(); }

// Replacing step d by two steps e1, e2 with e1 + e2 = d, bending the path out
// by one cell (clockwise first, then back).
constexpr std::int16_t kSplitFirst[8] = {1, 2, 3, 4, 5, 6, 7, 0};
constexpr std::int16_t kSplitSecond[8] = {6, 0, 0, 2, 2, 4, 4, 6};

// Indexed by direction. Neighbouring entries are one turn apart, which the turn functions rely on,
// and entries four apart cancel out: 1 is (1, -1) and 5 is (-1, 1).
constexpr Coordinate kSteps[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

Coordinate add(Coordinate a, Coordinate b) { return Coordinate{a.u + b.u, a.v + b.v}; }

// One comma-separated field of a [Tubes] value: a whole "%d" number and
// nothing else. Advances `pos` past the field and its comma.
struct FieldReader {
    std::string_view text;
    std::size_t pos = 0;
    bool done = false; // no further field

    std::optional<long long> next()
    {
        if (done)
            return std::nullopt;
        const std::size_t end = std::min(text.find(',', pos), text.size());
        const auto v = placeLine_wholeNumber(text.substr(pos, end - pos));
        if (!v)
            return std::nullopt;
        // After the last field `pos` stays at that field's start, so `done` is what tells rest()
        // that nothing is left. A trailing comma is not the end: for "5," the next field is empty
        // and rest() still gives ",".
        if (end == text.size())
            done = true;
        else
            pos = end + 1;
        return v;
    }
    // What was not read, with the comma that separates it from the last
    // field read ("" when everything was read).
    std::string_view rest() const { return done || pos == 0 ? std::string_view{} : text.substr(pos - 1); }
};

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::unique_ptr<Tubes> tube_create() { return placeLine_create<Tubes>("tunnels"); }

void tube_reset(Tubes& r) { placeLine_reset(r); }

void tube_destroy(std::unique_ptr<Tubes>& r) { r.reset(); }

void tube_resetSpecific(Tubes& r, int i) { recordTable_resetSpecific<kCap>(r, i); }

int tube_getFree(const Tubes& r) { return recordTable_getFree<kCap>(r); }

std::int16_t tube_isActive(const Tubes& r, int i) { return recordTable_isActive<kCap>(r, i); }

void tube_setActive(Tubes& r, int i, std::int16_t flag) { recordTable_setActive<kCap>(r, i, flag); }

int tube_nextActive(const Tubes& r, int after) { return recordTable_nextActive<kCap>(r, after); }

Coordinate tube_getStart(const Tubes& r, int i) { return recordTable_get<kCap>(r, i, &Tube::start); }

void tube_setStart(Tubes& r, int i, Coordinate start)
{
    recordTable_change<kCap>(r, i, [&](Tube& t) {
        t.start = start;
        pathChanged(t);
    });
}

std::int16_t tube_getExitDirection(const Tubes& r, int i) { return recordTable_get<kCap>(r, i, &Tube::exitDirection); }

void tube_setExitDirection(Tubes& r, int i, std::int16_t direction)
{
    // The exit direction is not part of the path, so the kept end cell stays valid here.
    if (inTable(i))
        recordTable_hold(r, i).exitDirection = direction;
}

std::int16_t tube_getDirection(const Tubes& r, int i, int k)
{
    return inTable(i) && inPath(k) ? recordTable_slot(r, i).directions[k] : std::int16_t{-1};
}

void tube_setDirection(Tubes& r, int i, int k, int direction)
{
    if (!inTable(i) || !inPath(k))
        return;
    Tube& t = recordTable_use(r, i);
    // The sign is tested first because % keeps it in C++: -3 % 8 is -3, which is no valid entry. A
    // turn past the last direction wraps, so 8 becomes 0.
    t.directions[k] = static_cast<std::int16_t>(direction < 0 ? -1 : direction % 8);
    pathChanged(t);
}

Coordinate tube_dir2Pos(int direction) { return direction >= 0 && direction < 8 ? kSteps[direction] : Coordinate{}; }

Coordinate tube_getTubePos(const Tubes& r, int i, int n)
{
    if (!inTable(i) || n < 0 || n > kTubeSteps)
        return Coordinate{};
    const Tube& t = recordTable_slot(r, i);
    Coordinate c = t.start;
    // An entry of -1 adds (0, 0), so walking all 100 entries gives the end of a path of any
    // length.
    for (int k = 0; k < n; ++k)
        c = add(c, tube_dir2Pos(t.directions[k]));
    return c;
}

int tube_getTubeSegment(const Tubes& r, int i, Coordinate cell)
{
    if (!inTable(i))
        return -1;
    const Tube& t = recordTable_slot(r, i);
    Coordinate c = t.start;
    // Each cell is compared before its step is taken. With two steps in use, the end cell is met
    // at k = 2, where the unused entry leaves `c` in place. The end of a full path comes after the
    // last comparison and is not found unless the path crosses it earlier.
    for (int k = 0; k < kTubeSteps; ++k) {
        if (c == cell)
            return k;
        c = add(c, tube_dir2Pos(t.directions[k]));
    }
    return -1;
}

bool tube_insertSegment(Tubes& r, int i, int k)
{
    if (!inTable(i) || !inPath(k))
        return false;
    const auto& now = recordTable_slot(r, i).directions;
    if (now[k] == -1) {
        tube_setDirection(r, i, k, k > 0 ? now[k - 1] : 0);
        return true;
    }
    // Splitting a step needs one more entry; a full path would lose its
    // last step and move its end.
    if (now[kTubeSteps - 1] != -1)
        return false;
    Tube& t = recordTable_use(r, i);
    auto& d = t.directions;
    const int old = d[k] & 7;
    // Entries k + 1 to 98 move up by one, copied from the back because the ranges overlap. The
    // last entry is known to be -1 here, so overwriting it loses no step. That check also rules
    // out k = 99, which keeps d[k + 1] inside the array.
    std::copy_backward(d.begin() + k + 1, d.end() - 1, d.end());
    // Direction 2, (1, 0), becomes 3 then 0: (1, 1) + (0, -1) = (1, 0), so the cells after the
    // bend stay where they were.
    d[k] = kSplitFirst[old];
    d[k + 1] = kSplitSecond[old];
    pathChanged(t);
    return true;
}

void tube_deleteSegment(Tubes& r, int i, int k)
{
    // A slot the vector does not hold has no steps to remove.
    if (!inTable(i) || !inPath(k) || static_cast<std::size_t>(i) >= r.records.size())
        return;
    Tube& t = r.records[static_cast<std::size_t>(i)];
    std::copy(t.directions.begin() + k + 1, t.directions.end(), t.directions.begin() + k);
    t.directions[kTubeSteps - 1] = -1;
    pathChanged(t);
}

void tube_turnSegmentClockwise(Tubes& r, int i, int k)
{
    const int d = tube_getDirection(r, i, k);
    if (d >= 0)
        tube_setDirection(r, i, k, d + 1);
}

void tube_turnSegmentCounterclockwise(Tubes& r, int i, int k)
{
    const int d = tube_getDirection(r, i, k);
    // Adding 7 modulo 8 is one step back without going negative, which would store -1: 0 becomes 7
    // and 3 becomes 2.
    if (d >= 0)
        tube_setDirection(r, i, k, d + 7);
}

void tube_readLine(Map& map, std::string_view line)
{
    Tubes& r = map_getTubes(map);
    std::string_view key, value;
    if (!text_splitKeyValue(line, key, value) || !allDigits(key)) {
        keptLines_add(r.kept, line);
        return;
    }
    FieldReader fields{value};
    const auto startU = fields.next();
    const int i = tube_getFree(r);
    if (!startU || i == kTubeNone) {
        keptLines_add(r.kept, line);
        return;
    }
    // Fields the line lacks keep their reset values.
    std::optional<long long> head[4];
    for (auto& h : head)
        if (!(h = fields.next()))
            break;
    // A free slot may still hold values, such as an exit direction set while it was not in use, so
    // it is reset before the fields go in.
    tube_resetSpecific(r, i);
    tube_setStart(r, i, coordinate_make(static_cast<std::int32_t>(*startU), static_cast<std::int32_t>(head[0].value_or(0))));
    tube_setExitDirection(r, i, text_to16(head[1].value_or(0)));
    if (head[3]) {
        int k = 0;
        while (k < kTubeSteps) {
            const auto d = fields.next();
            if (!d)
                break;
            // The remainder is taken before narrowing to int, since a large value narrowed first
            // could turn negative and be stored as -1.
            tube_setDirection(r, i, k++, *d < 0 ? -1 : static_cast<int>(*d % 8));
        }
    }
    Tube& t = r.records[static_cast<std::size_t>(i)];
    // This must follow the setters above, because each change of start or direction clears
    // keptEnd.
    if (head[2] && head[3])
        t.keptEnd = coordinate_make(static_cast<std::int32_t>(*head[2]), static_cast<std::int32_t>(*head[3]));
    t.keptTail = fields.rest();
}

void tube_write(const Map& map, std::string& out)
{
    const Tubes& r = map_getTubes(map);
    int number = 0;
    recordTable_forEachActive<kCap>(r, [&](int i, const Tube& t) {
        // `number` counts the tunnels written, not slots: with slots 0 and 2 in use, slot 2 is
        // written as 1.
        const Coordinate end = t.keptEnd ? *t.keptEnd : tube_getTubePos(r, i, kTubeSteps);
        // "number=u,v,exit,end u,end v" and the directions, straight into
        // the output.
        text_appendInt(out, number++);
        const long long head[] = {t.start.u, t.start.v, t.exitDirection, end.u, end.v};
        char separator = '=';
        for (const long long field : head) {
            out += separator;
            text_appendInt(out, field);
            separator = ',';
        }
        for (const auto d : t.directions) {
            out += ',';
            text_appendInt(out, d);
        }
        out += t.keptTail;
        out += "\r\n";
    });
    keptLines_write(r.kept, out);
}

} // namespace quib
