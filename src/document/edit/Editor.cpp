/*
 * Passes each operation of an Editor on to the document behind it, or to the MPR loader and saver.
 * The methods can be const because they change the document pointed at, not the handle; map()
 * alone goes through the read-only document().
 */
#include "document/edit/Editor.h"

#include "document/edit/EditorAccess.h"
#include "mapfile/MPR.h"

namespace quib::edit {

const Map& Editor::map() const { return document().map(); }

void Editor::undo() const { documentOf(*this).undo(); }

void Editor::redo() const { documentOf(*this).redo(); }

FileResult Editor::load(const std::string& path, const Progress& progress) const
{
    return MPR_loadMapFrom(documentOf(*this), path, progress);
}

FileResult Editor::save(const std::string& path, const Progress& progress) const
{
    return MPR_saveDocument(documentOf(*this), path, progress);
}

void Editor::setFile(const std::string& path) const { documentOf(*this).setFile(path); }

void Editor::clearFile() const { documentOf(*this).clearFile(); }

void Editor::markSaved() const { documentOf(*this).markSaved(); }

void Editor::markUnsaved() const { documentOf(*this).markUnsaved(); }

} // namespace quib::edit
