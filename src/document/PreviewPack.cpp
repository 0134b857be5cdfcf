/*
 * Holds the preview rectangle and pack text, and decides what of them is written back. Reading
 * fills the record while `fromFile` is still false, and previewPack_afterReading then sets it.
 * From then on the same setters count as edits and set `made`, which turns on output the file did
 * not have. The writers combine these flags to tell a new document, a file's own content and a
 * later edit apart.
 */
#include "document/PreviewPack.h"

#include "core/Fatal.h"
#include "core/Text.h"
#include "document/Map.h"
#include "document/MapPack.h"
#include "document/ModuleAlloc.h"

namespace quib {

namespace {

std::string sizeLineOf(const PreviewPack& r)
{
    return text_format("Size=%d,%d,%d,%d", r.sizeX, r.sizeY, r.sizeWidth, r.sizeHeight);
}

} // namespace

std::unique_ptr<PreviewPack> previewPack_create() { return module_allocate<PreviewPack>("preview pack"); }

// Clears the flags and kept lines too, so the record counts as a new document again.
void previewPack_reset(PreviewPack& r) { r = PreviewPack{}; }

void previewPack_destroy(std::unique_ptr<PreviewPack>& r)
{
    if (!r)
        crash("Unable to deallocate null pointer... (previewPack_destroy)");
    r.reset();
}

std::int16_t previewPack_getSizeX(const PreviewPack& r) { return r.sizeX; }
std::int16_t previewPack_getSizeY(const PreviewPack& r) { return r.sizeY; }
std::int16_t previewPack_getSizeWidth(const PreviewPack& r) { return r.sizeWidth; }
std::int16_t previewPack_getSizeHeight(const PreviewPack& r) { return r.sizeHeight; }

namespace {
// Changing a number drops the line kept as read, so the line is generated,
// and makes a preview of a file that had none.
void setSize(PreviewPack& r, std::int16_t PreviewPack::*field, std::int16_t v)
{
    // Setting the value already held is no edit: the line kept as read survives and `made` stays
    // as it was.
    if (r.*field == v)
        return;
    r.*field = v;
    r.sizeLine.reset();
    r.made = true;
}
} // namespace

void previewPack_setSizeX(PreviewPack& r, std::int16_t v) { setSize(r, &PreviewPack::sizeX, v); }
void previewPack_setSizeY(PreviewPack& r, std::int16_t v) { setSize(r, &PreviewPack::sizeY, v); }
void previewPack_setSizeWidth(PreviewPack& r, std::int16_t v) { setSize(r, &PreviewPack::sizeWidth, v); }
void previewPack_setSizeHeight(PreviewPack& r, std::int16_t v) { setSize(r, &PreviewPack::sizeHeight, v); }

void previewPack_setPreviewPack(PreviewPack& r, std::string text)
{
    // The text is replaced in both cases; `fromFile` only selects which flag records it, so a
    // file's own text must be stored before previewPack_afterReading.
    r.packText = std::move(text);
    // While a file is read (or for a new document) this is the file's text.
    if (r.fromFile)
        r.made = true;
    else
        r.packRead = true;
}

const std::string* previewPack_getPreviewPack(const PreviewPack& r)
{
    // Null needs all three conditions. Before `fromFile` is set, the built-in default is returned
    // even though no text was read.
    if (r.fromFile && !r.packRead && !r.made)
        return nullptr;
    return &r.packText;
}

bool previewPack_writesPreview(const PreviewPack& r) { return !r.fromFile || r.previewRead || r.made; }

void previewPack_readPreviewStart(Map& map) { map_getPreviewPack(map).previewRead = true; }

void previewPack_afterReading(Map& map) { map_getPreviewPack(map).fromFile = true; }

void previewPack_readPreviewLine(Map& map, std::string_view line)
{
    PreviewPack& r = map_getPreviewPack(map);
    r.previewRead = true;
    std::string_view key, value;
    // Only the first Size line is taken. A second one finds `sizeRead` set and joins the kept
    // lines, so it is written back without changing the numbers.
    if (!text_splitKeyValue(line, key, value) || key != "Size" || r.sizeRead) {
        keptLines_add(r.kept, line);
        return;
    }
    r.sizeRead = true;
    // A value that does not parse leaves the four numbers alone, yet still counts as the Size
    // line; its text is kept below.
    if (const auto rect = mapPack_parseRect(value)) {
        r.sizeX = (*rect)[0];
        r.sizeY = (*rect)[1];
        r.sizeWidth = (*rect)[2];
        r.sizeHeight = (*rect)[3];
    }
    // Compared after the numbers are stored, so this tests whether they reproduce the line.
    // "Size=0,0,106,61" needs no kept text, while "Size=00,0,106,61" differs from the generated
    // line and is kept.
    if (line == sizeLineOf(r))
        r.sizeLine.reset();
    else
        r.sizeLine = std::string(line);
}

void previewPack_writePreview(const Map& map, std::string& out)
{
    const PreviewPack& r = map_getPreviewPack(map);
    // Size goes first even if kept lines stood before it in the file.
    if (!r.fromFile || r.sizeRead || r.made)
        text_appendLine(out, r.sizeLine ? *r.sizeLine : sizeLineOf(r));
    keptLines_write(r.kept, out);
}

} // namespace quib
