#pragma once
// The edit layer's handle on a document: what the user interface holds in
// place of the document. It reads the document only as const, and changes
// it only through the operations of the edit layer, which all take an
// Editor (document/edit/*.h), and through its own history and file
// operations below. A Document converts to an Editor, so the core,
// quib-tool and the tests pass their documents as they are; the program's
// start-up makes the one Editor the windows get, and no conversion leads
// back from an Editor to a mutable Document or Map: only the edit layer's
// own sources reach it (EditorAccess.h).
#include "core/Progress.h"

#include <string>

namespace quib {

class Document;
struct Map;
struct FileResult;

namespace edit {

class Editor {
public:
    // Implicit: every edit operation takes a document this way.
    Editor(Document& doc) : doc_(&doc) {} // NOLINT(google-explicit-constructor)

    const Document& document() const { return *doc_; }
    const Map& map() const;

    // The history: undo and redo one step (nothing when there is none).
    void undo() const;
    void redo() const;

    // Reads `path` into the document (see MPR_loadMapFrom): the map, the
    // file and a clean history, or, on failure, the document as it was.
    FileResult load(const std::string& path, const Progress& progress = {}) const;
    // Writes the document to `path` (see MPR_saveDocument); on success the
    // document's file is `path` and it is clean.
    FileResult save(const std::string& path, const Progress& progress = {}) const;
    // The file state alone: the document's file, untitled, saved (the
    // current state is the file's) and unsaved (no state of the history is).
    void setFile(const std::string& path) const;
    void clearFile() const;
    void markSaved() const;
    void markUnsaved() const;

private:
    friend struct EditorAccess;
    Document* doc_;
};

} // namespace edit
} // namespace quib
