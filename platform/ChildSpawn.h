#pragma once
// Starting a child program from an argument vector, never through a shell, with its
// standard streams on pipes or redirected to files. The caller owns the returned pipe
// ends and must reap the child (waitpid) itself.
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct ChildSpawnOptions {
    // Empty: the child reads /dev/null. Otherwise the file it reads as standard input.
    std::string stdinPath;
    // True: the child reads standard input from a pipe whose write end the caller gets
    // (stdinPath is then ignored). The child starts with SIGPIPE at its default, so
    // the caller decides alone how a write to a child that has gone is handled.
    bool pipeStdin = false;
    // Empty: standard output goes to a pipe. Otherwise the file is created (or
    // truncated) and the child writes into it; no pipe is made for it.
    std::string stdoutPath;
    // False: the child writes its standard error where ours goes; no pipe is made for it.
    bool pipeStderr = true;
    // Set in the child's environment on top of ours.
    std::vector<std::pair<std::string, std::string>> environment;
    // The child receives SIGKILL when the thread that called SpawnChild ends (Linux ties
    // the parent-death signal to the creating thread), so only ask for it from a thread
    // that outlives the child, e.g. the one that reaps it.
    bool dieWithParent = true;
};

struct SpawnedChild {
    pid_t pid = -1;
    int stdinFd = -1;   // write end, -1 unless asked for
    int stdoutFd = -1;  // read end, -1 when redirected to a file
    int stderrFd = -1;  // read end, -1 when not piped
};

// Starts argv[0] (looked up on PATH when it has no slash) with `argv`. All descriptors
// we create are close-on-exec, so a child never inherits another child's pipes.
// Returns false, with a short reason in *error, when no process could be created or a
// redirection file could not be opened. An executable that cannot be run is reported
// by the child exiting with status 127, as a shell would.
bool SpawnChild(const std::vector<std::string>& argv, const ChildSpawnOptions& options,
                SpawnedChild* child, std::string* error);

// Exit code of a wait status: the exit status for a normal exit, -1 for a signal.
int ChildExitCode(int waitStatus);
