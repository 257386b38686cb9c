#include "ToolProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void DeliverLines(std::string& pending, const std::function<void(const std::string&)>& onLine, bool flush) {
    size_t start = 0;
    for (;;) {
        const size_t end = pending.find_first_of("\r\n", start);
        if (end == std::string::npos) break;
        if (end > start) onLine(pending.substr(start, end - start));
        start = end + 1;
    }
    pending.erase(0, start);
    if (flush && !pending.empty()) {
        onLine(pending);
        pending.clear();
    }
}

// Forks and executes the helper with `outFd` and `errFd` as its standard output and
// error (-1 keeps the agent's). Everything the child needs is prepared before the fork.
pid_t Spawn(const std::vector<std::string>& argv, int outFd, int errFd) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        const int input = open("/dev/null", O_RDONLY);
        if (input >= 0) dup2(input, 0);
        if (outFd >= 0) dup2(outFd, 1);
        if (errFd >= 0) dup2(errFd, 2);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

int Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int StartToolWithOutput(const std::vector<std::string>& argv, int* outputFd) {
    if (argv.empty() || !outputFd) return -1;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    const pid_t pid = Spawn(argv, out[1], -1);
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return -1;
    }
    *outputFd = out[0];
    return pid;
}

int FinishTool(int pid, bool kill) {
    if (pid <= 0) return -1;
    if (kill) ::kill(pid, SIGKILL);
    return Reap(pid);
}

int RunTool(const std::vector<std::string>& argv, const std::function<void(const std::string&)>& onLine) {
    if (argv.empty()) return -1;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return -1;
    }
    const pid_t pid = Spawn(argv, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        return -1;
    }
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string pending[2];
    int openStreams = 2;
    while (openStreams > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                DeliverLines(pending[i], onLine, true);
                close(fds[i].fd);
                fds[i].fd = -1;
                --openStreams;
                continue;
            }
            pending[i].append(buffer, static_cast<size_t>(n));
            DeliverLines(pending[i], onLine, false);
        }
    }
    for (pollfd& p : fds)
        if (p.fd >= 0) close(p.fd);
    return Reap(pid);
}
