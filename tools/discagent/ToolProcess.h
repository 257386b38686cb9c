#pragma once
// Runs a helper program (genisoimage) from an argument vector, found on PATH: either to
// its end, handing every line it prints to a callback, or as a producer whose standard
// output the agent reads. The helper dies with the agent.
#include <functional>
#include <string>
#include <vector>

// `onLine` gets each line of standard output and standard error (a line ends at a line
// feed or a carriage return). Returns the exit code once both streams have reached
// their end and the helper has been reaped; -1 when it could not start or a signal
// ended it.
int RunTool(const std::vector<std::string>& argv, const std::function<void(const std::string&)>& onLine);

// Starts the helper with its standard output on a pipe whose reading end goes to
// *outputFd (close-on-exec); its standard error stays the agent's. Returns the process
// id, or -1 when it could not start (no descriptor is left open then).
int StartToolWithOutput(const std::vector<std::string>& argv, int* outputFd);

// Waits for a helper started above and reaps it; with `kill` set it is ended first.
// Returns the exit code, or -1 when a signal ended it.
int FinishTool(int pid, bool kill);
