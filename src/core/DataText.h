#pragma once

#include <optional>
#include <string>

// Small helpers for the text files of the data folder (projection, capitals): they are
// written with a decimal point whatever the user's locale.

// Without spaces, tabs and line ends at both ends.
std::string trimDataText(const std::string& text);

// The whole text as one finite number in the C locale, or false.
bool parseDataNumber(const std::string& text, double& value);

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> readDataFile(const std::string& path);
