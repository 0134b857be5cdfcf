/*
 * Runs changes of a map through one path: the undo stack records or replays the step, the step
 * checker, if there is one, hears of it, and then the observers are told. The calls share undo_,
 * checker_ and toldModified_, and those that move the history end by sending the file notice if
 * the modified state flipped. For a checked step, aboutToChange comes before the map is altered
 * and push after it.
 */
#include "document/Document.h"

#include "document/Map.h"
#include "document/edit/StepCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace quib {

Document::Document(const TypeDatabase& types)
    : types_(&types), checker_(kCheckSteps ? std::make_unique<StepChecker>() : nullptr)
{
}

Map& Document::emptyMap() const
{
    // A const read may land here, so map_ is mutable. No notice goes out, since readers see the
    // same empty map as before.
    map_ = map_create(*types_);
    return *map_;
}

// Defined here because the unique_ptrs delete a Map and a StepChecker, which the header only
// forward declares.
Document::~Document() = default;

void Document::setFile(const std::string& path)
{
    pathName_ = path;
    fileName_ = std::filesystem::path(path).filename().string();
    untitled_ = false;
    notify(Change{DocPart::File, -1});
}

void Document::clearFile()
{
    pathName_.clear();
    fileName_ = "Untitled";
    untitled_ = true;
    notify(Change{DocPart::File, -1});
}

void Document::markSaved()
{
    undo_.setClean();
    notifyModifiedIfChanged();
}

void Document::markUnsaved()
{
    undo_.setCleanUnreachable();
    notifyModifiedIfChanged();
}

void Document::aboutToChange()
{
    if (checker_)
        checker_->beforeChange(map());
}

void Document::setCheckingSteps(bool on)
{
    if (!on)
        checker_.reset();
    else if (kCheckSteps && !checker_)
        checker_ = std::make_unique<StepChecker>();
}

void Document::push(CommandPtr command, const std::vector<Change>& changes)
{
    // The address is taken before the move. If the stack then returns a step at another address,
    // the checker is told that the command did not become a step of its own.
    const Command* pushed = command.get();
    Command& step = undo_.push(std::move(command));
    if (checker_) {
        const std::string report = checker_->pushed(map(), step, &step != pushed, changes);
        if (!report.empty()) {
            std::fprintf(stderr, "Quib: the undo step check failed: %s\n", report.c_str());
            std::abort();
        }
    }
    notify(changes);
    notifyModifiedIfChanged();
}

void Document::undo()
{
    std::vector<Change> changes;
    undo_.undo(map(), changes);
    if (checker_)
        checker_->mapChanged();
    notify(changes);
    notifyModifiedIfChanged();
}

void Document::redo()
{
    std::vector<Change> changes;
    undo_.redo(map(), changes);
    if (checker_)
        checker_->mapChanged();
    notify(changes);
    notifyModifiedIfChanged();
}

void Document::dropRedo()
{
    undo_.dropRedo();
    if (checker_)
        checker_->stepGone();
    notifyModifiedIfChanged();
}

void Document::beginGroup(std::string text)
{
    undo_.beginGroup(std::move(text));
    notifyModifiedIfChanged();
}

void Document::endGroup()
{
    undo_.endGroup();
    if (checker_)
        checker_->stepGone();
    notifyModifiedIfChanged();
}

void Document::abortGroup()
{
    std::vector<Change> changes;
    undo_.abortGroup(map(), changes);
    if (checker_) {
        checker_->mapChanged();
        checker_->stepGone();
    }
    notify(changes);
    notifyModifiedIfChanged();
}

void Document::replaceMap(std::unique_ptr<Map> map)
{
    map_ = std::move(map);
    undo_.clear();
    if (checker_) {
        checker_->mapChanged();
        checker_->stepGone();
    }
    notify(Change{DocPart::All, -1});
    notifyModifiedIfChanged();
}

int Document::addObserver(Observer observer) const
{
    const int id = nextObserver_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void Document::removeObserver(int id) const
{
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void Document::notify(const Change& change)
{
    // A copy: an observer may add or remove observers.
    const auto observers = observers_;
    for (const auto& o : observers)
        o.second(change);
}

void Document::notify(const std::vector<Change>& changes)
{
    for (const Change& c : changes)
        notify(c);
}

void Document::notifyModifiedIfChanged()
{
    if (toldModified_ == isModified())
        return;
    // Stored before the notice goes out: an observer that changes the document from inside it is
    // then compared with the new state, and the same flip is not told twice.
    toldModified_ = isModified();
    notify(Change{DocPart::File, -1});
}

} // namespace quib
