#pragma once

#include <iosfwd>
#include <optional>
#include <string>

// "qzb convert IN.rtf --out OUT.(rtf|pdf|odt|html)": reads an RTF file with the program's
// reader and writes it in the format the output's extension names, as the report editor
// saves. Needs a GUI application (fonts lay out the pages); no window is shown.
// Returns 0 done, 1 bad arguments or an output that cannot be written, 2 an input that
// cannot be read (the reader's message on `err`).
int runConvert(const std::optional<std::string>& input, const std::optional<std::string>& output,
               std::ostream& out, std::ostream& err);
