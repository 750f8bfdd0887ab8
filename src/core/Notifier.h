#pragma once

#include <optional>
#include <string>

// Every message box and file dialog goes through these, so that the window shows them,
// the command line prints or refuses them, and tests capture them.

enum class MessageIcon
{
    None, // a plain notice, titled with the program's name
    Information,
    Warning,
    Error, // error box with the system's default caption
    Question,
};

enum class Answer
{
    Yes,
    No,
    Cancel,
};

enum class QuestionButtons
{
    YesNo,
    YesNoCancel,
};

class INotifier
{
public:
    virtual ~INotifier() = default;
    virtual void showMessage(const std::string& text, MessageIcon icon) = 0;
    virtual Answer ask(const std::string& text, QuestionButtons buttons) = 0;
};

// File dialogs for project files. An empty optional means the user cancelled.
class IFileDialogs
{
public:
    virtual ~IFileDialogs() = default;
    virtual std::optional<std::string> askOpenFileName(const std::string& proposed) = 0;
    virtual std::optional<std::string> askSaveFileName(const std::string& proposed) = 0;
    // The CSV file the load cases are exported to. Where no dialog can be shown, as
    // cancelled.
    virtual std::optional<std::string> askCsvFileName(const std::string& proposed)
    {
        static_cast<void>(proposed);
        return std::nullopt;
    }
};
