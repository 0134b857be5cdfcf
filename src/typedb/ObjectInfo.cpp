/*
 * Keeps the object types and word lists of a type database in tables, builds the paths of their
 * pictures, and answers look-ups by index, name, ID or overlay value. A table must be created with
 * its capacity before anything can be inserted, because a new or cleared table has room for
 * nothing. Inserting appends an entry, so its index is its order of arrival, and a full table
 * refuses the entry with a message to the shell. Searches give an index, and a miss gives one past
 * the table's range, which the getters accept and turn into their fallback. Most numbers are
 * stored as signed 16-bit values, while AI trigger IDs keep all 32 bits.
 */
#include "typedb/ObjectInfo.h"

#include <cctype>

#include "core/Fatal.h"
#include "core/Shell.h"
#include "core/Text.h"

#include <new>
#include <unordered_map>

namespace quib {

namespace {

// Hashes names and views of them alike, so that a look-up by a view of a
// line makes no string.
// Names are short (a few letters and digits): FNV-1a costs a couple of
// instructions a byte where the library's hash has a long fixed cost.
struct NameHash {
    using is_transparent = void;
    // The table's keys are strings and its searches pass views; both arrive here as a view, so
    // equal text gives an equal hash whichever type held it.
    std::size_t operator()(std::string_view s) const
    {
        // These are the 64-bit FNV-1a starting value and, below, its prime. An empty name hashes
        // to the starting value itself.
        std::uint64_t h = 0xcbf29ce484222325ull;
        // Each byte goes through unsigned char first: where char is signed, a byte of 0x80 or more
        // would otherwise be sign-extended and flip the upper bits of the hash too.
        for (const char c : s)
            h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        // Where size_t has 32 bits, this keeps the low half of the hash.
        return static_cast<std::size_t>(h);
    }
};

// One list of entries with a fixed capacity and its own two messages. The entries never outnumber
// the capacity, since append() refuses when it is reached; notFound() depends on that. The name
// index is filled by insertObject() alone, so it stays empty for vocabulary tables.
template <class Entry>
struct Table {
    // The messages are kept as pointers, not copied, so they must outlive the table; string
    // literals do.
    Table(const char* alloc, const char* full) : allocMessage(alloc), fullMessage(full) {}

    // Index order is insertion order. Entries are appended and never removed singly, so an index
    // stays valid until the table is created again or cleared.
    std::vector<Entry> entries;   // count = entries.size()
    // Zero until create() sets it, which makes append() refuse entries on a table that was never
    // created.
    std::int16_t capacity = 0;
    // Given to crash() by create() when the memory cannot be reserved.
    const char* allocMessage;
    // Reported by append() for each entry that finds the table full.
    const char* fullMessage;

    // First index of each short name, so that a search by name costs the
    // same for any table size (powerups look up their building per line).
    std::unordered_map<std::string, std::int16_t, NameHash, std::equal_to<>> byShortName;

