#pragma once
// Runs a helper program (genisoimage) from an argument vector, found on PATH, and hands
// every line it prints to a callback. The helper dies with the agent.
#include <functional>
#include <string>
#include <vector>

// `onLine` gets each line of standard output and standard error (a line ends at a line
// feed or a carriage return). Returns the exit code once both streams have reached
// their end and the helper has been reaped; -1 when it could not start or a signal
// ended it.
int RunTool(const std::vector<std::string>& argv, const std::function<void(const std::string&)>& onLine);
