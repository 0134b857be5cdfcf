/*
 * Turns the text of an object's section line into field values and back, so that text a value
 * cannot reproduce survives a load and save. On reading, one ObjectLineScan moves along the line:
 * the key first, then a comma and a text for each field, and a failed piece clears its ok flag so
 * that the later readers do nothing. Number fields whose stored value would print differently
 * leave their text in ObjectKeptNumbers under the field's position, and objectLine_format looks it
 * up by the same position. Tags stay as text until objectLine_resolveTag runs, which needs the
 * triggers to be in the map already.
 */
#include "document/ObjectLine.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/House.h"
#include "document/Triggers.h"
#include "typedb/ObjectInfo.h"

#include <algorithm>

namespace quib {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
} // namespace

bool objectLine_key(ObjectLineScan& s)
{
    std::size_t i = s.pos;
    while (i < s.line.size() && isDigit(s.line[i]))
        ++i;
    // At least one digit must stand directly before the "=": "12=A" leaves pos at 3, while "=A"
    // and "12 =A" fail with pos unmoved.
    if (i == s.pos || i >= s.line.size() || s.line[i] != '=') {
        s.ok = false;
        return false;
    }
    s.pos = i + 1;
    return true;
}

bool objectLine_number(ObjectLineScan& s, long long& out)
{
    if (!s.ok)
        return false;
    std::size_t i = s.pos;
    while (i < s.line.size() && isSpace(s.line[i]))
        ++i;
    const std::size_t start = i;
    if (i < s.line.size() && (s.line[i] == '+' || s.line[i] == '-'))
        ++i;
    const std::size_t digits = i;
    while (i < s.line.size() && isDigit(s.line[i]))
        ++i;
    // On failure neither pos nor out has changed, though blanks or a sign may have been looked at.
    if (i == digits)
        return s.ok = false;
    out = text_toLong(s.line.substr(start, i - start)).value_or(0);
    s.pos = i;
    return true;
}

// Yields the value, where its digits end and whether printing the value gives the same text, all
// in one pass. The value saturates at kMax on both sides of zero, so the negation at the end
// cannot overflow.
std::optional<ObjectLineNumber> objectLine_scanNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    const bool blanks = i > 0;
    const bool negative = i < text.size() && text[i] == '-';
    const bool plus = i < text.size() && text[i] == '+';
    if (negative || plus)
        ++i;
    // The value as text_toLong reads it (saturating), in the same scan.
    constexpr unsigned long long kMax = 0x7FFFFFFFFFFFFFFFull;
    const std::size_t digits = i;
    unsigned long long v = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const auto d = static_cast<unsigned>(text[i] - '0');
        // Eighteen digits cannot overflow; from the nineteenth on it saturates.
        if (i - digits < 18)
            v = v * 10 + d;
        else
            v = v > (kMax - d) / 10 ? kMax : v * 10 + d;
    }
    if (i == digits)
        return std::nullopt;
    const long long value = static_cast<long long>(std::min(v, kMax));
    // Up to eighteen digits the value is exact; longer texts are checked by
    // text_spellsInt.
    const std::size_t n = i - digits;
    // A zero in front is only canonical when it stands alone: "0" is spelled, but "007" (n is 3)
    // and "-0" are not. Trailing text such as "5x" fails because i stops before the end.
    const bool spelled = !blanks && !plus && i == text.size() && n <= 18 &&
                         !(text[digits] == '0' && (n > 1 || negative));
    return ObjectLineNumber{negative ? -value : value, i, spelled};
}

bool objectLine_spells(std::string_view text, const std::optional<ObjectLineNumber>& number, long long stored)
{
    if (number && number->spelled && number->value == stored)
        return true;
    // Also reached when the stored value differs from the number read, so the text is judged
    // against what the field really holds.
    return text_spellsInt(text, stored);
}

const std::string* objectKeptNumbers_find(const ObjectKeptNumbers& k, int position)
{
    for (const auto& [p, text] : k.texts)
        if (p == position)
            return &text;
    return nullptr;
}

void objectKeptNumbers_set(ObjectKeptNumbers& k, int position, std::string text)
{
    // Replacing an existing entry keeps one text per position, which objectKeptNumbers_find relies
    // on since it returns the first match.
    for (auto& [p, t] : k.texts)
        if (p == position) {
            t = std::move(text);
            return;
        }
    k.texts.emplace_back(position, std::move(text));
}

void objectKeptNumbers_forget(ObjectKeptNumbers& k, int position)
{
    std::erase_if(k.texts, [&](const auto& e) { return e.first == position; });
}

// The min keeps substr from throwing when pos lies beyond the end of the line.
std::string_view objectLine_rest(const ObjectLineScan& s) { return s.line.substr(std::min(s.pos, s.line.size())); }

void objectLine_readNumber(ObjectLineScan& s, std::int16_t& field, ObjectKeptNumbers& kept)
{
    std::string_view text;
    // A line that ends early leaves the field at its previous value and keeps no text.
    if (!(objectLine_comma(s) && objectLine_text(s, text)))
        return;
    const auto n = objectLine_leadingNumber(text);
    if (n)
        field = text_to16(n->value);
    // The comparison uses the field after narrowing: "70000" cannot equal any 16-bit value, so its
    // text is kept. objectLine_comma has already advanced s.field to this field's position.
    if (!objectLine_spells(text, n, field))
        objectKeptNumbers_set(kept, s.field, std::string(text));
}

