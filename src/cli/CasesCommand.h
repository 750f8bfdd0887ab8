#pragma once

#include "cli/QzbCompute.h"

#include <iosfwd>
#include <string>

// "qzb cases ARQUIVO.qzb --out CASOS.csv": the project worked out as compute does, its load
// cases (or storey forces) written as CSV. Prints {"file": ..., "rows": n}.
int runCases(const Options& options, std::ostream& out, std::ostream& err,
             const std::string& exeDir);
