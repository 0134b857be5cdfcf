#pragma once
// The program's own Qt shell with its questions answered from queues and
// its boxes recorded instead of shown, for GUI tests that drive the real
// main window.
#include "platform/QtShell.h"
#include "support/Answers.h"

#include <QStringList>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace quib::test {

class QueuedShell : public QtShell {
public:
    // "Save changes to NAME?": an empty queue cancels.
    std::deque<SaveAnswer> saveAnswers;
    std::vector<std::string> saveQuestions;
    // Open and Save As: nullopt (or an empty queue) cancels.
    std::deque<std::optional<std::string>> openAnswers, pathAnswers;
    int pathQuestions = 0;
    // "caption|text" of every box.
    QStringList boxes;

    SaveAnswer askSaveChanges(std::string_view name) override
    {
        saveQuestions.emplace_back(name);
        return takeAnswer(saveAnswers, SaveAnswer::Cancel);
    }
    std::optional<std::string> askOpenPath(const FileQuestion&) override
    {
        return takeAnswer(openAnswers, std::optional<std::string>{});
    }
    std::optional<std::string> askSavePath(const FileQuestion&) override
    {
        ++pathQuestions;
        return takeAnswer(pathAnswers, std::optional<std::string>{});
    }

protected:
    void showBox(const QString& caption, const QString& text) override { boxes << caption + "|" + text; }
};

} // namespace quib::test
