#pragma once

#include "cli/QzbCompute.h"

#include <iosfwd>
#include <string>

// "qzb v0 --lat LAT --lon LON [--isolines FILE] [--data DIR]": V0 at a place, from the
// isopleths of a file or from the program's approximate map.
int runV0(const Options& options, std::ostream& out, std::ostream& err, const std::string& exeDir);
