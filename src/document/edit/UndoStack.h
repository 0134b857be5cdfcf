#pragma once
// The document's history: a list of commands and the index of the next one
// to redo, with a clean point (the index at the last save or load) from
// which "modified" is derived. Groups collect the commands of one drag,
// stroke or window store into one step.
#include "document/edit/Command.h"

#include <string>
#include <vector>

namespace quib {

class UndoStack {
public:
    // Adds a command whose change is already made. Commands after the
    // current index are dropped (a clean point among them becomes
    // unreachable). Inside a group the command joins the group. A command
    // with the merge key of the one before it folds into that one, unless
    // the stack is at its clean point. Returns the step that now holds the
    // change: the command, or the one it was folded into.
    Command& push(CommandPtr command);

    bool canUndo() const { return openGroups_ == 0 && index_ > 0; }
    bool canRedo() const { return openGroups_ == 0 && index_ < static_cast<int>(commands_.size()); }
    // Each appends the notices of what changed; nothing when there is
    // nothing to undo or redo, or while a group is open.
    void undo(Map& map, std::vector<Change>& changes);
    void redo(Map& map, std::vector<Change>& changes);
    std::string undoText() const;
    std::string redoText() const;

    int index() const { return index_; }
    int count() const { return static_cast<int>(commands_.size()); }
    // The current index becomes the clean point.
    void setClean() { clean_ = index_; }
    // No state of the history is clean.
    void setCleanUnreachable() { clean_ = -1; }
    // An open group that holds a change already counts: the title shows
    // "*" from the first cell of a drag or stroke on.
    bool isClean() const { return clean_ == index_ && (openGroups_ == 0 || group_->empty()); }
    // No commands, the clean point at 0.
    void clear();

    // Groups nest; only the outermost one becomes a step. An empty group
    // leaves no step.
    void beginGroup(std::string text);
    void endGroup();
    // Undoes what the open outermost group did and drops it (with every
    // group inside it).
    void abortGroup(Map& map, std::vector<Change>& changes);
    bool inGroup() const { return openGroups_ > 0; }

    // A command with merge key `key` pushed now would fold into the last
    // step (outside a group, away from the clean point).
    bool wouldMerge(const MergeKey& key) const;
    // Drops the steps after the current index (they can no longer be redone).
    void dropRedo();

private:
    Command& append(CommandPtr command);

    std::vector<CommandPtr> commands_;
    int index_ = 0;
    int clean_ = 0; // -1 when the clean state can no longer be reached
    int openGroups_ = 0;
    std::unique_ptr<GroupCommand> group_;
};

} // namespace quib
