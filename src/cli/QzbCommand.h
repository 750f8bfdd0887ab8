#pragma once

#include "cli/QzbCompute.h"

#include <iosfwd>
#include <string>
#include <vector>

// The command line program qzb, every command (the drawing program qzb-desenho runs
// this): its arguments (without the program name), where it writes, and the folder of
// the running executable (to find the data folder).
// Returns the exit status: 0 done, 1 bad arguments or a file that cannot be read,
// 2 the analysis stopped (a page refused, or a point outside the map).
int runQzb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const std::string& exeDir);
