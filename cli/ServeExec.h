// ServeExec.h -- how the tool runs `quillex serve`: it replaces itself with
// quillex-serve, found beside the tool (the build tree) or in the installed
// libexec folder.
#pragma once
#include <string>
#include <vector>

// The path of quillex-serve; empty when it is in neither place.
std::string ServeToolPath();

// Execs quillex-serve with "quillex" and args (the tool's arguments after
// its name). Returns only on failure: prints why and returns kExitFailed.
int ExecServeTool(const std::vector<std::string>& args);
