#pragma once
// A shell for tests: records every message and title, answers the file
// questions from a queue, and turns crash into an exception so that a test
// can check the fatal path without ending the test program.
#include "core/Shell.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quib::test {

struct CrashCalled : std::runtime_error {
    explicit CrashCalled(const std::string& text) : std::runtime_error(text) {}
};

class RecordingShell : public Shell {
public:
    RecordingShell() { shell_install(this); }
    ~RecordingShell() override { shell_install(nullptr); }
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    [[noreturn]] void crash(std::string_view text) override
    {
        crashes.emplace_back(text);
        throw CrashCalled(std::string(text));
    }
    void error(std::string_view text) override { errors.emplace_back(text); }
    void setWindowTitle(std::string_view title) override { titles.emplace_back(title); }
    void closeNonMainWindows() override { ++closeCount; }
    std::optional<std::string> askOpenPath(const FileQuestion& q) override { return answer(q); }
    std::optional<std::string> askSavePath(const FileQuestion& q) override { return answer(q); }

    std::vector<std::string> crashes;
    std::vector<std::string> errors;
    std::vector<std::string> titles;
    std::vector<FileQuestion> questions;
    int closeCount = 0;
    // Queued answers of the file dialogs; nullopt means "cancel". An empty
    // queue cancels.
    std::deque<std::optional<std::string>> answers;

private:
    std::optional<std::string> answer(const FileQuestion& q)
    {
        questions.push_back(q);
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace quib::test