void objectLine_readNumbers(ObjectLineScan& s, ObjectKeptNumbers& kept, std::initializer_list<std::int16_t*> fields)
{
    for (std::int16_t* f : fields)
        objectLine_readNumber(s, *f, kept);
}

void objectLine_readAction(const TypeDatabase& db, ObjectLineScan& s, std::int16_t& action,
                           std::optional<std::string>& kept)
{
    std::string_view text;
    if (!(objectLine_comma(s) && objectLine_text(s, text)))
        return;
    action = objectInfo_getShortNamedAction(db, text);
    // An index out of range stays in the action; the kept text is what gets written for it.
    if (!(action >= 0 && action < objectInfo_numActions(db)))
        kept = std::string(text);
}

void objectLine_readTag(ObjectLineScan& s, std::optional<std::string>& kept)
{
    std::string_view text;
    if (objectLine_comma(s) && objectLine_text(s, text) && text != "None")
        kept = std::string(text);
}

void objectLine_readTail(const ObjectLineScan& s, std::string& tail)
{
    // After a missing comma ok is false, so the tail is left as it was.
    if (s.ok)
        tail = std::string(objectLine_rest(s));
}

std::int16_t objectLine_readOwner(Map& map, std::string_view name, std::optional<std::string>& kept)
{
    // May add a house to the map, so the owner has to be looked up before the houses are consulted
    // for the kept name.
    const std::int16_t owner = house_getNamedOrDeclare(map, name);
    kept = house_keepName(map_getHouses(map), owner, name);
    return owner;
}

std::string objectLine_ownerName(const Map& map, std::int16_t owner, const std::optional<std::string>& kept)
{
    const bool keptWritten = kept && !(owner >= 0 && owner < kHouseSlots);
    std::string name = house_writeName(map_getHouses(map), owner, kept);
    // A slot without a name (a house the user removed) would leave the
    // field empty; an empty owner kept as read is written back empty.
    if (name.empty() && !keptWritten)
        name = house_getName(map_getHouses(map), kNoHouse);
    return name;
}

std::string objectLine_typeName(const TypeDatabase& db, std::int16_t type, const std::optional<std::string>& kept,
                                std::string (*shortName)(const TypeDatabase&, int))
{
    return kept ? *kept : shortName(db, type);
}

std::string objectLine_actionName(const TypeDatabase& db, std::int16_t action, const std::optional<std::string>& kept)
{
    return kept ? *kept : objectInfo_getActionShortName(db, action);
}

std::string objectLine_tagName(const Map& map, std::int32_t trigger, const std::optional<std::string>& kept)
{
    // A valid trigger index takes precedence over a kept text, which counts only when the index is
    // out of range.
    if (trigger >= 0 && trigger < kTriggerCapacity) {
        // A trigger without a tag cannot be named in the file.
        const std::uint32_t id = trigger_getTagID(map_getTriggers(map), trigger);
        if (id != 0)
            return text_format("%.8X", static_cast<unsigned>(id));
        return "None";
    }
    return kept ? *kept : std::string("None");
}

void objectLine_resolveTag(const Map& map, std::int32_t& trigger, std::optional<std::string>& kept)
{
    if (!kept)
        return;
    // Only a tag spelled as the writer spells IDs names a tag: "0d61b3f0"
    // or "abc" would come back as another tag's ID; they stay as read.
    const auto parsed = text_parseID(*kept);
    if (!parsed)
        return;
    const std::uint32_t id = *parsed;
    // Tag ID 0 is what a trigger without a tag carries; it names nothing.
    if (id == 0)
        return;
    const std::int32_t t = trigger_getTagIDd(map_getTriggers(map), id);
    if (t >= 0 && t < kTriggerCapacity) {
        trigger = t;
        // Dropped only once a trigger is found; otherwise index and text both stay untouched and
        // the text is written back.
        kept.reset();
    }
}

std::int32_t objectLine_afterTriggerDeleted(std::int32_t trigger, std::int32_t index)
{
    // Deleting a trigger moves the later ones down by one: with index 3, a reference to 5 becomes
    // 4, 3 becomes kTriggerNone and 2 stays. Values outside the table refer to no trigger and pass
    // through unchanged.
    if (trigger < 0 || trigger >= kTriggerCapacity || trigger < index)
        return trigger;
    return trigger == index ? kTriggerNone : trigger - 1;
}

void ObjectLineField::appendTo(std::string& out) const
{
    if (isNumber_)
        out += std::to_string(number_);
    else
        out.append(text_.data(), text_.size());
}

std::string objectLine_format(long number, const ObjectKeptNumbers& kept,
                              std::initializer_list<ObjectLineField> fields)
{
    std::string out = std::to_string(number);
    out.push_back('=');
    int position = 0;
    for (const ObjectLineField& f : fields) {
        if (position > 0)
            out.push_back(',');
        // Positions count from 0 after the key, as the scan counts them on reading. With "007"
        // kept at position 2, number 4 and fields A, B, 7 give "4=A,B,007". The order of fields
        // must therefore match the order in which they were read.
        if (const std::string* text = objectKeptNumbers_find(kept, position))
            out += *text;
        else
            f.appendTo(out);
        ++position;
    }
    return out;
}

} // namespace quib
