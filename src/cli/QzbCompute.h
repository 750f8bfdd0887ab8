#pragma once

#include "cli/ComputeProject.h"
#include "core/IsoplethMap.h"

#include <QJsonObject>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The part of qzb that needs QtCore alone: the arguments, compute, the help and the usage
// text. The drawing commands (QzbCommand.cpp) build on it.

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitStopped = 2;

extern const char* const kUsage;

struct Options
{
    std::vector<std::string> positional;
    std::optional<std::string> data;
    std::optional<std::string> lat;
    std::optional<std::string> lon;
    std::optional<std::string> out;
    std::optional<std::string> isolines;
};

// Reads "--name VALUE" and "--name=VALUE" for the named options; anything else starting
// with "-" is an error. Returns the offending argument on failure.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, std::size_t from,
                                        Options& options);

// One object per line, so a batch is read line by line.
void printJson(std::ostream& out, const QJsonObject& object);

int usageError(std::ostream& err, const std::string& problem);

// What compute and diagrams print when the project cannot be opened or the wizard stops;
// returns the exit status.
int reportStop(const ComputeOutcome& outcome, const std::string& path, std::ostream& out,
               std::ostream& err);

// The isopleths of --isolines, read once for every project. Throws IsoplethError.
struct IsoplethFileSource
{
    explicit IsoplethFileSource(const std::string& path);
    IsoplethFileSource(const IsoplethFileSource&) = delete;
    IsoplethFileSource& operator=(const IsoplethFileSource&) = delete;

    IsoplethMap map;
    IsoplethSource source;
};

// Reads the file --isolines names, if any, once for the whole command; false, with the
// message on err, when it cannot be used.
bool openIsolines(const Options& options, std::optional<IsoplethFileSource>& isopleths,
                  std::ostream& err);

int runCompute(const Options& options, std::ostream& out, std::ostream& err,
               const std::string& exeDir);

// The text of "qzb --help".
std::string qzbHelpText();

// No command, --help, --version and compute; nothing for any other command, which is the drawing
// program's (qzb-desenho) to run or to refuse.
std::optional<int> runQzbWithoutDrawing(const std::vector<std::string>& args, std::ostream& out,
                                        std::ostream& err, const std::string& exeDir);
