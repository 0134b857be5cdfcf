#include "document/Document.h"

#include "document/Map.h"

#include <algorithm>
#include <filesystem>

namespace quib {

Document::Document(const TypeDatabase& types) : types_(&types) {}

Map& Document::emptyMap() const
{
    map_ = map_create(*types_);
    return *map_;
}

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
    const bool was = isModified();
    undo_.setClean();
    notifyModifiedIfChanged(was);
}

void Document::markUnsaved()
{
    const bool was = isModified();
    undo_.setCleanUnreachable();
    notifyModifiedIfChanged(was);
}

void Document::push(CommandPtr command, const std::vector<Change>& changes)
{
    const bool was = isModified();
    undo_.push(std::move(command));
    notify(changes);
    notifyModifiedIfChanged(was);
}

void Document::undo()
{
    const bool was = isModified();
    std::vector<Change> changes;
    undo_.undo(map(), changes);
    notify(changes);
    notifyModifiedIfChanged(was);
}

void Document::redo()
{
    const bool was = isModified();
    std::vector<Change> changes;
    undo_.redo(map(), changes);
    notify(changes);
    notifyModifiedIfChanged(was);
}

void Document::dropRedo()
{
    const bool was = isModified();
    undo_.dropRedo();
    notifyModifiedIfChanged(was);
}

void Document::beginGroup(std::string text) { undo_.beginGroup(std::move(text)); }

void Document::endGroup()
{
    const bool was = isModified();
    undo_.endGroup();
    notifyModifiedIfChanged(was);
}

void Document::abortGroup()
{
    const bool was = isModified();
    std::vector<Change> changes;
    undo_.abortGroup(map(), changes);
    notify(changes);
    notifyModifiedIfChanged(was);
}

void Document::replaceMap(std::unique_ptr<Map> map)
{
    const bool was = isModified();
    map_ = std::move(map);
    undo_.clear();
    notify(Change{DocPart::All, -1});
    notifyModifiedIfChanged(was);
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

void Document::notifyModifiedIfChanged(bool wasModified)
{
    if (wasModified != isModified())
        notify(Change{DocPart::File, -1});
}

} // namespace quib
