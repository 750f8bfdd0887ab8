#pragma once

// What the benchmark programs give the window in place of message boxes and file dialogs:
// a message goes to stderr (a benchmark that shows one has measured something else), a
// question is answered "no", a file dialog is cancelled.

#include "core/Notifier.h"

#include <cstdio>
#include <optional>
#include <string>

class BenchNotifier : public INotifier
{
public:
    void showMessage(const std::string& text, MessageIcon) override
    {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    Answer ask(const std::string&, QuestionButtons) override { return Answer::No; }
};

class BenchDialogs : public IFileDialogs
{
public:
    std::optional<std::string> askOpenFileName(const std::string&) override { return {}; }
    std::optional<std::string> askSaveFileName(const std::string&) override { return {}; }
};
