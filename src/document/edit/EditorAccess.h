#pragma once
// The document behind an Editor, for the sources of the edit layer alone:
// no header includes this one, and neither the user interface nor the
// program's start-up does (a test checks), so that what the windows hold
// changes the document only through the edit layer.
#include "document/Document.h"
#include "document/edit/Editor.h"

namespace quib::edit {

struct EditorAccess {
    static Document& document(Editor editor) { return *editor.doc_; }
};

inline Document& documentOf(Editor editor) { return EditorAccess::document(editor); }

} // namespace quib::edit
