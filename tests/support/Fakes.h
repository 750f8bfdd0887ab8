#pragma once

#include "core/Notifier.h"

#include <optional>
#include <string>
#include <vector>

// Stand-ins for the window's message boxes and file dialogs: they answer as scripted and
// remember what was asked.
class FakeNotifier : public INotifier
{
public:
    struct Message
    {
        std::string text;
        MessageIcon icon;
    };
    struct Question
    {
        std::string text;
        QuestionButtons buttons;
    };

    void showMessage(const std::string& text, MessageIcon icon) override
    {
        messages.push_back({text, icon});
    }
    Answer ask(const std::string& text, QuestionButtons buttons) override
    {
        questions.push_back({text, buttons});
        return answer;
    }

    Answer answer = Answer::No;
    std::vector<Message> messages;
    std::vector<Question> questions;
};

// File dialogs that answer with the names the test set (none: cancelled).
class FakeDialogs : public IFileDialogs
{
public:
    std::optional<std::string> askOpenFileName(const std::string&) override
    {
        ++openCalls;
        return openName;
    }
    std::optional<std::string> askSaveFileName(const std::string& proposed) override
    {
        ++saveCalls;
        proposedSaveName = proposed;
        return saveName;
    }

    std::optional<std::string> askCsvFileName(const std::string& proposed) override
    {
        proposedCsvName = proposed;
        return csvName;
    }

    std::optional<std::string> openName;
    std::optional<std::string> saveName;
    std::optional<std::string> csvName;
    std::string proposedSaveName;
    std::string proposedCsvName;
    int openCalls = 0;
    int saveCalls = 0;
};
