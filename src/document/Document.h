#pragma once
// A document: one map, the file it belongs to and its undo history. Every
// change goes through the edit layer (document/edit/), which pushes a
// command and tells the observers what changed. The user interface never
// holds a mutable Document: it gets the edit layer's handle on one
// (edit::Editor), which reads it as const. "Modified" is derived from
// the history: the document is modified while the undo stack is away from
// its clean point (the last load or save).
#include "document/Change.h"
#include "document/edit/UndoStack.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quib {

struct Map;
class TypeDatabase;
class StepChecker;

class Document {
public:
    using Observer = std::function<void(const Change&)>;

    // A new, untitled document with an empty map that uses `types` (which
    // must outlive the document).
    explicit Document(const TypeDatabase& types);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The empty map of a new document is made on first use: a load that
    // comes first makes the only map.
    Map& map() { return map_ ? *map_ : emptyMap(); }
    const Map& map() const { return map_ ? *map_ : emptyMap(); }
    const TypeDatabase& types() const { return *types_; }

    // The file: full path ("" while untitled) and the bare name shown in
    // the title ("Untitled" for a new document).
    const std::string& pathName() const { return pathName_; }
    const std::string& fileName() const { return fileName_; }
    bool isUntitled() const { return untitled_; }
    // Adopts `path` as the document's file (after a load or a Save As).
    void setFile(const std::string& path);
    // Makes the document untitled.
    void clearFile();

    bool isModified() const { return !undo_.isClean(); }
    // The current state is what the file holds (after a load or a save).
    void markSaved();
    // The current state is not what the file holds, and no undo or redo
    // leads there (a document recovered from an autosave).
    void markUnsaved();

    UndoStack& undoStack() { return undo_; }
    const UndoStack& undoStack() const { return undo_; }
    // The edit layer is about to change the map for a step it then pushes.
    // A debug build keeps the map's state here and checks, when the step is
    // pushed, that undoing and redoing it give that state and the changed one
    // (edit/StepCheck.h); a step that fails stops the program with a message
    // that says what differed.
    void aboutToChange();
    // Whether that check runs (in a debug build it does from the start; a
    // measurement of what an edit allocates turns it off). Nothing under
    // NDEBUG.
    void setCheckingSteps(bool on);
    // Adds a command whose change is already made and sends its notices.
    void push(CommandPtr command, const std::vector<Change>& changes);
    void undo();
    void redo();
    // Forgets the steps that could be redone.
    void dropRedo();
    // Steps made between these become one (see edit::Transaction).
    void beginGroup(std::string text);
    void endGroup();
    // Takes back what the open group did.
    void abortGroup();
    // Replaces the map (a load): the history is cleared and the document is
    // clean.
    void replaceMap(std::unique_ptr<Map> map);

    // Observers are told of every change, in the order made; the id removes
    // the observer again. Watching changes nothing, so a const document
    // takes observers too.
    int addObserver(Observer observer) const;
    void removeObserver(int id) const;
    void notify(const Change& change);
    void notify(const std::vector<Change>& changes);

private:
    // Sends the file notice when "modified" differs from what the last
    // notice told.
    void notifyModifiedIfChanged();
    Map& emptyMap() const;

    const TypeDatabase* types_;
    mutable std::unique_ptr<Map> map_;
    std::string pathName_;
    std::string fileName_ = "Untitled";
    bool untitled_ = true;
    UndoStack undo_;
    std::unique_ptr<StepChecker> checker_;
    bool toldModified_ = false;
    mutable std::vector<std::pair<int, Observer>> observers_;
    mutable int nextObserver_ = 1;
};

} // namespace quib
