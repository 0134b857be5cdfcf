// Triggers, events, actions and tags: the four sections in both directions,
// resolution after the last line whatever the section order, what is kept as
// read, full tables, and the re-aiming of references after deletions.
#include "support/RecordingShell.h"

#include "core/Random.h"
#include "core/Text.h"
#include "document/Map.h"
#include "document/House.h"
#include "document/Unit.h"
#include "document/Triggers.h"
#include "document/Celltags.h"
#include "document/TeamTypes.h"
#include "typedb/ObjectInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quib {
namespace {

using Lines = std::vector<std::string>;
using ReadLine = void (*)(Map&, std::string_view);
using Write = void (*)(const Map&, std::string&);

// Ties a section name to its reader and writer so that tests can name a section as text. The
// reader takes one body line; the writer appends the whole body to a string.
struct SectionIO {
    const char* name;
    ReadLine read;
    Write write;
};

const SectionIO kTriggerSections[] = {
    {"Triggers", trigger_readTriggersLine, trigger_writeTriggers},
    {"Events", trigger_readEventsLine, trigger_writeEvents},
    {"Actions", trigger_readActionsLine, trigger_writeActions},
    {"Tags", trigger_readTagsLine, trigger_writeTags},
};

// Throws on an unknown name, so a misspelt section in a test fails at once instead of comparing
// two empty bodies.
const SectionIO& io(std::string_view name)
{
    for (const SectionIO& s : kTriggerSections)
        if (name == s.name)
            return s;
    throw std::logic_error("no such section");
}

struct Section {
    std::string name;
    Lines body;
};

// Sections as the file reader sees them: a header, then body lines up to the
// first empty line; CR LF or LF line ends.
std::vector<Section> sectionsOf(const std::string& text)
{
    std::vector<Section> out;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        // getline splits at LF, so a CR LF file leaves the CR at the end of each line. It has to
        // go before the empty-line check, or a blank line would not end the section.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            inside = false;
        else if (inside)
            out.back().body.push_back(line);
        else if (line.front() == '[') {
            // A header counts only outside a section, so a body line that starts with '[' stays in
            // the body. For "[Tags]" find gives 5 and the name is the 4 characters from position
            // 1.
            out.push_back({line.substr(1, line.find(']') - 1), {}});
            inside = true;
        }
    }
    return out;
}

const Lines& bodyOf(const std::vector<Section>& secs, std::string_view name)
{
    // Static so that the reference stays valid after the return. Other results point into `secs`,
    // which must therefore outlive them. A section that is absent compares as an empty body, so
    // its writer must write nothing.
    static const Lines none;
    for (const Section& s : secs)
        if (s.name == name)
            return s.body;
    return none;
}

