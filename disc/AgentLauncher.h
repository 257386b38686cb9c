#pragma once
// Starts the disc agent for one command and follows its messages.
//
// The agent is started from an argument vector (never through a shell) on a command
// thread; a reader thread creates the shared file, answers every message byte on the
// message FIFO with one acknowledgement and hands the bytes to the callback. Both
// threads belong to the run and have ended, and the FIFOs are removed, before the status
// word takes its final value (1 or -1).
#include <atomic>
#include <string>
#include <vector>

#include "DiscAgentProtocol.h"

// The status word of a run.
enum AgentRunStatus : int {
    AGENT_RUN_STARTING = 2,
    AGENT_RUN_RUNNING = 0,   // the agent has reported its process id
    AGENT_RUN_FINISHED = 1,  // the agent ended with exit code 0
    AGENT_RUN_FAILED = -1,
};

// Called on the reader thread for every message byte other than AGENT_MSG_PID and
// AGENT_MSG_END, while the agent waits for the acknowledgement. `shared` is valid only
// during the call. The result is not used.
using AgentCallback = int (*)(void* user, unsigned message, const DVDCOPYSHRMEM* shared);

struct AgentCommand {
    std::vector<std::string> argv;  // argv[0]: the agent's path; run as given, no shell
    std::string outputLog;          // when set, the agent's output is appended to this file
    // An agent that has not reported its process id by then is killed.
    int startLimitMs = 10000;
    // How often the threads look at each other's state.
    int pollMs = 50;
};

// Starts the run described by `block` (the parameter block already written to the
// parameter file; its shared-file path and marker word are read here). Blocks the
// caller until the agent has reported its process id (returns 0, *status 0) or the run
// has ended (0 with *status 1, or -1 with *status -1). *pid receives the process id of
// the agent we started when it has reported (0 when it has not), written on the caller's
// thread before the call returns and never afterwards, so it may live in the caller's
// frame. `status` must stay valid until it is 1 or -1; the threads write nothing afterwards.
int RadAzazUvoziCreateProcess(const char* fifoFolder, const AgentCommand& command, const unsigned char* block,
                              AgentCallback callback, void* user, std::atomic<int>* pid, std::atomic<int>* status);

// Sends SIGKILL to `pid` when it is an agent this process started and has not yet
// reaped; otherwise does nothing and returns false. Any thread.
bool KillAgentProcess(int pid);

// The argument vector as one line for messages and logs (quoted, not for running).
std::string AgentCommandText(const AgentCommand& command);
