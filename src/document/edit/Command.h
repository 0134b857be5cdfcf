#pragma once
// An undoable change of the map. A command is built after its change was
// made (it holds what it replaced), so the first redo happens before it is
// pushed; undo and redo then each swap the held state with the map's.
#include "document/Change.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quib {

struct Map;

// Consecutive commands with equal keys fold into one step (the edits of one
// field of one record, typed or dragged in several steps).
struct MergeKey {
    DocPart part = DocPart::All;
    int slot = -1;
    int field = -1;
    friend bool operator==(const MergeKey&, const MergeKey&) = default;
};

class Command {
public:
    explicit Command(std::string text) : text_(std::move(text)) {}
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Each appends the notices of what it changed.
    virtual void redo(Map& map, std::vector<Change>& changes) = 0;
    virtual void undo(Map& map, std::vector<Change>& changes) = 0;
    // Folds `next`, which directly follows this command and has the same
    // merge key, into this one; false when it cannot.
    virtual bool mergeWith(Command& next) { (void)next; return false; }

    const std::string& text() const { return text_; }
    const std::optional<MergeKey>& mergeKey() const { return mergeKey_; }
    void setMergeKey(std::optional<MergeKey> key) { mergeKey_ = key; }

private:
    std::string text_;
    std::optional<MergeKey> mergeKey_;
};

using CommandPtr = std::unique_ptr<Command>;

// Several commands as one step: redone in order, undone in reverse.
class GroupCommand : public Command {
public:
    explicit GroupCommand(std::string text) : Command(std::move(text)) {}
    void redo(Map& map, std::vector<Change>& changes) override;
    void undo(Map& map, std::vector<Change>& changes) override;
    // Adds a command whose change is already made, folding it into the last
    // one when their merge keys match; returns the command that holds it.
    Command& add(CommandPtr command);
    bool empty() const { return children_.empty(); }
    std::size_t size() const { return children_.size(); }

private:
    std::vector<CommandPtr> children_;
};

} // namespace quib
