#pragma once
// Starting a child program from an argument vector, never through a shell, with its
// standard streams on pipes or redirected to files, and reaping it. The caller owns the
// returned pipe ends and must reap the child itself (WaitChild, ReapChildUnder).
#include <sys/types.h>

#include <functional>
#include <mutex>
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
    // Empty: standard output goes to a pipe (or stays ours, see inheritStdout). Otherwise
    // the file is created (or truncated) and the child writes into it; no pipe is made
    // for it.
    std::string stdoutPath;
    // With stdoutPath: the file is appended to instead, made private to the user when
    // new and never opened through a link (a log several runs add to).
    bool appendStdout = false;
    // True, without stdoutPath: the child writes its standard output where ours goes.
    bool inheritStdout = false;
    // False: the child writes its standard error where ours goes; no pipe is made for it.
    bool pipeStderr = true;
    // True: standard error goes where standard output goes (pipeStderr is then ignored).
    bool stderrToStdout = false;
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

// Starts argv[0] (looked up on PATH when it has no slash) with `argv`. The child keeps
// only its three standard streams: every other descriptor is closed before the program
// runs, so a child never inherits another child's pipes.
// Returns false, with a short reason in *error, when no process could be created or a
// redirection file could not be opened. An executable that cannot be run is reported
// by the child exiting with status 127, as a shell would.
bool SpawnChild(const std::vector<std::string>& argv, const ChildSpawnOptions& options,
                SpawnedChild* child, std::string* error);

// Exit code of a wait status: the exit status for a normal exit, -1 for a signal.
int ChildExitCode(int waitStatus);

// Waits for the child to end and reaps it (an interrupted wait goes on). Returns its exit
// code; -1 when a signal ended it or it could not be waited for.
int WaitChild(pid_t pid);

// The same for a child another thread may kill: waits for its end without reaping it,
// then reaps it holding `lock` and calls `forget` (which drops the caller's record of the
// live pid) under it. A kill sent under `lock`, and only to a pid still recorded, thus
// never reaches a recycled process id.
int ReapChildUnder(std::mutex& lock, pid_t pid, const std::function<void()>& forget);
