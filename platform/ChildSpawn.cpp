#include "ChildSpawn.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

std::string FindExecutable(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return name;
}

std::vector<std::string> MergedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::vector<std::string> merged;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string text = *entry;
        bool replaced = false;
        for (const auto& [name, value] : overrides)
            if (text.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
        if (!replaced) merged.push_back(text);
    }
    for (const auto& [name, value] : overrides) merged.push_back(name + "=" + value);
    return merged;
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// What the child needs besides its argument vector, prepared before vfork: the descriptors
// its three streams become, and whether it ends with us. The parent reads them back from
// here afterwards: kept in memory, no value lives in a register that the child, running on
// our stack, could leave changed.
struct ChildSetup {
    int in = -1;
    int out = -1;  // -1: standard output stays ours
    int err = -1;  // -1: standard error stays ours (or follows the output)
    bool errToOut = false;
    bool dieWithParent = false;
    pid_t parent = 0;
};

// The vfork child: puts every signal handler of ours back to the default, its streams in
// place, and runs the program. Only system calls on what the parent prepared.
[[noreturn]] __attribute__((noinline)) void ExecInChild(const ChildSetup& setup, const char* executable,
                                                        char* const* args, char* const* envp) {
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0) continue;
        if (current.sa_handler == SIG_IGN || current.sa_handler == SIG_DFL) continue;
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigaction(signalNumber, &plain, nullptr);
    }
    if (setup.dieWithParent) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have gone before the request was in place.
        if (getppid() != setup.parent) _exit(127);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    // dup2 leaves the copies without close-on-exec. Ours are all close-on-exec, but a
    // library's may not be: nothing beyond the three streams reaches the program.
    if (dup2(setup.in, 0) < 0 || (setup.out >= 0 && dup2(setup.out, 1) < 0) ||
        (setup.errToOut ? dup2(1, 2) < 0 : setup.err >= 0 && dup2(setup.err, 2) < 0))
        _exit(127);
    close_range(3, ~0u, 0);
    execve(executable, args, envp);
    _exit(127);
}

}  // namespace

int ChildExitCode(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

int WaitChild(pid_t pid) {
    int status = 0;
    pid_t reaped;
    do {
        reaped = waitpid(pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    return reaped == pid ? ChildExitCode(status) : -1;
}

int ReapChildUnder(std::mutex& lock, pid_t pid, const std::function<void()>& forget) {
    // Until the waitpid below the id stays ours, even after the process has ended.
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    std::lock_guard<std::mutex> guard(lock);
    forget();
    return WaitChild(pid);
}

bool SpawnChild(const std::vector<std::string>& argv, const ChildSpawnOptions& options,
                SpawnedChild* child, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (argv.empty() || argv[0].empty()) return fail("empty command");

    // Everything the child needs is prepared here: between fork and exec only
    // async-signal-safe calls are allowed, since other threads may hold malloc's locks.
    const std::string executable = FindExecutable(argv[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::vector<std::string> envText = MergedEnvironment(options.environment);
    std::vector<char*> envp;
    for (const auto& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int inPipe[2] = {-1, -1};
    if (options.pipeStdin && pipe2(inPipe, O_CLOEXEC) != 0) return fail(std::string("cannot make pipes: ") + strerror(errno));
    int inFd = options.pipeStdin ? inPipe[0]
                                 : open(options.stdinPath.empty() ? "/dev/null" : options.stdinPath.c_str(),
                                        O_RDONLY | O_CLOEXEC);
    if (inFd < 0) return fail("cannot open " + options.stdinPath + ": " + strerror(errno));
    int outFile = -1;
    if (!options.stdoutPath.empty()) {
        outFile = options.appendStdout
                      ? open(options.stdoutPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)
                      : open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (outFile < 0) {
            close(inFd);
            CloseIfOpen(inPipe[1]);
            return fail("cannot create " + options.stdoutPath + ": " + strerror(errno));
        }
    }
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    const bool pipeStdout = outFile < 0 && !options.inheritStdout;
    const bool pipeStderr = options.pipeStderr && !options.stderrToStdout;
    if ((pipeStdout && pipe2(outPipe, O_CLOEXEC) != 0) || (pipeStderr && pipe2(errPipe, O_CLOEXEC) != 0)) {
        const std::string why = strerror(errno);
        close(inFd);
        CloseIfOpen(inPipe[1]);
        CloseIfOpen(outFile);
        CloseIfOpen(outPipe[0]);
        CloseIfOpen(outPipe[1]);
        return fail("cannot make pipes: " + why);
    }
    ChildSetup setup;
    setup.in = inFd;
    setup.out = outFile >= 0 ? outFile : outPipe[1];
    setup.err = errPipe[1];
    setup.errToOut = options.stderrToStdout;
    setup.dieWithParent = options.dieWithParent;
    setup.parent = getpid();

    // vfork: the child borrows our memory until it execs, so no page of a large process
    // is marked copy-on-write and no other thread (the GUI's included) then stalls on
    // page faults. The child below only makes system calls on what was prepared above.
    // Signals stay blocked until the child has put every handler of ours back to the
    // default: a handler that ran in the child would write to our memory.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t pid = vfork();
    if (pid == 0) ExecInChild(setup, executable.c_str(), args.data(), envp.data());
    const int forkErrno = errno;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // The child's ends: the input's read end, the output (a file or a pipe's write end)
    // and the error pipe's write end.
    close(setup.in);
    CloseIfOpen(setup.out);
    CloseIfOpen(setup.err);
    if (pid < 0) {
        CloseIfOpen(inPipe[1]);
        CloseIfOpen(outPipe[0]);
        CloseIfOpen(errPipe[0]);
        return fail(std::string("cannot create a process: ") + strerror(forkErrno));
    }
    child->pid = pid;
    child->stdinFd = inPipe[1];
    child->stdoutFd = outPipe[0];
    child->stderrFd = errPipe[0];
    return true;
}
