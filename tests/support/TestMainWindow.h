#pragma once
// A main window with a document of its own, made as the program's start-up
// makes the two: the document first (it goes last), the window on the edit
// layer's handle. The window reads the document as const; a test changes
// it directly through document(), as the core's tests do, or as the user
// interface does through editor().
#include "document/Document.h"
#include "ui/MainWindow.h"
#include "ui/Resources.h"

#include <filesystem>

namespace quib::test {

namespace detail {
// Constructed before the window (a base that comes first), destroyed after it.
struct OwnDocument {
    explicit OwnDocument(const TypeDatabase& types) : owned(types) {}
    Document owned;
};
} // namespace detail

class TestMainWindow : private detail::OwnDocument, public MainWindow {
public:
    TestMainWindow(QtShell& shell, const TypeDatabase& types, const std::filesystem::path& root = ".")
        : OwnDocument(types), MainWindow(shell, resources_menuBar(), edit::Editor(owned), root)
    {
    }
    Document& document() { return owned; }
    const Document& document() const { return owned; }
};

} // namespace quib::test