    // The size fits 16 bits because append() stops at a capacity that is itself a 16-bit number.
    std::int16_t count() const { return static_cast<std::int16_t>(entries.size()); }
    const Entry* at(int index) const
    {
        // The sign is tested before the cast to size_t, so a negative index such as -1 gives null
        // instead of becoming a huge position. The getters rest on this check for their fallbacks.
        return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[static_cast<std::size_t>(index)]
                                                                      : nullptr;
    }
    // The answer of a failed search. It depends on the capacity, not on the number of entries: a
    // table created for 10 answers 11 even when it holds 3. Valid indexes there run from 0 to 9,
    // so at() gives null for it.
    std::int16_t notFound() const { return static_cast<std::int16_t>(capacity + 1); }
};

} // namespace

// All the state of one database, so two databases share nothing. A table added here also needs its
// line in clear(), and an object table needs its cases in folder() and objectInfo_types().
struct TypeDatabase::Tables {
    Table<ObjectType> buildings{"Unable to allocate memory for building types", "OOPS! Tried to add too many buildings"};
    Table<ObjectType> powerups{"Unable to allocate memory for building types", "OOPS! Tried to add too many powerups"};
    Table<ObjectType> aircraft{"Unable to allocate memory for aircraft types", "OOPS! Tried to add too many aircraft"};
    Table<ObjectType> units{"Unable to allocate memory for unit types", "OOPS! Tried to add too many units"};
    Table<ObjectType> infantry{"Unable to allocate memory for infantry types", "OOPS! Tried to add too many infantry"};
    Table<ObjectType> terrain{"Unable to allocate memory for terrain types", "OOPS! Tried to add too many terrain types"};
    Table<ObjectType> overlay{"Unable to allocate memory for overlay types", "OOPS! Tried to add too many overlay types"};
    Table<VocabularyEntry> colors{"Unable to allocate memory for color names", "OOPS! Tried to add too many colors"};
    Table<VocabularyEntry> movies{"Unable to allocate memory for movie information", "OOPS! Tried to add too many movies"};
    Table<VocabularyEntry> themes{"Unable to allocate memory for music information", "OOPS! Tried to add too many music scores"};
    Table<VocabularyEntry> actions{"Unable to allocate memory for action information", "OOPS! Tried to add too many unit actions"};
    Table<VocabularyEntry> triggerActions{"Unable to allocate memory for trigger action information", "OOPS! Tried to add too many trigger actions"};
    Table<VocabularyEntry> triggerEvents{"Unable to allocate memory for trigger event information", "OOPS! Tried to add too many trigger events"};
    Table<VocabularyEntry> scriptActions{"Unable to allocate memory for script action information", "OOPS! Tried to add too many script actions"};
    Table<VocabularyEntry> attackTargets{"Unable to allocate memory for target attack information", "OOPS! Tried to add too many attack targets"};
    Table<VocabularyEntry> aiTriggers{"Unable to allocate memory for AITriggerTypes information", "OOPS! Tried to add too many ai triggers"};
    // Where the loader's messages go (null: they are dropped).
    Shell* shell = nullptr;
};

namespace {

// Tables are usable without a shell, so the null test sits here once and the callers need none.
void report(Shell* sink, std::string_view text)
{
    if (sink)
        sink->error(text);
}

// The longest text stored in an entry, counted in bytes.
constexpr std::size_t kTextLimit = 255;

// Shorter text passes through whole and an empty view gives an empty string, as substr() limits
// the count to what is there.
std::string cut(std::string_view s) { return std::string(s.substr(0, kTextLimit)); }

// Empties the table and sets how many entries it may take. Old entries, the name index and the old
// capacity are all replaced, so indexes and pointers taken earlier must not be used afterwards.
template <class Entry>
void create(Table<Entry>& t, int n)
{
    t.entries.clear();
    // clear() alone keeps the vector's storage; this asks for it to be given back before the new
    // reservation.
    t.entries.shrink_to_fit();
    // The index holds positions in the old entries, so it has to go with them, or a search would
    // answer with an index that now means nothing or another type.
    t.byShortName.clear();
    if (n < 0)
        n = 0;
    // The whole capacity is reserved at once, so a lack of memory shows here with the table's own
    // message and not during a later insertion. It also means that appending does not move the
    // entries, and a pointer from append() survives further insertions.
    try {
        t.entries.reserve(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        crash(t.allocMessage);
    }
    t.capacity = static_cast<std::int16_t>(n);
}

// The slot for a new entry, or null (after the "OOPS!" message) when full.
template <class Entry>
Entry* append(Shell* sink, Table<Entry>& t)
{
    // The test comes before the growth, so a refused entry leaves the table as it was. With a
    // capacity of 2, the third call reports and gives null.
    if (t.count() >= t.capacity) {
        report(sink, t.fullMessage);
        return nullptr;
    }
    // The new entry is default-constructed; fields that the inserting function does not set keep
    // their defaults.
    return &t.entries.emplace_back();
}

// The directory of a table's pictures under gfx/. These words are parts of paths on disk, so a
// change here must go together with the directories.
const char* folder(ObjectTable table)
{
    switch (table) {
    case ObjectTable::Buildings: return "buildings";
    case ObjectTable::Aircraft: return "aircraft";
    case ObjectTable::Units: return "units";
    case ObjectTable::Infantry: return "infantry";
    case ObjectTable::Terrain: return "terrain";
    case ObjectTable::Powerups: return "powerups";
    case ObjectTable::Overlay: return "overlay";
    }
    // Reached for a value outside the enumerators; the path then has an empty directory part.
    return "";
}

// The ending put between the short name and ".bmp". The plain picture has none, so its file bears
// the short name alone.
const char* suffix(BitmapRole role)
{
    switch (role) {
    case BitmapRole::Picture: return "";
    case BitmapRole::Mask: return "MASK";
    case BitmapRole::Icon: return "ICON";
    }
    return "";
}

// Common path of all object insertions: takes a slot, cuts the texts, narrows the numbers and
// indexes the short name. It returns the entry so that a caller can set further fields, as
// overlays do, or null when the table is full.
ObjectType* insertObject(Shell* sink, Table<ObjectType>& t, std::string_view name, int width, int height,
                         std::string_view shortName, int powerups, int bitmapWidth, int bitmapHeight, int hotX,
                         int hotY, int owner)
{
    ObjectType* e = append(sink, t);
    if (!e)
        return nullptr;
    e->name = cut(name);
    e->shortName = cut(shortName);
    // The slot has already been appended, so its index is size() - 1. emplace() leaves an existing
    // key alone, which gives the same answer as a search from the front: if entries 2 and 5 share
    // a short name, the index keeps 2. The key is the cut name, the same text as in the entry.
    t.byShortName.emplace(e->shortName, static_cast<std::int16_t>(t.entries.size() - 1)); // the first one wins
    // The numbers keep their low 16 bits, read as signed: 65535 is stored as -1 and 40000 as
    // -25536.
    e->width = text_to16(width);
    e->height = text_to16(height);
    e->powerups = text_to16(powerups);
    e->bitmapWidth = text_to16(bitmapWidth);
    e->bitmapHeight = text_to16(bitmapHeight);
    e->hotX = text_to16(hotX);
    e->hotY = text_to16(hotY);
    e->owner = text_to16(owner);
    return e;
}

// The counterpart of insertObject() for the word lists. It stores the ID as given, so callers
// whose IDs are 16-bit narrow them first, and it builds no name index, because these lists are
// searched from the front.
VocabularyEntry* insertWord(Shell* sink, Table<VocabularyEntry>& t, std::string_view name, std::string_view shortName = {},
                            std::int32_t id = 0)
{
    VocabularyEntry* e = append(sink, t);
    if (!e)
        return nullptr;
    e->name = cut(name);
    e->shortName = cut(shortName);
    e->id = id;
    return e;
}

// The low 16 bits, widened with their sign.
std::int32_t low16(std::int32_t v) { return text_to16(v); }

// Walks the entries in order and gives the index of the first one that satisfies pred, so among
// duplicates the earliest wins. An empty table gives notFound() at once.
template <class Entry, class Pred>
std::int16_t search(const Table<Entry>& t, Pred pred)
{
    for (std::size_t i = 0; i < t.entries.size(); ++i)
        if (pred(t.entries[i]))
            return static_cast<std::int16_t>(i);
    return t.notFound();
}

// Finds an object type through the hash index. The comparison is exact, including the case of
// letters.
std::int16_t byShortName(const Table<ObjectType>& t, std::string_view s)
{
    const auto it = t.byShortName.find(s);
    return it == t.byShortName.end() ? t.notFound() : it->second;
}
// The same question for word lists, answered by a walk over the entries since they have no index.
std::int16_t byShortWord(const Table<VocabularyEntry>& t, std::string_view s)
{
    return search(t, [s](const VocabularyEntry& e) { return e.shortName == s; });
}
// Stored IDs were narrowed on insertion, so the wanted one is narrowed in the same way before
// comparing. Asking for 65537 therefore finds the entry with ID 1, and 65535 finds the one stored
// as -1.
std::int16_t byLowId(const Table<VocabularyEntry>& t, std::int32_t id)
{
    const std::int32_t want = low16(id);
    return search(t, [want](const VocabularyEntry& e) { return e.id == want; });
}

// Accepts any index, including the miss value of a search, and answers with the fallback when
// there is no such entry. Search results can thus be passed on without a test.
std::string nameOf(const Table<ObjectType>& t, int i, const char* fallback = "None")
{
    const ObjectType* e = t.at(i);
    return e ? e->name : fallback;
}
std::string shortNameOf(const Table<ObjectType>& t, int i)
{
    const ObjectType* e = t.at(i);
    return e ? e->shortName : "None";
}
std::string wordName(const Table<VocabularyEntry>& t, int i, const char* fallback = "None")
{
    const VocabularyEntry* e = t.at(i);
    return e ? e->name : fallback;
}
std::string wordShortName(const Table<VocabularyEntry>& t, int i, const char* fallback = "None")
{
    const VocabularyEntry* e = t.at(i);
    return e ? e->shortName : fallback;
}

// Reads one 16-bit member, chosen by a pointer to member such as &ObjectType::width, so that one
// function serves all the numeric getters. The fallback stands in for a missing entry only; a
// stored 0 is returned as 0.
template <class Field>
std::int16_t number(const Table<ObjectType>& t, int i, Field field, std::int16_t fallback)
{
    const ObjectType* e = t.at(i);
    return e ? e->*field : fallback;
}

// Overlays are identified by their value, not by their position in the table, so this walks the
// entries and gives the first match or null. Both sides are 16-bit: a wanted 255 matches a stored
// 255, and 65535 matches -1.
const ObjectType* overlayByValue(const TypeDatabase& db, int value)
{
    const std::int16_t want = text_to16(value);
    for (const auto& e : db.tables().overlay.entries)
        if (e.value == want)
            return &e;
    return nullptr;
}

} // namespace

// Joins the parts without checking that the file exists. For units, the short name ABC and the
// mask role, the result is gfx/units/ABCMASK.bmp. The short name is used exactly as given, so its
// case matters on file systems that distinguish it.
std::string objectInfo_bitmapPath(ObjectTable table, std::string_view shortName, BitmapRole role)
{
    std::string path = "gfx/";
    path += folder(table);
    path += '/';
    path += shortName;
    path += suffix(role);
    path += ".bmp";
    return path;
}

// Overlay pictures are named by number, in upper-case hexadecimal with at least two digits: 10
// gives gfx/overlay/0A.bmp, 300 gives 12C.bmp, and the mask of 10 is 0AMASK.bmp. The & 0xFFFF
// keeps a negative 16-bit number to four digits, so -1 becomes FFFF. An icon role gives the plain
// picture's path.
std::string objectInfo_overlayBitmapPath(int picture, BitmapRole role)
{
    return text_format("gfx/overlay/%.2X%s.bmp", static_cast<unsigned>(picture) & 0xFFFFu,
                       role == BitmapRole::Mask ? "MASK" : "");
}

std::string objectInfo_genericBitmapPath(GenericPicture picture, BitmapRole role)
{
    // Indexed by the numeric value of GenericPicture, so the order must follow that enumeration.
    // There is no range check on the index below; the picture must be one of the enumerators.
    static constexpr const char* kNames[kGenericPictures] = {"BUILDING", "UNIT", "INFANTRY", "AIRCRAFT", "TREE", "ROCK"};
    std::string path = "gfx/generic/";
    path += kNames[static_cast<int>(picture)];
    path += suffix(role);
    path += ".bmp";
    return path;
}

// Tells stone from other terrain by its display name. Any of the words may stand anywhere in the
// name in any case, so "Cliffs" and "Sandstone" both count. An empty name does not.
bool objectInfo_namesStone(std::string_view name)
{
    static constexpr std::string_view kWords[] = {"rock",  "boulder", "pebble",   "cliff",  "stone",
                                                  "ridge", "outcrop", "monolith", "obelisk"};
    std::string lower(name);
    // tolower() is defined for unsigned char values and EOF, so a plain negative char must be
    // converted before the call.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view w : kWords)
        if (lower.find(w) != std::string::npos)
            return true;
    return false;
}

GenericPicture objectInfo_genericPictureOf(ObjectTable table, std::string_view name)
{
    switch (table) {
    case ObjectTable::Units: return GenericPicture::Unit;
    case ObjectTable::Infantry: return GenericPicture::Infantry;
    case ObjectTable::Aircraft: return GenericPicture::Aircraft;
    case ObjectTable::Terrain: return objectInfo_namesStone(name) ? GenericPicture::Rock : GenericPicture::Tree;
    default: return GenericPicture::Building;
    }
}

// The tables exist from the start and are empty with capacity 0, so every getter can be called
// before a load and gives its fallback.
TypeDatabase::TypeDatabase() : tables_(std::make_unique<Tables>()) {}

// Defined here because Tables is a complete type at this point, which deleting it through a
// unique_ptr requires.
TypeDatabase::~TypeDatabase() = default;

// Empties the tables and sets their capacity to 0, so insertions are refused until the create
// functions run again. The shell is left in place and still receives messages.
void TypeDatabase::clear()
{
    Tables& t = *tables_;
    // Two loops are needed because the two kinds of table are different types and cannot share one
    // initializer list.
    for (auto* o : {&t.buildings, &t.powerups, &t.aircraft, &t.units, &t.infantry, &t.terrain, &t.overlay})
        create(*o, 0);
    for (auto* w : {&t.colors, &t.movies, &t.themes, &t.actions, &t.triggerActions, &t.triggerEvents,
                    &t.scriptActions, &t.attackTargets, &t.aiTriggers})
        create(*w, 0);
}

// Stores the pointer without taking ownership. The shell must stay alive while insertions may
// report to it, or be replaced by null first.
void objectInfo_setShell(TypeDatabase& db, Shell* shell) { db.tables().shell = shell; }
Shell* objectInfo_shell(const TypeDatabase& db) { return db.tables().shell; }

// This and the create functions below discard what the table held and make room for n entries; a
// negative n counts as 0. They must run before the matching insertions.
void objectInfo_createBuildings(TypeDatabase& db, int n) { create(db.tables().buildings, n); }
void objectInfo_createPowerups(TypeDatabase& db, int n) { create(db.tables().powerups, n); }
void objectInfo_createAircraft(TypeDatabase& db, int n) { create(db.tables().aircraft, n); }
void objectInfo_createUnits(TypeDatabase& db, int n) { create(db.tables().units, n); }
void objectInfo_createInfantry(TypeDatabase& db, int n) { create(db.tables().infantry, n); }
void objectInfo_createTerrain(TypeDatabase& db, int n) { create(db.tables().terrain, n); }
void objectInfo_createOverlay(TypeDatabase& db, int n) { create(db.tables().overlay, n); }
void objectInfo_createColors(TypeDatabase& db, int n) { create(db.tables().colors, n); }
void objectInfo_createMovies(TypeDatabase& db, int n) { create(db.tables().movies, n); }
void objectInfo_createThemes(TypeDatabase& db, int n) { create(db.tables().themes, n); }
void objectInfo_createActions(TypeDatabase& db, int n) { create(db.tables().actions, n); }
void objectInfo_createTriggerActions(TypeDatabase& db, int n) { create(db.tables().triggerActions, n); }
void objectInfo_createTriggerEvents(TypeDatabase& db, int n) { create(db.tables().triggerEvents, n); }
void objectInfo_createScriptActions(TypeDatabase& db, int n) { create(db.tables().scriptActions, n); }
void objectInfo_createAttackTargets(TypeDatabase& db, int n) { create(db.tables().attackTargets, n); }
void objectInfo_createAiTriggers(TypeDatabase& db, int n) { create(db.tables().aiTriggers, n); }

// Buildings take no hot spot, so the entry's hotX and hotY are 0. As with the insertions below, a
// full table drops the entry after its message, and the caller gets no sign of it.
void objectInfo_insertBuilding(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int owner)
{
    insertObject(db.tables().shell, db.tables().buildings, name, width, height, shortName, powerups, bitmapWidth,
                 bitmapHeight, 0, 0, owner);
}

void objectInfo_insertAircraft(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner)
{
    insertObject(db.tables().shell, db.tables().aircraft, name, width, height, shortName, powerups, bitmapWidth,
                 bitmapHeight, hotX, hotY, owner);
}

void objectInfo_insertUnit(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups,
                           int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner)
{
    insertObject(db.tables().shell, db.tables().units, name, width, height, shortName, powerups, bitmapWidth,
                 bitmapHeight, hotX, hotY, owner);
}

void objectInfo_insertInfantry(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups,
                               int bitmapWidth, int bitmapHeight, int hotX, int hotY, int owner)
{
    insertObject(db.tables().shell, db.tables().infantry, name, width, height, shortName, powerups, bitmapWidth,
                 bitmapHeight, hotX, hotY, owner);
}

// Terrain has no owner argument; the stored owner is 0.
void objectInfo_insertTerrain(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups,
                              int bitmapWidth, int bitmapHeight, int hotX, int hotY)
{
    insertObject(db.tables().shell, db.tables().terrain, name, width, height, shortName, powerups, bitmapWidth,
                 bitmapHeight, hotX, hotY, 0);
}

// Overlays have no names, so empty texts are passed and they are found by value. Value and picture
// are separate numbers: the first is the key for look-ups, the second names the bitmap file.
void objectInfo_insertOverlay(TypeDatabase& db, int value, int picture, int bitmapWidth, int bitmapHeight, int hotX, int hotY)
{
    ObjectType* e = insertObject(db.tables().shell, db.tables().overlay, "", 0, 0, "", 0, bitmapWidth, bitmapHeight,
                                 hotX, hotY, 0);
    // A full table gives no entry to complete; the message has already been sent.
    if (!e)
        return;
    e->value = text_to16(value);
    e->picture = text_to16(picture);
}

// Powerups carry no bitmap size, hot spot or owner of their own, so these are stored as 0.
void objectInfo_insertPowerup(TypeDatabase& db, std::string_view name, int width, int height, std::string_view shortName, int powerups)
{
    insertObject(db.tables().shell, db.tables().powerups, name, width, height, shortName, powerups, 0, 0, 0, 0, 0);
}

// A colour has its full name alone; its short name is empty and its ID 0, which is why colours are
// searched by name.
void objectInfo_insertColor(TypeDatabase& db, std::string_view name) { insertWord(db.tables().shell, db.tables().colors, name); }

// The number goes into the entry's ID, narrowed to 16 bits.
void objectInfo_insertMovie(TypeDatabase& db, std::string_view name, std::string_view shortName, int number)
{
    insertWord(db.tables().shell, db.tables().movies, name, shortName, text_to16(number));
}

void objectInfo_insertTheme(TypeDatabase& db, std::string_view name, std::string_view shortName, int number)
{
    insertWord(db.tables().shell, db.tables().themes, name, shortName, text_to16(number));
}

void objectInfo_insertAction(TypeDatabase& db, std::string_view name, std::string_view shortName)
{
    insertWord(db.tables().shell, db.tables().actions, name, shortName);
}

// The ID and kind are narrowed to 16 bits and widened again, to agree with byLowId(). All seven
// parameter texts are copied in order, each cut to the text limit, and are read back with numbers
// 1 to 7.
void objectInfo_insertTriggerAction(TypeDatabase& db, std::string_view name, int id, int kind, const std::array<std::string, 7>& params)
{
    if (VocabularyEntry* e = insertWord(db.tables().shell, db.tables().triggerActions, name, {}, low16(id))) {
        e->kind = low16(kind);
        for (std::size_t i = 0; i < params.size(); ++i)
            e->params[i] = cut(params[i]);
    }
}

// Events use the first two parameter slots of the entry; the remaining ones keep their defaults.
void objectInfo_insertTriggerEvent(TypeDatabase& db, std::string_view name, int id, int kind, std::string_view param1,
                                   std::string_view param2)
{
    if (VocabularyEntry* e = insertWord(db.tables().shell, db.tables().triggerEvents, name, {}, low16(id))) {
        e->kind = low16(kind);
        e->params[0] = cut(param1);
        e->params[1] = cut(param2);
    }
}

void objectInfo_insertScriptAction(TypeDatabase& db, std::string_view name, int id) { insertWord(db.tables().shell, db.tables().scriptActions, name, {}, low16(id)); }
void objectInfo_insertAttackTarget(TypeDatabase& db, std::string_view name, int id) { insertWord(db.tables().shell, db.tables().attackTargets, name, {}, low16(id)); }
// The ID is passed on without narrowing, unlike those of the lists above, so AI trigger IDs that
// differ only in their upper 16 bits remain distinct.
void objectInfo_insertAiTrigger(TypeDatabase& db, std::string_view name, std::int32_t id) { insertWord(db.tables().shell, db.tables().aiTriggers, name, {}, id); }

// Gives the database's own list, not a copy. The reference stays tied to the database, and
// creating or clearing the table changes what it shows.
const std::vector<ObjectType>& objectInfo_types(const TypeDatabase& db, ObjectTable table)
{
    switch (table) {
    case ObjectTable::Buildings: return db.tables().buildings.entries;
    case ObjectTable::Powerups: return db.tables().powerups.entries;
    case ObjectTable::Aircraft: return db.tables().aircraft.entries;
    case ObjectTable::Units: return db.tables().units.entries;
    case ObjectTable::Infantry: return db.tables().infantry.entries;
    case ObjectTable::Terrain: return db.tables().terrain.entries;
    case ObjectTable::Overlay: return db.tables().overlay.entries;
    }
    // Reached for a value outside the enumerators, since a reference must refer to something.
    return db.tables().overlay.entries;
}

// The counts give the entries actually inserted, not the capacity, so valid indexes run from 0 to
// the count minus 1.
std::int16_t objectInfo_numBuildings(const TypeDatabase& db) { return db.tables().buildings.count(); }
std::int16_t objectInfo_numPowerups(const TypeDatabase& db) { return db.tables().powerups.count(); }
std::int16_t objectInfo_numAircraft(const TypeDatabase& db) { return db.tables().aircraft.count(); }
std::int16_t objectInfo_numUnits(const TypeDatabase& db) { return db.tables().units.count(); }
std::int16_t objectInfo_numInfantry(const TypeDatabase& db) { return db.tables().infantry.count(); }
std::int16_t objectInfo_numTerrain(const TypeDatabase& db) { return db.tables().terrain.count(); }
std::int16_t objectInfo_numOverlay(const TypeDatabase& db) { return db.tables().overlay.count(); }
std::int16_t objectInfo_numColors(const TypeDatabase& db) { return db.tables().colors.count(); }
std::int16_t objectInfo_numMovies(const TypeDatabase& db) { return db.tables().movies.count(); }
std::int16_t objectInfo_numThemes(const TypeDatabase& db) { return db.tables().themes.count(); }
std::int16_t objectInfo_numActions(const TypeDatabase& db) { return db.tables().actions.count(); }
std::int16_t objectInfo_numTriggerActions(const TypeDatabase& db) { return db.tables().triggerActions.count(); }
std::int16_t objectInfo_numTriggerEvents(const TypeDatabase& db) { return db.tables().triggerEvents.count(); }
std::int16_t objectInfo_numScriptActions(const TypeDatabase& db) { return db.tables().scriptActions.count(); }
std::int16_t objectInfo_numAttackTargets(const TypeDatabase& db) { return db.tables().attackTargets.count(); }
std::int16_t objectInfo_numAiTriggers(const TypeDatabase& db) { return db.tables().aiTriggers.count(); }

// For this and the other searches by short name or ID, a miss gives the table's capacity plus 1,
// not -1; compare with the count to detect it. The powerup search is the exception.
std::int16_t objectInfo_getShortNamedBuilding(const TypeDatabase& db, std::string_view s) { return byShortName(db.tables().buildings, s); }
std::int16_t objectInfo_getShortNamedPowerup(const TypeDatabase& db, std::string_view s)
{
    const std::int16_t i = byShortName(db.tables().powerups, s);
    // Powerups report a miss as -1. In a table created for 10, an unknown name gives 11 inside and
    // -1 to the caller.
    return i == db.tables().powerups.notFound() ? static_cast<std::int16_t>(-1) : i;
}
std::int16_t objectInfo_getShortNamedAircraft(const TypeDatabase& db, std::string_view s) { return byShortName(db.tables().aircraft, s); }
std::int16_t objectInfo_getShortNamedUnit(const TypeDatabase& db, std::string_view s) { return byShortName(db.tables().units, s); }
std::int16_t objectInfo_getShortNamedInfantry(const TypeDatabase& db, std::string_view s) { return byShortName(db.tables().infantry, s); }
std::int16_t objectInfo_getShortNamedTerrain(const TypeDatabase& db, std::string_view s) { return byShortName(db.tables().terrain, s); }
// Compares the full name exactly, including case.
std::int16_t objectInfo_getNamedColor(const TypeDatabase& db, std::string_view s)
{
    return search(db.tables().colors, [s](const VocabularyEntry& e) { return e.name == s; });
}
std::int16_t objectInfo_getShortNamedMovie(const TypeDatabase& db, std::string_view s) { return byShortWord(db.tables().movies, s); }
std::int16_t objectInfo_getShortNamedTheme(const TypeDatabase& db, std::string_view s) { return byShortWord(db.tables().themes, s); }
std::int16_t objectInfo_getShortNamedAction(const TypeDatabase& db, std::string_view s) { return byShortWord(db.tables().actions, s); }
std::int16_t objectInfo_getIDdTriggerAction(const TypeDatabase& db, std::int32_t id) { return byLowId(db.tables().triggerActions, id); }
std::int16_t objectInfo_getIDdTriggerEvent(const TypeDatabase& db, std::int32_t id) { return byLowId(db.tables().triggerEvents, id); }
std::int16_t objectInfo_getIDdScriptAction(const TypeDatabase& db, std::int32_t id) { return byLowId(db.tables().scriptActions, id); }
std::int16_t objectInfo_getIDdAiTrigger(const TypeDatabase& db, std::int32_t id)
{
    // Compares all 32 bits, matching the way these IDs are stored; byLowId() would narrow the
    // wanted ID and miss entries with a larger one.
    return search(db.tables().aiTriggers, [id](const VocabularyEntry& e) { return e.id == id; });
}

// The name getters return copies, which stay good after the table changes. An index outside the
// table gives "None", except for movies and themes, which have their own words for it.
std::string objectInfo_getBuildingName(const TypeDatabase& db, int i) { return nameOf(db.tables().buildings, i); }
std::string objectInfo_getPowerupName(const TypeDatabase& db, int i) { return nameOf(db.tables().powerups, i); }
std::string objectInfo_getAircraftName(const TypeDatabase& db, int i) { return nameOf(db.tables().aircraft, i); }
std::string objectInfo_getUnitName(const TypeDatabase& db, int i) { return nameOf(db.tables().units, i); }
std::string objectInfo_getInfantryName(const TypeDatabase& db, int i) { return nameOf(db.tables().infantry, i); }
std::string objectInfo_getTerrainName(const TypeDatabase& db, int i) { return nameOf(db.tables().terrain, i); }
std::string objectInfo_getBuildingShortName(const TypeDatabase& db, int i) { return shortNameOf(db.tables().buildings, i); }
std::string objectInfo_getPowerupShortName(const TypeDatabase& db, int i) { return shortNameOf(db.tables().powerups, i); }
std::string objectInfo_getAircraftShortName(const TypeDatabase& db, int i) { return shortNameOf(db.tables().aircraft, i); }
std::string objectInfo_getUnitShortName(const TypeDatabase& db, int i) { return shortNameOf(db.tables().units, i); }
std::string objectInfo_getInfantryShortName(const TypeDatabase& db, int i) { return shortNameOf(db.tables().infantry, i); }
std::string objectInfo_getTerrainShortName(const TypeDatabase& db, int i) { return shortNameOf(db.tables().terrain, i); }
std::string objectInfo_getColorName(const TypeDatabase& db, int i) { return wordName(db.tables().colors, i); }
std::string objectInfo_getMovieName(const TypeDatabase& db, int i) { return wordName(db.tables().movies, i, "No movie"); }
std::string objectInfo_getMovieShortName(const TypeDatabase& db, int i) { return wordShortName(db.tables().movies, i, "<none>"); }
std::string objectInfo_getThemeName(const TypeDatabase& db, int i) { return wordName(db.tables().themes, i, "No theme"); }
std::string objectInfo_getThemeShortName(const TypeDatabase& db, int i) { return wordShortName(db.tables().themes, i, "No theme"); }
std::string objectInfo_getActionName(const TypeDatabase& db, int i) { return wordName(db.tables().actions, i); }
std::string objectInfo_getActionShortName(const TypeDatabase& db, int i) { return wordShortName(db.tables().actions, i); }
std::string objectInfo_getTriggerActionName(const TypeDatabase& db, int i) { return wordName(db.tables().triggerActions, i); }
std::string objectInfo_getTriggerEventName(const TypeDatabase& db, int i) { return wordName(db.tables().triggerEvents, i); }
std::string objectInfo_getScriptActionName(const TypeDatabase& db, int i) { return wordName(db.tables().scriptActions, i); }
std::string objectInfo_getAiTriggerName(const TypeDatabase& db, int i) { return wordName(db.tables().aiTriggers, i); }

std::string objectInfo_getTriggerActionParam(const TypeDatabase& db, int i, int n)
{
    const VocabularyEntry* e = db.tables().triggerActions.at(i);
    // Parameters are numbered from 1, so n = 1 reads slot 0 and n = 7 reads slot 6. A number
    // outside that range is treated like a missing entry; an entry's empty parameter comes back
    // empty, not as "None".
    return e && n >= 1 && n <= 7 ? e->params[static_cast<std::size_t>(n - 1)] : "None";
}

std::string objectInfo_getTriggerEventParam(const TypeDatabase& db, int i, int n)
{
    const VocabularyEntry* e = db.tables().triggerEvents.at(i);
    // Events have two parameters, so 3 and above give "None" although the entry has more slots.
    return e && n >= 1 && n <= 2 ? e->params[static_cast<std::size_t>(n - 1)] : "None";
}

// A missing type counts as one cell wide or high, while missing powerup counts, bitmap sizes, hot
// spots and owners read as 0.
std::int16_t objectInfo_getBuildingWidth(const TypeDatabase& db, int i) { return number(db.tables().buildings, i, &ObjectType::width, 1); }
std::int16_t objectInfo_getUnitWidth(const TypeDatabase& db, int i) { return number(db.tables().units, i, &ObjectType::width, 1); }
std::int16_t objectInfo_getInfantryWidth(const TypeDatabase& db, int i) { return number(db.tables().infantry, i, &ObjectType::width, 1); }
std::int16_t objectInfo_getTerrainWidth(const TypeDatabase& db, int i) { return number(db.tables().terrain, i, &ObjectType::width, 1); }
// The fallback width is 0 here, unlike the other widths, while the aircraft height falls back to
// 1.
std::int16_t objectInfo_getAircraftWidth(const TypeDatabase& db, int i) { return number(db.tables().aircraft, i, &ObjectType::width, 0); }
std::int16_t objectInfo_getBuildingHeight(const TypeDatabase& db, int i) { return number(db.tables().buildings, i, &ObjectType::height, 1); }
std::int16_t objectInfo_getAircraftHeight(const TypeDatabase& db, int i) { return number(db.tables().aircraft, i, &ObjectType::height, 1); }
std::int16_t objectInfo_getUnitHeight(const TypeDatabase& db, int i) { return number(db.tables().units, i, &ObjectType::height, 1); }
std::int16_t objectInfo_getInfantryHeight(const TypeDatabase& db, int i) { return number(db.tables().infantry, i, &ObjectType::height, 1); }
std::int16_t objectInfo_getTerrainHeight(const TypeDatabase& db, int i) { return number(db.tables().terrain, i, &ObjectType::height, 1); }
std::int16_t objectInfo_getBuildingPowerups(const TypeDatabase& db, int i) { return number(db.tables().buildings, i, &ObjectType::powerups, 0); }
std::int16_t objectInfo_getPowerupPowerups(const TypeDatabase& db, int i) { return number(db.tables().powerups, i, &ObjectType::powerups, 0); }
std::int16_t objectInfo_getBuildingBitmapWidth(const TypeDatabase& db, int i) { return number(db.tables().buildings, i, &ObjectType::bitmapWidth, 0); }
std::int16_t objectInfo_getUnitBitmapWidth(const TypeDatabase& db, int i) { return number(db.tables().units, i, &ObjectType::bitmapWidth, 0); }
std::int16_t objectInfo_getAircraftBitmapWidth(const TypeDatabase& db, int i) { return number(db.tables().aircraft, i, &ObjectType::bitmapWidth, 0); }
std::int16_t objectInfo_getInfantryBitmapWidth(const TypeDatabase& db, int i) { return number(db.tables().infantry, i, &ObjectType::bitmapWidth, 0); }
std::int16_t objectInfo_getTerrainBitmapWidth(const TypeDatabase& db, int i) { return number(db.tables().terrain, i, &ObjectType::bitmapWidth, 0); }
std::int16_t objectInfo_getBuildingBitmapHeight(const TypeDatabase& db, int i) { return number(db.tables().buildings, i, &ObjectType::bitmapHeight, 0); }
std::int16_t objectInfo_getUnitBitmapHeight(const TypeDatabase& db, int i) { return number(db.tables().units, i, &ObjectType::bitmapHeight, 0); }
std::int16_t objectInfo_getAircraftBitmapHeight(const TypeDatabase& db, int i) { return number(db.tables().aircraft, i, &ObjectType::bitmapHeight, 0); }
std::int16_t objectInfo_getInfantryBitmapHeight(const TypeDatabase& db, int i) { return number(db.tables().infantry, i, &ObjectType::bitmapHeight, 0); }
std::int16_t objectInfo_getTerrainBitmapHeight(const TypeDatabase& db, int i) { return number(db.tables().terrain, i, &ObjectType::bitmapHeight, 0); }
std::int16_t objectInfo_getUnitBitmapHotX(const TypeDatabase& db, int i) { return number(db.tables().units, i, &ObjectType::hotX, 0); }
std::int16_t objectInfo_getAircraftBitmapHotX(const TypeDatabase& db, int i) { return number(db.tables().aircraft, i, &ObjectType::hotX, 0); }
std::int16_t objectInfo_getInfantryBitmapHotX(const TypeDatabase& db, int i) { return number(db.tables().infantry, i, &ObjectType::hotX, 0); }
std::int16_t objectInfo_getTerrainBitmapHotX(const TypeDatabase& db, int i) { return number(db.tables().terrain, i, &ObjectType::hotX, 0); }
std::int16_t objectInfo_getUnitBitmapHotY(const TypeDatabase& db, int i) { return number(db.tables().units, i, &ObjectType::hotY, 0); }
std::int16_t objectInfo_getAircraftBitmapHotY(const TypeDatabase& db, int i) { return number(db.tables().aircraft, i, &ObjectType::hotY, 0); }
std::int16_t objectInfo_getInfantryBitmapHotY(const TypeDatabase& db, int i) { return number(db.tables().infantry, i, &ObjectType::hotY, 0); }
std::int16_t objectInfo_getTerrainBitmapHotY(const TypeDatabase& db, int i) { return number(db.tables().terrain, i, &ObjectType::hotY, 0); }
std::int16_t objectInfo_getBuildingOwner(const TypeDatabase& db, int i) { return number(db.tables().buildings, i, &ObjectType::owner, 0); }
std::int16_t objectInfo_getUnitOwner(const TypeDatabase& db, int i) { return number(db.tables().units, i, &ObjectType::owner, 0); }
std::int16_t objectInfo_getAircraftOwner(const TypeDatabase& db, int i) { return number(db.tables().aircraft, i, &ObjectType::owner, 0); }
std::int16_t objectInfo_getInfantryOwner(const TypeDatabase& db, int i) { return number(db.tables().infantry, i, &ObjectType::owner, 0); }

namespace {
// The vocabulary counterpart of number(): the pointer to member selects the ID or the kind, which
// are 32-bit fields. For the lists read through it, the stored values were already narrowed, so
// nothing is lost here. A missing entry gives -1, which a stored -1 looks the same as.
std::int16_t wordNumber(const Table<VocabularyEntry>& t, int i, std::int32_t VocabularyEntry::*field)
{
    const VocabularyEntry* e = t.at(i);
    return e ? text_to16(e->*field) : static_cast<std::int16_t>(-1);
}
} // namespace

std::int16_t objectInfo_getTriggerActionID(const TypeDatabase& db, int i) { return wordNumber(db.tables().triggerActions, i, &VocabularyEntry::id); }
std::int16_t objectInfo_getTriggerEventID(const TypeDatabase& db, int i) { return wordNumber(db.tables().triggerEvents, i, &VocabularyEntry::id); }
std::int16_t objectInfo_getScriptActionID(const TypeDatabase& db, int i) { return wordNumber(db.tables().scriptActions, i, &VocabularyEntry::id); }
std::int16_t objectInfo_getTriggerActionKind(const TypeDatabase& db, int i) { return wordNumber(db.tables().triggerActions, i, &VocabularyEntry::kind); }
std::int16_t objectInfo_getTriggerEventKind(const TypeDatabase& db, int i) { return wordNumber(db.tables().triggerEvents, i, &VocabularyEntry::kind); }
// Returns the full 32-bit ID, so it does not go through wordNumber(), which would cut it to 16
// bits.
std::int32_t objectInfo_getAiTriggerID(const TypeDatabase& db, int i)
{
    const VocabularyEntry* e = db.tables().aiTriggers.at(i);
    return e ? e->id : -1;
}

// The overlay getters take the overlay's value, not an index as the other getters do. An unknown
// value gives 0, so a caller cannot tell it from an overlay stored with 0. Each call walks the
// table again.
std::int16_t objectInfo_getOverlayBitmapWidth(const TypeDatabase& db, int value)
{
    const ObjectType* e = overlayByValue(db, value);
    return e ? e->bitmapWidth : 0;
}
std::int16_t objectInfo_getOverlayBitmapHeight(const TypeDatabase& db, int value)
{
    const ObjectType* e = overlayByValue(db, value);
    return e ? e->bitmapHeight : 0;
}
std::int16_t objectInfo_getOverlayBitmapHotX(const TypeDatabase& db, int value)
{
    const ObjectType* e = overlayByValue(db, value);
    return e ? e->hotX : 0;
}
std::int16_t objectInfo_getOverlayBitmapHotY(const TypeDatabase& db, int value)
{
    const ObjectType* e = overlayByValue(db, value);
    return e ? e->hotY : 0;
}

} // namespace quib
