/*
 * Keeps a linear history in which the commands below index_ are done and those from index_ on can
 * be redone. A push only records a change already made: it goes to the open group or to append,
 * which cuts off the redo part before it folds or adds the command. The outermost endGroup sends
 * its group the same way, while undo, redo and abortGroup change the map.
 */
#include "document/edit/UndoStack.h"

namespace quib {

namespace {

// Commands without a key never match, not even each other.
bool sameKey(const Command& a, const Command& b)
{
    return a.mergeKey() && b.mergeKey() && *a.mergeKey() == *b.mergeKey();
}

} // namespace

void GroupCommand::redo(Map& map, std::vector<Change>& changes)
{
    for (auto& c : children_)
        c->redo(map, changes);
}

void GroupCommand::undo(Map& map, std::vector<Change>& changes)
{
    // Backwards, because a later child may have changed what an earlier one wrote.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        (*it)->undo(map, changes);
}

Command& GroupCommand::add(CommandPtr command)
{
    if (!children_.empty() && sameKey(*children_.back(), *command) && children_.back()->mergeWith(*command))
        return *children_.back();
    children_.push_back(std::move(command));
    return *children_.back();
}

Command& UndoStack::push(CommandPtr command)
{
    if (openGroups_ > 0)
        return group_->add(std::move(command));
    return append(std::move(command));
}

Command& UndoStack::append(CommandPtr command)
{
    if (index_ < static_cast<int>(commands_.size())) {
        // With index 2, a clean point at 3 is lost with the dropped commands, while one at 2 stays
        // valid.
        if (clean_ > index_)
            clean_ = -1;
        commands_.erase(commands_.begin() + index_, commands_.end());
    }
    // Folding at the clean point would alter the map without moving the index, and isClean would
    // still say true.
    if (index_ > 0 && index_ != clean_ && sameKey(*commands_.back(), *command) &&
        commands_.back()->mergeWith(*command))
        return *commands_.back();
    commands_.push_back(std::move(command));
    ++index_;
    return *commands_.back();
}

bool UndoStack::wouldMerge(const MergeKey& key) const
{
    if (openGroups_ > 0 || index_ == 0 || index_ == clean_)
        return false;
    // Not the last command of the list: steps to redo may follow, which append would drop first.
    const auto& last = commands_[static_cast<std::size_t>(index_ - 1)]->mergeKey();
    return last && *last == key;
}

void UndoStack::dropRedo()
{
    if (index_ >= static_cast<int>(commands_.size()))
        return;
    if (clean_ > index_)
        clean_ = -1;
    commands_.erase(commands_.begin() + index_, commands_.end());
}

void UndoStack::undo(Map& map, std::vector<Change>& changes)
{
    if (!canUndo())
        return;
    --index_;
    commands_[static_cast<std::size_t>(index_)]->undo(map, changes);
}

void UndoStack::redo(Map& map, std::vector<Change>& changes)
{
    if (!canRedo())
        return;
    commands_[static_cast<std::size_t>(index_)]->redo(map, changes);
    ++index_;
}

std::string UndoStack::undoText() const
{
    return canUndo() ? commands_[static_cast<std::size_t>(index_ - 1)]->text() : std::string();
}

std::string UndoStack::redoText() const
{
    return canRedo() ? commands_[static_cast<std::size_t>(index_)]->text() : std::string();
}

void UndoStack::clear()
{
    commands_.clear();
    index_ = 0;
    clean_ = 0;
    openGroups_ = 0;
    group_.reset();
}

void UndoStack::beginGroup(std::string text)
{
    if (openGroups_++ == 0)
        group_ = std::make_unique<GroupCommand>(std::move(text));
}

void UndoStack::endGroup()
{
    // An endGroup without a beginGroup is ignored, and inner groups only lower the count.
    if (openGroups_ == 0 || --openGroups_ > 0)
        return;
    std::unique_ptr<GroupCommand> group = std::move(group_);
    if (group->empty())
        return;
    (void)append(std::move(group));
}

void UndoStack::abortGroup(Map& map, std::vector<Change>& changes)
{
    if (openGroups_ == 0)
        return;
    openGroups_ = 0;
    std::unique_ptr<GroupCommand> group = std::move(group_);
    group->undo(map, changes);
}

} // namespace quib
