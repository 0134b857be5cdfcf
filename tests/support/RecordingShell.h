#pragma once
// A shell for tests: records every message, answers the file questions from
// a queue, and turns crash into an exception so that a test can check the
// fatal path without ending the test program. A type database reports to
// it once told so (`listen`).
#include "core/Fatal.h"
#include "core/Shell.h"
#include "mapfile/MPR.h"
#include "typedb/ObjectInfo.h"
#include "support/Answers.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quib::test {

// What the core throws on a fatal condition.
using CrashCalled = FatalError;

class RecordingShell;

// The recording shell that lives now (the latest made), or null.
inline RecordingShell*& currentShell()
{
    static RecordingShell* current = nullptr;
    return current;
}

class RecordingShell : public Shell {
public:
    RecordingShell() : previous_(currentShell()) { currentShell() = this; }
    // One that `db`'s loader reports to.
    explicit RecordingShell(TypeDatabase& db) : RecordingShell() { listen(db); }
    ~RecordingShell() override { currentShell() = previous_; }
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    [[noreturn]] void crash(std::string_view text) override
    {
        crashes.emplace_back(text);
        throw CrashCalled(std::string(text));
    }
    void error(std::string_view text) override { errors.emplace_back(text); }
    std::optional<std::string> askOpenPath(const FileQuestion& q) override { return answer(q); }
    std::optional<std::string> askSavePath(const FileQuestion& q) override { return answer(q); }
    // "Save changes to NAME?": the next queued answer; an empty queue
    // cancels.
    SaveAnswer askSaveChanges(std::string_view name) override
    {
        saveQuestions.emplace_back(name);
        return takeAnswer(saveAnswers, SaveAnswer::Cancel);
    }
    // The loader's messages of `db` come here.
    void listen(TypeDatabase& db) { objectInfo_setShell(db, this); }

    std::vector<std::string> crashes;
    std::vector<std::string> errors;
    std::vector<FileQuestion> questions;
    // Queued answers of the file dialogs; nullopt means "cancel". An empty
    // queue cancels.
    std::deque<std::optional<std::string>> answers;
    // The names asked about and the queued answers of askSaveChanges.
    std::vector<std::string> saveQuestions;
    std::deque<SaveAnswer> saveAnswers;

private:
    RecordingShell* previous_;

    std::optional<std::string> answer(const FileQuestion& q)
    {
        questions.push_back(q);
        return takeAnswer(answers, std::optional<std::string>{});
    }
};

// The message of the fatal condition `f` ends with; "(none)" when it
// returns.
inline std::string fatalMessage(const std::function<void()>& f)
{
    try {
        f();
    } catch (const FatalError& e) {
        return e.what();
    }
    return "(none)";
}

// Tells what a load or save reports as the programs do, to the current
// recording shell: the failure, or else the warnings as one message.
// Answers whether it succeeded.
inline bool told(const FileResult& result)
{
    if (RecordingShell* shell = currentShell()) {
        if (!result.ok())
            shell->error(result.error);
        else if (!result.warnings.empty())
            shell->error(result.warningText());
    }
    return result.ok();
}

} // namespace quib::test
