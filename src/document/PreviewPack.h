#pragma once
// PreviewPack: the [Preview] section (the preview picture's rectangle) and
// the [PreviewPack] text, which is kept as read (TilePacks.h reads it as a
// picture; nothing edits it).
#include "core/KeptLines.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quib {

struct Map;

// The built-in preview of a reset document: two numbered lines of 148
// characters in all, each ended by CR LF.
inline constexpr std::string_view kDefaultPreviewPack =
    "1=yAsAIAXQ5PDQ5PDQ6JQATAEE6PDQ4PDI4JgBTAFEAkgAJyAATAG0AydEAEABpAJIA0wBVA\r\n"
    "2=BIACcgAEwBtAMnRABAAaQCSANMAVQASAAnIABMAbQDJ0QAQAGkAkgDTAFUAEgAJyAATAG0\r\n";

struct PreviewPack {
    std::int16_t sizeX = 0;
    std::int16_t sizeY = 0;
    std::int16_t sizeWidth = 106;
    std::int16_t sizeHeight = 61;
    // The body of [PreviewPack] exactly as read, or the built-in default.
    std::string packText{kDefaultPreviewPack};

    // The Size line as read when the numbers do not write it back exactly;
    // written in its place until the editing layer sets a number.
    std::optional<std::string> sizeLine;
    bool sizeRead = false;
    // The record was read from a file (set when the whole file is read).
    bool fromFile = false;
    // The file had a [Preview] section (empty or not) / a [PreviewPack].
    bool previewRead = false;
    bool packRead = false;
    // The editing layer made a preview after the file was read (a new pack
    // text or a changed size).
    bool made = false;
    // Lines of [Preview] that no reader takes.
    KeptLines kept;
    friend bool operator==(const PreviewPack&, const PreviewPack&) = default;
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for preview pack" through crash when that fails.
std::unique_ptr<PreviewPack> previewPack_create();
// Reset values above: size 0,0,106,61 and the default preview.
void previewPack_reset(PreviewPack& r);
// "Unable to deallocate null pointer... (previewPack_destroy)" through crash
// when there is no record.
void previewPack_destroy(std::unique_ptr<PreviewPack>& r);

std::int16_t previewPack_getSizeX(const PreviewPack& r);
std::int16_t previewPack_getSizeY(const PreviewPack& r);
std::int16_t previewPack_getSizeWidth(const PreviewPack& r);
std::int16_t previewPack_getSizeHeight(const PreviewPack& r);
void previewPack_setSizeX(PreviewPack& r, std::int16_t v);
void previewPack_setSizeY(PreviewPack& r, std::int16_t v);
void previewPack_setSizeWidth(PreviewPack& r, std::int16_t v);
void previewPack_setSizeHeight(PreviewPack& r, std::int16_t v);

// Stores the body of [PreviewPack] (numbered lines with their line breaks).
void previewPack_setPreviewPack(PreviewPack& r, std::string text);
// The preview text to write as [PreviewPack]: the default for a document
// never read from a file; null for a document read from a file that had no
// [PreviewPack], until the editing layer makes a preview.
const std::string* previewPack_getPreviewPack(const PreviewPack& r);
// Whether [Preview] is written: for a document never read from a file, when
// the file had one (empty or not), or once the editing layer makes a
// preview.
bool previewPack_writesPreview(const PreviewPack& r);

// A [Preview] section starts (called before its lines, so that an empty
// section is written back too).
void previewPack_readPreviewStart(Map& map);
// One body line of [Preview], without its line end.
void previewPack_readPreviewLine(Map& map, std::string_view line);
// After the whole file is read.
void previewPack_afterReading(Map& map);
// The body of [Preview]: Size (for a document read from a file only when
// its [Preview] had one or the size was set since), then the kept lines.
void previewPack_writePreview(const Map& map, std::string& out);

} // namespace quib
