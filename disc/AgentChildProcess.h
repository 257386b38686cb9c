#pragma once
// Starting, reaping and killing the agent process. The registry of live agents makes
// sure a kill only ever reaches a process we started and have not yet reaped, so a
// recycled process id is never hit.
#include <string>
#include <sys/types.h>
#include <vector>

// Starts `argv` (no shell). The child gets /dev/null as input, its output and errors
// appended to `outputLog` when that is not empty (else ours), no other inherited
// descriptors, and dies when the calling thread ends. Returns the process id, or -1 (also
// when the log cannot be opened).
pid_t SpawnAgentProcess(const std::vector<std::string>& argv, const std::string& outputLog);

// Waits for the process to end, reaps it and returns its exit code; -1 when a signal
// ended it or it could not be waited for.
int WaitAgentProcess(pid_t pid);
