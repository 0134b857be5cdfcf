/*
 * Reads, edits and writes script types, each a numbered list of command and parameter pairs in its
 * own section. scripttype_applySectionLine turns a section line into numbers in lines and stores
 * in lineText what those numbers would not write back. The editing functions keep the two in step:
 * changing a value drops that value's text, and changing the list clears the keys so that the
 * lines count by position again. scripttype_writeSections prefers the stored text and falls back
 * to the numbers. lineText may be shorter than the line list, so an index has to be checked
 * against its size first.
 */
#include "document/ScriptTypes.h"

#include "core/Text.h"
#include "document/IdSections.h"
#include "document/Map.h"
#include "document/TeamTypes.h"

#include <algorithm>

namespace quib {

QUIB_ID_TABLE_DEFINE(scripttype, Scripttypes, kScripttypeNone, "scripttypes", map_getScripttypes, teamtype_onScripttypeDeleted)

namespace {
bool validPosition(int position) { return position >= 0 && position < kScriptLineCapacity; }

// Appends a line without touching the numbering as read.
int appendLine(Scripttypes& t, Scripttype& r) { return idTable_appendLine(t, r, kScriptLineCapacity, kScriptLineNone); }

// The lines are numbered by position from now on; comments stay.
void renumber(Scripttype& r)
{
    // An empty key makes the writer use the line's position; tail and field texts are left alone.
    for (auto& l : r.lineText)
        l.key.clear();
}

using TextField = std::optional<std::string> ScriptLineText::*;

// Sets a field of a line: a changed value forgets the field's text as read
// and the text kept after the parameter; the value the line holds already
// changes nothing.
void setField(Scripttypes& t, int index, int position, std::int32_t ScriptLine::*field, TextField text, std::int32_t v)
{
    Scripttype* r = idTable_record(t, index);
    if (r && validPosition(position)) {
        const auto p = static_cast<std::size_t>(position);
        // The value test applies to active records only, so setting 0 on a free record still
        // brings it into use.
        if (r->active && r->lines[p].*field == v)
            return; // the line's texts as read stay
        // Lines added by scripttype_getNewLine may have no entry here.
        if (p < r->lineText.size()) {
            (r->lineText[p].*text).reset();
            r->lineText[p].tail.clear();
        }
        r->lines[p].*field = v;
        idTable_markActive(t, *r);
    }
}

std::int32_t getField(const Scripttypes& t, int index, int position, std::int32_t ScriptLine::*field)
{
    const Scripttype* r = idTable_activeRecord(t, index);
    return r && validPosition(position) ? r->lines[static_cast<std::size_t>(position)].*field : 0;
}
} // namespace

int scripttype_getNewLine(Scripttypes& t, int index)
{
    // renumber is handed over for this edit, whereas the reader's appendLine passes no such
    // callback and so keeps the file's keys.
    return idTable_getNewLine(t, index, kScriptLineCapacity, kScriptLineNone, renumber);
}

int scripttype_getNumLines(const Scripttypes& t, int index) { return idTable_getNumLines(t, index, kScriptLineNone); }

void scripttype_setCommand(Scripttypes& t, int index, int position, std::int32_t v)
{
    setField(t, index, position, &ScriptLine::command, &ScriptLineText::command, v);
}

void scripttype_setParameter(Scripttypes& t, int index, int position, std::int32_t v)
{
    setField(t, index, position, &ScriptLine::parameter, &ScriptLineText::parameter, v);
}

std::int32_t scripttype_getCommand(const Scripttypes& t, int index, int position)
{
    return getField(t, index, position, &ScriptLine::command);
}

std::int32_t scripttype_getParameter(const Scripttypes& t, int index, int position)
{
    return getField(t, index, position, &ScriptLine::parameter);
}

void scripttype_deleteLine(Scripttypes& t, int index, int position)
{
    Scripttype* r = idTable_record(t, index);
    if (!r || position < 0 || position >= r->numLines)
        return;
    // The whole array shifts, not just the used part, so the last element has to be cleared
    // afterwards.
    std::move(r->lines.begin() + position + 1, r->lines.end(), r->lines.begin() + position);
    r->lines.back() = ScriptLine{};
    --r->numLines;
    if (static_cast<std::size_t>(position) < r->lineText.size())
        r->lineText.erase(r->lineText.begin() + position);
    renumber(*r);
}

bool scripttype_moveLine(Scripttypes& t, int index, int from, int to)
{
    Scripttype* r = idTable_activeRecord(t, index);
    if (!r || from == to || from < 0 || to < 0 || from >= r->numLines || to >= r->numLines)
        return false;
    idTable_moveItem(r->lines, from, to);
    // idTable_moveItem needs an entry at both positions, so lines without texts get empty ones
    // first.
    if (r->lineText.size() < static_cast<std::size_t>(r->numLines))
        r->lineText.resize(static_cast<std::size_t>(r->numLines));
    idTable_moveItem(r->lineText, from, to);
    renumber(*r);
    return true;
}

void scripttype_applySectionLine(Map& map, int index, std::string_view line)
{
    Scripttypes& t = map_getScripttypes(map);
    Scripttype* r = idTable_record(t, index);
    std::string_view key, value;
    if (!r || !idTable_splitSectionLine(*r, line, key, value))
        return;
    if (key == "Name") {
        if (r->nameSeen) {
            idTable_keepSectionLine(*r, line);
            return;
        }
        // Both counts are taken when the first Name arrives. They let the writer place it among
        // the script lines and, at the same position, among the kept lines.
        r->nameAt = r->numLines;
        r->keptBeforeName = r->kept.lines.size();
        scripttype_setName(t, index, value);
        return;
    }
    // Any other key is a script line, placed in file order: "command,
    // parameter"; a part that is missing or unreadable stays 0, text after
    // the parameter is kept.
    const int pos = appendLine(t, *r);
    if (pos == kScriptLineNone) {
        idTable_keepSectionLine(*r, line);
        return;
    }
    const auto comma = value.find(',');
    const auto command = text_toLong(value.substr(0, comma));
    std::optional<long long> parameter;
    std::string_view tail;
    if (comma != std::string_view::npos) {
        const std::string_view rest = value.substr(comma + 1);
        parameter = text_toLong(rest);
        // Finds where the number ends, stepping over blanks, a sign and digits. For "5\t;24" the
        // parameter is 5 and end is 1, so the tail is "\t;24". Without a readable parameter the
        // tail stays empty and the whole rest is kept as parameter text below.
        std::size_t end = 0;
        while (end < rest.size() && (rest[end] == ' ' || rest[end] == '\t'))
            ++end;
        if (end < rest.size() && (rest[end] == '-' || rest[end] == '+'))
            ++end;
        while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9')
            ++end;
        if (parameter)
            tail = rest.substr(end);
    }
    ScriptLine& l = r->lines[static_cast<std::size_t>(pos)];
    l.command = command ? static_cast<std::int32_t>(*command) : 0;
    l.parameter = parameter ? static_cast<std::int32_t>(*parameter) : 0;
    // Sizing to pos + 1 makes back() the entry of this line, with empty entries for earlier lines
    // that had none.
    r->lineText.resize(static_cast<std::size_t>(pos) + 1);
    ScriptLineText& text = r->lineText.back();
    text = ScriptLineText{std::string(key), std::string(tail)};
    // Texts the numbers would not write back as read stay as they were.
    const std::string_view commandText = value.substr(0, comma);
    if (!text_spellsInt(commandText, l.command))
        text.command = std::string(commandText);
    // An engaged but empty text differs from no text: it makes the writer leave out the comma and
    // parameter, where no text would give ",0".
    if (comma == std::string_view::npos) {
        text.parameter = std::string();
    } else {
        const std::string_view rest = value.substr(comma + 1);
        const std::string_view parameterText = rest.substr(0, rest.size() - tail.size());
        if (!parameter || !text_spellsInt(parameterText, l.parameter))
            text.parameter = "," + std::string(parameter ? parameterText : rest);
    }
}

void scripttype_writeSections(const Map& map, std::string& out)
{
    const Scripttypes& t = map_getScripttypes(map);
    for (const auto& r : t.records) {
        if (!r.active)
            continue;
        // A record the file declared but gave no section has none to write.
        if (r.fromFile && !r.sectionRead && !r.nameSeen && r.numLines == 0 && r.kept.lines.empty())
            continue;
        out += text_format("\r\n[%.8X]\r\n", r.id);
        // Deleting lines can leave nameAt beyond the end; the name then goes after the last line.
        const int nameAt = std::min<int>(r.nameAt, r.numLines);
        // A record that no file declared gets its Name line even when the name was never set.
        bool namePending = !r.fromFile || r.nameSeen;
        auto writeName = [&] {
            out += "Name=";
            text_appendLine(out, r.name);
            namePending = false;
        };
        // One pass more than there are lines, so that kept lines and a Name standing after the
        // last script line are written too.
        for (int i = 0; i <= r.numLines; ++i) {
            for (std::size_t k = 0; k < r.kept.lines.size(); ++k) {
                // On the last pass, kept lines whose position now lies beyond the end are written
                // as well, so that deleting script lines loses none of them.
                if (r.keptAt[k] != i && !(i == r.numLines && r.keptAt[k] > i))
                    continue;
                // With two kept lines at the name's position and keptBeforeName 1, the output is
                // the first kept line, Name, then the second.
                if (namePending && i == nameAt && k >= r.keptBeforeName)
                    writeName();
                text_appendLine(out, r.kept.lines[k]);
            }
            if (namePending && i == nameAt)
                writeName();
            if (i == r.numLines)
                break;
            const ScriptLine& l = r.lines[static_cast<std::size_t>(i)];
            const ScriptLineText* text =
                static_cast<std::size_t>(i) < r.lineText.size() ? &r.lineText[static_cast<std::size_t>(i)] : nullptr;
            if (text && !text->key.empty())
                out += text->key + "=";
            else {
                text_appendInt(out, i);
                out += '=';
            }
            if (text && text->command)
                out += *text->command;
            else
                out += std::to_string(l.command);
            // The stored text brings its own comma, so none is added here.
            if (text && text->parameter)
                out += *text->parameter;
            else
                out += "," + std::to_string(l.parameter);
            if (text)
                out += text->tail;
            out += "\r\n";
        }
    }
}

} // namespace quib
