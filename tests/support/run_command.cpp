/*
 * Starts programs from an argument vector with fork and execvpe, never through a shell, and
 * gathers their standard output and error through one pipe. EnvironmentWith builds the child's
 * environment before the fork. RunCommand is RunCommandWithin with no time limit. The read loop
 * ends when the pipe closes or the deadline passes, and then the child is reaped for its exit
 * code. ProgramAvailable and ProcessMentioning only look at PATH and /proc and start nothing.
 */
#include "run_command.h"

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Each of our entries is kept unless a given variable has the same name, and the given ones are
// appended after it: PATH=/bin with {{"PATH","/x"}} yields a single PATH=/x at the end. An entry
// without '=' is compared whole, since find returns npos and substr then takes everything.
std::vector<std::string> EnvironmentWith(const ChildVariables& variables) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& variable : variables) replaced |= variable.first == name;
        if (!replaced) entries.push_back(text);
    }
    for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
    return entries;
}

CommandResult RunCommand(const std::vector<std::string>& argv, const ChildVariables& variables) {
    return RunCommandWithin(argv, -1, nullptr, variables);
}

CommandResult RunCommandWithin(const std::vector<std::string>& argv, int seconds, bool* timedOut,
                               const ChildVariables& variables) {
    CommandResult result;
    if (timedOut) *timedOut = false;
    // An empty argv names no program, so the result stays at exitCode -1 with no output.
    if (argv.empty()) return result;
    // Made before the fork: the child only rearranges its streams and runs the program.
    std::vector<char*> args;
    // These pointers point into argv and environment, which both live until the exec in the child.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::vector<std::string> environment = EnvironmentWith(variables);
    std::vector<char*> envp;
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return result;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (pid == 0) {
        // Both streams go to the one write end, so the output interleaves as the child writes. The
        // parent closes its own write end below, so read sees end of file once every holder of the
        // pipe has closed it.
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        execvpe(args[0], args.data(), envp.data());
        // Reached only when exec failed, and 127 is then the exit code the parent reports.
        _exit(127);
    }
    close(fds[1]);
    char buf[4096];
    // With seconds negative this deadline is never read: waitMs stays -1 and poll blocks until
    // data or end of file arrives.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int waitMs = -1;
        if (seconds >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // A deadline already past gives 0, so poll returns at once and its 0 result means out
            // of time.
            waitMs = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        pollfd readable = {fds[0], POLLIN, 0};
        if (poll(&readable, 1, waitMs) == 0) {
            // Out of time: the program is killed (a vidconvert takes its ffmpeg along).
            kill(pid, SIGKILL);
            if (timedOut) *timedOut = true;
            break;
        }
        const ssize_t n = read(fds[0], buf, sizeof buf);
        // Zero is end of file: every holder of the write end has closed it.
        if (n <= 0) break;
        result.output.append(buf, n);
    }
    close(fds[0]);
    int status = 0;
    // The kill above does not wait. This call reaps the child, and a signal death such as SIGKILL
    // gives exitCode -1.
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool ProgramAvailable(const std::string& name) {
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The `<=` lets the segment after the last colon be tried too, and each segment is a directory
    // that "/name" is appended to.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Processes may end while they are looked at, so every read may fail.
bool ProcessMentioning(const std::string& needle) {
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    bool found = false;
    const std::string self = std::to_string(getpid());
    while (dirent* e = readdir(proc)) {
        // Only entries that start with a digit are process folders. Our own is skipped, as its
        // command line may hold the needle.
        if (e->d_name[0] < '0' || e->d_name[0] > '9' || self == e->d_name) continue;
        const int fd = open((std::string("/proc/") + e->d_name + "/cmdline").c_str(), O_RDONLY);
        if (fd < 0) continue;
        std::string cmd;
        char buf[4096];
        // The arguments in cmdline stay separated by NUL bytes, so a needle without a NUL matches
        // within one argument only.
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) cmd.append(buf, static_cast<size_t>(n));
        close(fd);
        if (cmd.find(needle) != std::string::npos) found = true;
    }
    closedir(proc);
    return found;
}