std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    EXPECT_TRUE(f) << path;
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class TriggersTest : public ::testing::Test {
protected:
    TypeDatabase types;
    void SetUp() override
    {
        types.clear();
        map = map_create(types);
    }
    void TearDown() override { map_destroy(map); }

    Triggers& t() { return map_getTriggers(*map); }

    // Hands lines to the reader without resolving links; a test that looks at indices of triggers
    // or team types calls trigger_resolveLinks afterwards. Lines add to what the map already
    // holds.
    void read(std::string_view section, const Lines& lines)
    {
        for (const std::string& l : lines)
            io(section).read(*map, l);
    }

    // Reads the houses, the team type list and the four trigger sections of
    // a file in the order given (file order when empty), then resolves.
    void load(const std::vector<Section>& secs, const std::vector<std::string>& order = {})
    {
        // load can run several times in one test, as the order tests do, so the map starts empty
        // each time. Houses and team types come first whatever order is asked for.
        map_reset(*map);
        for (const std::string& l : bodyOf(secs, "Houses"))
            house_readHousesLine(*map, l);
        for (const std::string& l : bodyOf(secs, "TeamTypes"))
            teamtype_readListLine(*map, l);
        if (order.empty()) {
            // File order takes each of the four sections where it stands and passes over all
            // others. The branch below looks sections up by name, and a name that is absent adds
            // no lines.
            for (const Section& s : secs)
                if (s.name == "Triggers" || s.name == "Events" || s.name == "Actions" || s.name == "Tags")
                    read(s.name, s.body);
        } else {
            for (const std::string& name : order)
                read(name, bodyOf(secs, name));
        }
        // Has to come after the last line: a link or an action may name a trigger that a later
        // line or section brings in.
        trigger_resolveLinks(*map);
    }

    // The body a writer produces, as lines; every line must end in CR LF.
    Lines written(std::string_view section)
    {
        std::string out;
        io(section).write(*map, out);
        Lines lines;
        std::size_t start = 0;
        while (start < out.size()) {
            const auto end = out.find("\r\n", start);
            // Besides reporting the bad line, this must leave the loop: npos + 2 wraps round to 1,
            // and the search would begin again near the start of the text without end.
            if (end == std::string::npos) {
                ADD_FAILURE() << "line without CR LF: " << out.substr(start);
                break;
            }
            lines.push_back(out.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    test::RecordingShell shell;
    std::unique_ptr<Map> map;
};

// ---- Round trips ------------------------------------------------------------

TEST_F(TriggersTest, CorpusSectionsComeBackByteForByteInAnySectionOrder)
{
    const char* files[] = {"mis_gdi5c.map", "mis_tsdemo1.map", "ti_n5.map",  "fs_cityscap.map",
                           "ts_t_garden.map", "ts_tunnel.map", "fs_duel_crlf.map"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const auto secs = sectionsOf(readFile(std::string(QUIB_CORPUS_DIR) + "/" + file));
        load(secs);
        for (const SectionIO& s : kTriggerSections)
            EXPECT_EQ(written(s.name), bodyOf(secs, s.name)) << s.name;

        // The opposite order: every [Events] and [Actions] line waits for its
        // trigger, tags come first. Records take other indices, yet each
        // section comes back in the order it was read.
        load(secs, {"Tags", "Actions", "Events", "Triggers"});
        for (const SectionIO& s : kTriggerSections)
            EXPECT_EQ(written(s.name), bodyOf(secs, s.name)) << s.name;
    }
    // `shell` lives through the whole test, so this covers both loads of all the files: neither
    // order may raise an error message.
    EXPECT_TRUE(shell.errors.empty());
}

TEST_F(TriggersTest, CorpusReferencesResolveToIndices)
{
    const auto secs = sectionsOf(readFile(std::string(QUIB_CORPUS_DIR) + "/mis_gdi5c.map"));
    load(secs);
    // "0B19EF80=Nod Prison,08F67EC0,det hospital,...": a link to a trigger
    // listed after it.
    const auto linking = trigger_getIDd(t(), 0x0B19EF80);
    const auto linked = trigger_getIDd(t(), 0x08F67EC0);
    ASSERT_NE(linking, kTriggerNone);
    ASSERT_NE(linked, kTriggerNone);
    EXPECT_GT(linked, linking);
    EXPECT_EQ(trigger_getSeq(t(), linking), linked);
    EXPECT_TRUE(trigger_getUnresolvedLinks(t()).empty());

    // "...,12,2,0AD77F80,...": an action naming a trigger by ID holds its index.
    const auto escape = trigger_getIDd(t(), 0x08F66210);
    // Action indices start at 0, so 4 is the fifth action; parameter 2 is the third field of its
    // group, after the type and parameter 1. The type is asserted first because it decides whether
    // that parameter holds a trigger index.
    ASSERT_EQ(trigger_getActionType(t(), escape, 4), 12);
    EXPECT_EQ(trigger_getActionParam(t(), escape, 4, 2), trigger_getIDd(t(), 0x0AD77F80));

    // Every team type named by an action is listed in [TeamTypes].
    int teamRefs = 0;
    for (const auto& ref : trigger_getActionRefs(*map)) {
        EXPECT_TRUE(ref.resolved) << ref.text;
        teamRefs += ref.kind == TriggerRef::Teamtype;
    }
    // Keeps the loop above from passing merely because no action names a team type.
    EXPECT_GT(teamRefs, 0);
}

// ---- Order of sections and links ----------------------------------------------

struct Summary {
    // Other records are named by their text, not by index, because the two section orders may give
    // one trigger different indices.
    std::string name, house, link, tagName;
    std::uint32_t tagID;
    int repeat, reqEvents, events, actions;
    bool operator==(const Summary&) const = default;
};

std::map<std::uint32_t, Summary> summarise(const Map& map)
{
    const Triggers& t = map_getTriggers(map);
    std::map<std::uint32_t, Summary> out;
    // Walks the whole table and skips free records; keying the result by ID drops the record
    // order, so two loads compare equal if they hold the same triggers.
    for (std::int32_t i = 0; i < kTriggerCapacity; ++i) {
        if (!trigger_isActive(t, i))
            continue;
        const auto seq = trigger_getSeq(t, i);
        out[trigger_getID(t, i)] = Summary{trigger_getName(t, i),
                                           trigger_getHouseName(map, i),
                                           seq == kTriggerNone ? "" : trigger_getName(t, seq),
                                           trigger_getTagName(t, i),
                                           trigger_getTagID(t, i),
                                           trigger_getTagRepeating(t, i),
                                           trigger_getReqEvents(t, i),
                                           trigger_getEventCount(t, i),
                                           trigger_getActionCount(t, i)};
    }
    return out;
}

TEST_F(TriggersTest, TagsBeforeTriggersLoadTheSameTriggers)
{
    load(sectionsOf(readFile(std::string(QUIB_TEST_DATA) + "/triggers/triggers_first.map")));
    const auto usual = summarise(*map);
    load(sectionsOf(readFile(std::string(QUIB_TEST_DATA) + "/triggers/tags_first.map")));
    const auto reversed = summarise(*map);

    EXPECT_EQ(usual, reversed);
    // Two empty results would also be equal. The size is asserted before the lookups because at()
    // throws for an absent ID.
    ASSERT_EQ(usual.size(), 3u);
    // A link to a trigger listed later, and one back to an earlier one.
    EXPECT_EQ(usual.at(0x0A000001).link, "Follow-up");
    EXPECT_EQ(usual.at(0x0A000003).link, "Opening");
    EXPECT_EQ(usual.at(0x0A000003).tagName, "Loop back 1");
    EXPECT_EQ(usual.at(0x0A000002).tagID, 0u);
    EXPECT_EQ(usual.at(0x0A000002).events, 2);
}

TEST_F(TriggersTest, LinksAreWrittenAsReadWhileTheyNameTheSameTrigger)
{
    // The four links are: a known ID in lower case, a forward link, an ID no trigger has, and text
    // that is not an ID. The first two resolve and the last two do not, but each is written back
    // in its own spelling.
    const Lines lines = {
        "0000000A=GDI,0000000b,Lower-case link,0,1,1,1,0",
        "0000000B=GDI,0000000C,Link to the next,0,1,1,1,0",
        "0000000C=GDI,0BADBAD0,Link to nothing,0,1,1,1,0",
        "0000000D=GDI,junk,Link that is no ID,0,1,1,1,0",
    };
    read("Triggers", lines);
    trigger_resolveLinks(*map);
    EXPECT_EQ(trigger_getSeq(t(), 0), 1);
    EXPECT_EQ(trigger_getSeq(t(), 1), 2);
    EXPECT_EQ(trigger_getSeq(t(), 2), kTriggerNone);
    EXPECT_EQ(written("Triggers"), lines);

    const auto unresolved = trigger_getUnresolvedLinks(t());
    ASSERT_EQ(unresolved.size(), 2u);
    EXPECT_EQ(unresolved[0].text, "0BADBAD0");
    EXPECT_EQ(unresolved[1].text, "junk");

    // Set by the user, a link is written from the record it names.
    trigger_setSeq(t(), 2, 0);
    trigger_setSeq(t(), 3, kTriggerNone); // already none: the text stays
    EXPECT_EQ(written("Triggers")[3], lines[3]);
    trigger_setSeq(t(), 3, 1);
    // Setting the link to a real trigger first is what drops the text "junk": the change back to
    // none is then written out as none, while setting none over none left the text alone.
    trigger_setSeq(t(), 3, kTriggerNone);
    EXPECT_EQ(written("Triggers")[2], "0000000C=GDI,0000000A,Link to nothing,0,1,1,1,0");
    EXPECT_EQ(written("Triggers")[3], "0000000D=GDI,<none>,Link that is no ID,0,1,1,1,0");
}

// ---- Events and actions ---------------------------------------------------------

TEST_F(TriggersTest, CountInTheLineIsKeptApartFromTheGroups)
{
    struct Case {
        const char* section;
        const char* line;
        int entries;
        int count; // reqEvents / the action count of the line
    } cases[] = {
        {"Events", "0000000A=2,13,0,5,1,0,7", 2, 2},
        {"Events", "0000000A=5,13,0,5,1,0,7", 2, 5},
        {"Events", "0000000A=0", 0, 0},
        {"Events", "0000000A=1", 0, 1},
        {"Actions", "0000000A=1,11,0,419,0,0,0,0,A", 1, 1},
        {"Actions", "0000000A=3,11,0,419,0,0,0,0,A", 1, 3},
        {"Actions", "0000000A=0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        map_reset(*map);
        read("Triggers", {"0000000A=GDI,<none>,T,0,1,1,1,0"});
        read(c.section, {c.line});
        trigger_resolveLinks(*map);
        const bool events = std::string_view(c.section) == "Events";
        EXPECT_EQ(events ? trigger_getEventCount(t(), 0) : trigger_getActionCount(t(), 0), c.entries);
        EXPECT_EQ(events ? trigger_getReqEvents(t(), 0) : trigger_getActionCountInLine(t(), 0), c.count);
        EXPECT_EQ(written(c.section), Lines{c.line});

        // Adding and deleting move the count by one, keeping the difference.
        if (events) {
            // The new entry's index equals the old number of groups. For "5,13,0,5,1,0,7" that is
            // 2, and the line's count goes from 5 to 6; deleting a group takes it back to 5, not
            // to the number of groups.
            ASSERT_EQ(trigger_addEvent(types, t(), 0), c.entries);
            EXPECT_EQ(trigger_getReqEvents(t(), 0), c.count + 1);
            trigger_deleteEvent(t(), 0, 0);
            EXPECT_EQ(trigger_getReqEvents(t(), 0), c.count);
        } else {
            ASSERT_EQ(trigger_addAction(types, t(), 0), c.entries);
            EXPECT_EQ(trigger_getActionCountInLine(t(), 0), c.count + 1);
            trigger_deleteAction(t(), 0, 0);
            EXPECT_EQ(trigger_getActionCountInLine(t(), 0), c.count);
        }
    }
}

TEST_F(TriggersTest, NothingCarriesOverFromTheLineBefore)
{
    // Line one gives every trigger field a value, and line two stops after the house, so anything
    // left from record 0 would show in record 1.
    read("Triggers", {"0000000A=GDI,<none>,Full,4,5,6,7,8", "0000000B=Nod"});
    read("Events", {"0000000A=1,13,0,5", "0000000B=0"});
    read("Actions", {"0000000A=1,11,0,419,0,0,0,0,C", "0000000B=0"});
    trigger_resolveLinks(*map);
    EXPECT_EQ(trigger_getEventCount(t(), 1), 0);
    EXPECT_EQ(trigger_getActionCount(t(), 1), 0);
    EXPECT_EQ(trigger_getName(t(), 1), "");
    // The fields the line lacks have their reset values, and the line is
    // written as short as it was read.
    EXPECT_EQ(written("Triggers"), (Lines{"0000000A=GDI,<none>,Full,4,5,6,7,8", "0000000B=Nod"}));
}

TEST_F(TriggersTest, PartialAndOddLinesKeepWhatTheyCarry)
{
    struct Case {
        const char* section;
        const char* line;
        const char* writtenAs; // nullptr: as read
    } cases[] = {
        {"Triggers", "0000000A=GDI,<none>,Short,5", nullptr},
        {"Triggers", "0000000A=GDI,<none>,Odd,007,+1,x,1,0", nullptr},
        {"Triggers", "0000000A=GDI,<none>,Longer,0,1,1,1,0,9,extra", nullptr},
        {"Triggers", "0000000A=", nullptr},
        {"Events", "0000000A=2,13,0,5,1,0", nullptr},              // incomplete group
        {"Events", "0000000A=1,23,1,08F9D150", nullptr},           // an ID where %d reads 8
        {"Events", "0000000A=1,13,0,5,", nullptr},                 // trailing comma
        {"Actions", "0000000A=1,53,2,01000121,0,0,0,0,A", nullptr}, // leading zero
        {"Actions", "0000000A=1,101,4,0A9425A0,0,0,0,0,30", nullptr},
        {"Actions", "0000000A=1,11,0,419,0,0,0,0,", nullptr},       // empty waypoint code
        {"Actions", "0000000A=1,11,0,419,0,0,0,0,AAA", nullptr},    // three letters
        {"Actions", "0000000A=2,11,0,419,0,0,0,0,A,11,0", nullptr},
        {"Actions", "0000000A=", nullptr},
        {"Tags", "0A00000A=1,Name,0000000A,more", nullptr},
        {"Tags", "0A00000A=x,Tag name differs,0000000A", nullptr},
        // A trigger field not spelled as an ID names no trigger: kept whole.
        {"Tags", "0A00000A=0,Lower case,0000000a", nullptr},
        {"Tags", "0A00000A=0,Short,abc", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        map_reset(*map);
        // A [Triggers] case brings its own record; adding this one first would make the case a
        // second line of the same ID and have it kept apart.
        if (std::string_view(c.section) != "Triggers")
            read("Triggers", {"0000000A=GDI,<none>,T,0,1,1,1,0"});
        read(c.section, {c.line});
        trigger_resolveLinks(*map);
        EXPECT_EQ(written(c.section), Lines{c.writtenAs ? c.writtenAs : c.line});
        // 0000000a and abc are not IDs in the writer's spelling of eight upper-case digits, so
        // those tag lines are kept instead of declaring a trigger.
        EXPECT_EQ(trigger_getNumTriggers(t()), 1) << "no trigger is made for a tag";
    }
}

TEST_F(TriggersTest, UnplaceableLinesAreKeptWhole)
{
    // No ID, a second line of one ID, a tag without a trigger ID, a second
    // tag for one trigger, and [Events] / [Actions] lines of an unknown ID.
    read("Triggers", {"0000000A=GDI,<none>,T,0,1,1,1,0", "not an ID=x", "0000000A=Nod,<none>,Again,0,1,1,1,0"});
    // Three outcomes in one section: the first line fills the record, the second repeats its ID
    // and the third has no trigger. An [Events] line does not make a trigger, so the count below
    // stays 1.
    read("Events", {"0000000A=0", "0000000A=1,13,0,5", "0000000F=1,13,0,5"});
    read("Actions", {"0000000F=0"});
    read("Tags", {"0A00000A=0,T,0000000A", "0A00000B=0,T 2,0000000A", "0A00000C=0,No trigger", "0A00000A=1,T,0000000A"});
    trigger_resolveLinks(*map);
    EXPECT_EQ(trigger_getNumTriggers(t()), 1);
    EXPECT_EQ(trigger_getName(t(), 0), "T");
    EXPECT_EQ(written("Triggers"),
              (Lines{"0000000A=GDI,<none>,T,0,1,1,1,0", "not an ID=x", "0000000A=Nod,<none>,Again,0,1,1,1,0"}));
    EXPECT_EQ(written("Events"), (Lines{"0000000A=0", "0000000A=1,13,0,5", "0000000F=1,13,0,5"}));
    // Trigger 0000000A had no [Actions] line, and none is made up for it on writing.
    EXPECT_EQ(written("Actions"), (Lines{"0000000F=0"}));
    EXPECT_EQ(written("Tags"), (Lines{"0A00000A=0,T,0000000A", "0A00000B=0,T 2,0000000A", "0A00000C=0,No trigger",
                                      "0A00000A=1,T,0000000A"}));
}

// [Events] and [Actions] lines that no record takes (a second line of one
// ID, an ID without a trigger, no ID at all) are written after the records'
// lines in the order of the file, whether they were read before or after
// the line that declares their trigger; so a save reads back to the same
// lines in the same order.
TEST_F(TriggersTest, KeptListLinesKeepFileOrderWhateverTheSectionOrder)
{
    struct Case {
        const char* name;
        const char* section;  // Events or Actions
        // A tag line declares a trigger too: when its third field is an ID that has no record yet,
        // a record is made for it, which can then take an [Events] or [Actions] line.
        const char* declares; // Triggers or Tags
        Lines lines, declaring, written;
    };
    // In the last case the line of 01000001 moves to the front because it belongs to a record, and
    // the other five follow in the order read. "01000001=1,13,0,0" stays among them, as the record
    // already took "01000001=0".
    const Case cases[] = {
        {"repeated event line after an unknown ID",
         "Events",
         "Triggers",
         {"01000001=1,47,0,0", "00000003=1,13,0,0", "01000001=1,13,0,0"},
         {"01000001=GDI,<none>,Reveal,0,1,1,1,0"},
         {"01000001=1,47,0,0", "00000003=1,13,0,0", "01000001=1,13,0,0"}},
        {"repeated action line before a line without an ID",
         "Actions",
         "Tags",
         {"01000001=0", "01000001=0", "N"},
         {"01000002=0,T,01000001"},
         {"01000001=0", "01000001=0", "N"}},
        {"kept lines on both sides of the record's line",
         "Events",
         "Tags",
         {"N", "00000003=1,13,0,0", "01000001=0", "01000001=1,13,0,0", "00000004=0", "M"},
         {"01000002=0,T,01000001"},
         {"01000001=0", "N", "00000003=1,13,0,0", "01000001=1,13,0,0", "00000004=0", "M"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Section> secs = {{c.section, c.lines}, {c.declares, c.declaring}};
        for (const bool listFirst : {true, false}) {
            SCOPED_TRACE(listFirst ? "list section first" : "declaring section first");
            if (listFirst)
                load(secs, {c.section, c.declares});
            else
                load(secs, {c.declares, c.section});
            const Lines first = written(c.section);
            EXPECT_EQ(first, c.written);
            // Read back in the order the writer puts the sections.
            load({{c.section, first}, {c.declares, written(c.declares)}}, {"Triggers", "Events", "Actions", "Tags"});
            EXPECT_EQ(written(c.section), first);
        }
    }
}

TEST_F(TriggersTest, ReferenceTypesWriteTheThirdFieldInBase16)
{
    // Team type 1 has ID 0A9425A0; trigger 1 has ID 0AD77F80.
    auto setUp = [&] {
        map_reset(*map);
        teamtype_readListLine(*map, "0=01111111");
        teamtype_readListLine(*map, "1=0A9425A0");
        read("Triggers", {"0000000A=GDI,<none>,Acting,0,1,1,1,0", "0AD77F80=GDI,<none>,Target,0,1,1,1,0"});
    };
    struct Case {
        // Types 4, 7 and 80 name a team type and 12 and 22 a trigger, both held as an index and
        // written as an eight-digit ID; 13 and 11 hold the number itself, in decimal.
        int type;
        const char* field;  // the third field as the file has it
        std::int32_t param; // what memory holds
    } cases[] = {
        {4, "0A9425A0", 1},  {7, "0A9425A0", 1},  {80, "0A9425A0", 1},
        {12, "0AD77F80", 1}, {22, "0AD77F80", 1},
        {13, "419", 419},    {11, "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string line = text_format("0000000A=1,%d,1,%s,0,0,0,0,A", c.type, c.field);
        setUp();
        read("Actions", {line});
        trigger_resolveLinks(*map);
        EXPECT_EQ(trigger_getActionParam(t(), 0, 0, 2), c.param);
        EXPECT_EQ(written("Actions"), Lines{line});
    }

    // Set in memory: the index of the record, written as its ID.
    trigger_setActionType(t(), 0, 0, 12);
    // The map still holds the last case, so record 0 is 0000000A with one action. Index 0 makes
    // the trigger name itself.
    trigger_setActionParam(t(), 0, 0, 2, 0);
    EXPECT_EQ(written("Actions"), Lines{"0000000A=1,12,1,0000000A,0,0,0,0,A"});
    trigger_setActionType(t(), 0, 0, 4);
    trigger_setActionParam(t(), 0, 0, 2, 0);
    EXPECT_EQ(written("Actions"), Lines{"0000000A=1,4,1,01111111,0,0,0,0,A"});
    trigger_setActionType(t(), 0, 0, 13);
    // 0x10 comes out as 16, which shows that a type without a reference writes in decimal; in base
    // 16 it would read 10.
    trigger_setActionParam(t(), 0, 0, 2, 0x10);
    EXPECT_EQ(written("Actions"), Lines{"0000000A=1,13,1,16,0,0,0,0,A"});
}

TEST_F(TriggersTest, UnresolvedActionIDsAreWrittenBackAsRead)
{
    read("Triggers", {"0000000A=GDI,<none>,T,0,1,1,1,0"});
    // The three actions cover a team type ID that is not listed, a trigger ID in lower case that
    // has no record, and a text that is no hex number.
    const std::string line = "0000000A=3,4,1,0BADBAD0,0,0,0,0,A,12,2,0badbad1,0,0,0,0,A,80,1,none,0,0,0,0,B";
    read("Actions", {line});
    trigger_resolveLinks(*map);
    // Memory holds the none value, so the text read must be kept beside it for the line to come
    // back.
    EXPECT_EQ(trigger_getActionParam(t(), 0, 0, 2), kTeamtypeNone);
    EXPECT_EQ(trigger_getActionParam(t(), 0, 1, 2), kTriggerNone);
    EXPECT_EQ(written("Actions"), Lines{line});
    const auto refs = trigger_getActionRefs(*map);
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0].id, 0x0BADBAD0u);
    EXPECT_EQ(refs[1].kind, TriggerRef::Trigger);
    EXPECT_FALSE(refs[2].id.has_value());
    EXPECT_FALSE(refs[0].resolved || refs[1].resolved || refs[2].resolved);
}

TEST_F(TriggersTest, WaypointLettersUseTheWaypointCode)
{
    struct Case {
        const char* code;
        // The code counts in letters with no zero digit: AF is 1 * 26 + 5 = 31 and ZZ is 26 * 26 +
        // 25 = 701. An empty, numeric or lower-case code gives -1, yet the line keeps its text.
        std::int32_t number;
    } cases[] = {{"A", 0}, {"Z", 25}, {"AA", 26}, {"AF", 31}, {"ZZ", 701}, {"", -1}, {"30", -1}, {"a", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        map_reset(*map);
        const std::string line = std::string("0000000A=1,11,0,0,0,0,0,0,") + c.code;
        read("Triggers", {"0000000A=GDI,<none>,T,0,1,1,1,0"});
        read("Actions", {line});
        EXPECT_EQ(trigger_getActionWaypoint(t(), 0, 0), c.number);
        EXPECT_EQ(written("Actions"), Lines{line});
    }
    // 30 is 26 + 4, hence AE. Setting a waypoint replaces the "a" left by the last case.
    trigger_setActionWaypoint(t(), 0, 0, 30);
    EXPECT_EQ(written("Actions"), Lines{"0000000A=1,11,0,0,0,0,0,0,AE"});
    EXPECT_TRUE(shell.errors.empty());
}

// ---- Full tables ---------------------------------------------------------------

TEST_F(TriggersTest, LinesBeyondTheTableAreKept)
{
    Lines triggers, tags;
    // Runs one past the capacity, so the last trigger line finds no free record, and neither does
    // the last tag line, whose trigger has none.
    for (int i = 0; i <= kTriggerCapacity; ++i) {
        triggers.push_back(text_format("%.8X=GDI,<none>,T%d,0,1,1,1,0", 0x100000 + i, i));
        tags.push_back(text_format("%.8X=0,T%d,%.8X", 0x900000 + i, i, 0x100000 + i));
    }
    read("Triggers", triggers);
    read("Tags", tags);
    trigger_resolveLinks(*map);
    EXPECT_EQ(trigger_getNumTriggers(t()), kTriggerCapacity);
    EXPECT_EQ(trigger_getFree(t()), kTriggerNone);
    EXPECT_EQ(trigger_newTrigger(t(), map->random), kTriggerNone);
    EXPECT_EQ(trigger_getTagIDd(t(), 0x900000 + kTriggerCapacity - 1), kTriggerCapacity - 1);
    EXPECT_EQ(written("Triggers"), triggers);
    EXPECT_EQ(written("Tags"), tags);
}

TEST_F(TriggersTest, ListsBeyondThirtyTwoEntriesAreWrittenBackWhole)
{
    std::string events = "0000000A=33", actions = "0000000A=33";
    // One group more than a record holds. The 33rd stays out of the counts below but has to reach
    // the written line, and the list counts as full for adding.
    for (int i = 0; i < 33; ++i) {
        events += text_format(",13,0,%d", i);
        actions += text_format(",11,0,%d,0,0,0,0,A", i);
    }
    read("Triggers", {"0000000A=GDI,<none>,T,0,1,1,1,0"});
    read("Events", {events});
    read("Actions", {actions});
    trigger_resolveLinks(*map);
    EXPECT_EQ(trigger_getEventCount(t(), 0), kTriggerMaxEvents);
    EXPECT_EQ(trigger_getActionCount(t(), 0), kTriggerMaxActions);
    EXPECT_EQ(trigger_addEvent(types, t(), 0), kTriggerListFull);
    EXPECT_EQ(trigger_addAction(types, t(), 0), kTriggerListFull);
    EXPECT_EQ(written("Events"), Lines{events});
    EXPECT_EQ(written("Actions"), Lines{actions});
}

// ---- Houses ------------------------------------------------------------------

TEST_F(TriggersTest, HouseNamesNoSlotHoldsAreWrittenBackAsRead)
{
    // Fills every house slot, so "Seventeenth" has nowhere to go and stays as text beside
    // kTriggerNoHouse.
    for (int i = 0; i < kHouseSlots; ++i)
        house_readHousesLine(*map, text_format("%d=House%d", i, i));
    const Lines lines = {
        "0000000A=House3,<none>,Declared,0,1,1,1,0",
        "0000000B=Seventeenth,<none>,Beyond the slots,0,1,1,1,0",
        "0000000C=,<none>,Empty house,0,1,1,1,0",
    };
    read("Triggers", lines);
    EXPECT_EQ(trigger_getHouse(t(), 0), 3);
    EXPECT_EQ(trigger_getHouse(t(), 1), kTriggerNoHouse);
    EXPECT_EQ(written("Triggers"), lines);

    // Storing the same value keeps the name; a new house replaces it.
    trigger_setHouse(t(), 1, kTriggerNoHouse);
    EXPECT_EQ(trigger_getHouseName(*map, 1), "Seventeenth");
    trigger_setHouse(t(), 1, 5);
    EXPECT_EQ(written("Triggers")[1], "0000000B=House5,<none>,Beyond the slots,0,1,1,1,0");
}

// ---- Deleting ----------------------------------------------------------------

TEST_F(TriggersTest, DeletingATriggerReaimsEveryReference)
{
    // Triggers 0..4; 0 links to 3, 1 to 2, 4 to nothing. Trigger 0's actions
    // name triggers 2 and 4.
    read("Triggers", {"00000010=GDI,00000013,T0,0,1,1,1,0", "00000011=GDI,00000012,T1,0,1,1,1,0",
                      "00000012=GDI,<none>,T2,0,1,1,1,0", "00000013=GDI,<none>,T3,0,1,1,1,0",
                      "00000014=GDI,<none>,T4,0,1,1,1,0"});
    read("Actions", {"00000010=2,12,2,00000012,0,0,0,0,A,22,2,00000014,0,0,0,0,A"});
    read("Tags", {"00000020=0,T2,00000012", "00000023=0,T3,00000013"});
    trigger_resolveLinks(*map);
    Celltags& cells = map_getCelltags(*map);
    celltag_setTag(cells, 0, 3);
    celltag_setTag(cells, 1, 2);
    unit_setTrigger(map_getUnits(*map), 0, 4);

    // The records above 2 move down by one. An index equal to 2 becomes none, a higher one loses 1
    // and a lower one stays: trigger 0's link goes from 3 to 2 and its second action from 4 to 3.
    trigger_delete(*map, 2);

    EXPECT_EQ(trigger_getNumTriggers(t()), 4);
    EXPECT_FALSE(trigger_isActive(t(), 4));
    EXPECT_EQ(trigger_getName(t(), 2), "T3");
    EXPECT_EQ(trigger_getSeq(t(), 0), 2);
    EXPECT_EQ(trigger_getSeq(t(), 1), kTriggerNone);
    EXPECT_EQ(trigger_getActionParam(t(), 0, 0, 2), kTriggerNone);
    EXPECT_EQ(trigger_getActionParam(t(), 0, 1, 2), 3);
    EXPECT_EQ(celltag_getTag(cells, 0), 2);
    EXPECT_EQ(celltag_getTag(cells, 1), kTriggerNone);
    EXPECT_EQ(unit_getTrigger(map_getUnits(*map), 0), 3);
    EXPECT_EQ(trigger_getTagIDd(t(), 0x23), 2);
    EXPECT_EQ(trigger_getTagIDd(t(), 0x20), kTriggerNone);
    EXPECT_EQ(written("Triggers")[1], "00000011=GDI,<none>,T1,0,1,1,1,0");
    // A cleared action reference is written as eight zeros, unlike the cleared link above. The
    // second action still says 00000014, since its index moved with the record.
    EXPECT_EQ(written("Actions"), Lines{"00000010=2,12,2,00000000,0,0,0,0,A,22,2,00000014,0,0,0,0,A"});
}

TEST_F(TriggersTest, DeletingATeamTypeReaimsActions)
{
    auto readTeams = [&](const std::vector<std::uint32_t>& ids) {
        teamtype_reset(map_getTeamtypes(*map));
        for (std::size_t i = 0; i < ids.size(); ++i)
            teamtype_readListLine(*map, text_format("%zu=%.8X", i, ids[i]));
    };
    readTeams({0x0E000000, 0x0E000001, 0x0E000002, 0x0E000003});
    read("Triggers", {"0000000A=GDI,<none>,T,0,1,1,1,0"});
    read("Actions", {"0000000A=3,4,1,0E000001,0,0,0,0,A,7,1,0E000003,0,0,0,0,A,80,1,0E000000,0,0,0,0,A"});
    trigger_resolveLinks(*map);

    // Team type 1 leaves the table; 2 and 3 move down.
    trigger_onTeamtypeDeleted(*map, 1);
    // Re-aiming the actions and changing the table are separate steps here: the call above adjusts
    // stored indices, and the table is then made to match. Without this, index 2 would be written
    // as 0E000002, not 0E000003.
    readTeams({0x0E000000, 0x0E000002, 0x0E000003});

    EXPECT_EQ(trigger_getActionParam(t(), 0, 0, 2), kTeamtypeNone);
    EXPECT_EQ(trigger_getActionParam(t(), 0, 1, 2), 2);
    EXPECT_EQ(trigger_getActionParam(t(), 0, 2, 2), 0);
    EXPECT_EQ(written("Actions"),
              Lines{"0000000A=3,4,1,00000000,0,0,0,0,A,7,1,0E000003,0,0,0,0,A,80,1,0E000000,0,0,0,0,A"});
}

// ---- New IDs -----------------------------------------------------------------

TEST_F(TriggersTest, NewIDsAvoidEveryIDInUse)
{
    // The first candidates the map's generator draws.
    std::vector<std::uint32_t> draws;
    // A default Random starts in the same state as the map's, so these draws foresee what
    // trigger_getNewID will try.
    Random probe;
    for (int i = 0; i < 4; ++i) {
        const auto r1 = static_cast<std::uint32_t>(random_next(probe));
        const auto r2 = static_cast<std::uint32_t>(random_next(probe));
        // Two draws make one candidate and the mask clears the top four bits: 0x1234 and 0x5678
        // give 0x12345678, then 0x02345678. IDs so made are below 0x10000000.
        draws.push_back(((r1 << 16) + r2) & 0x0FFFFFFFu);
    }
    // The first is a trigger ID, the second a tag ID, the third the ID of a
    // line kept beyond the table.
    read("Tags", {text_format("%.8X=0,T,%.8X", draws[1], draws[0])});
    // Added straight to the kept lines, which spares filling the table; its ID still counts as
    // used.
    keptLines_add(t().keptTriggers, text_format("%.8X=GDI,<none>,Kept,0,1,1,1,0", draws[2]));
    Random fresh;
    // The first three candidates are taken, so the fourth must be the one returned.
    EXPECT_EQ(trigger_getNewID(t(), fresh), draws[3]);
    EXPECT_EQ(map->random.state, Random{}.state) << "the map's generator was not drawn from";

    // Record 0 came from the tag line above, which declared draws[0] as a trigger, so the new one
    // is record 1.
    const auto i = trigger_newTrigger(t(), map->random);
    ASSERT_EQ(i, 1);
    // A set drops equal values, so a size of 5 proves that the new trigger ID and the new tag ID
    // differ from each other and from the three in use.
    const std::set<std::uint32_t> ids = {draws[0], draws[1], draws[2], trigger_getID(t(), i), trigger_getTagID(t(), i)};
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_LT(trigger_getTagID(t(), i), 0x10000000u);
    EXPECT_EQ(trigger_getTagIDd(t(), trigger_getTagID(t(), i)), i);
    EXPECT_EQ(trigger_getIDd(t(), trigger_getID(t(), i)), i);
}

} // namespace
} // namespace quib
