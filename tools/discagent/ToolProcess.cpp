/*
 * Spawns helper programs through SpawnChild in one of two ways. StartToolWithOutput gives the
 * caller the stdout pipe, and FinishTool later reaps the helper. RunTool drains stdout and stderr
 * itself with poll and splits them into lines for a callback, keeping any unfinished line in a
 * per-stream buffer until a line end or the stream's end arrives.
 */
#include "ToolProcess.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

#include "ChildSpawn.h"

namespace {

// Sends each complete line ending at \r or \n and keeps the unfinished tail. Empty pieces, such as
// the gap inside "\r\n", are skipped. For example, "a\r\nb" delivers "a" and keeps "b"; with flush
// set, "b" is then delivered too.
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

// Starts the helper with its standard output (and, with `pipeErrors`, its standard
// error) on pipes; the rest stays the agent's. Returns the process id, or -1.
pid_t Spawn(const std::vector<std::string>& argv, bool pipeErrors, SpawnedChild* child) {
    ChildSpawnOptions options;
    options.pipeStderr = pipeErrors;
    std::string error;
    return SpawnChild(argv, options, child, &error) ? child->pid : -1;
}

}  // namespace

int StartToolWithOutput(const std::vector<std::string>& argv, int* outputFd) {
    if (argv.empty() || !outputFd) return -1;
    SpawnedChild child;
    const pid_t pid = Spawn(argv, false, &child);
    if (pid < 0) return -1;
    *outputFd = child.stdoutFd;
    return pid;
}

int FinishTool(int pid, bool kill) {
    if (pid <= 0) return -1;
    // SIGKILL cannot be caught or ignored, so the wait that follows ends.
    if (kill) ::kill(pid, SIGKILL);
    return WaitChild(pid);
}

int RunTool(const std::vector<std::string>& argv, const std::function<void(const std::string&)>& onLine) {
    if (argv.empty()) return -1;
    SpawnedChild child;
    const pid_t pid = Spawn(argv, true, &child);
    if (pid < 0) return -1;
    // Both pipes are polled together so that a helper filling one pipe while the other goes unread
    // cannot stall.
    pollfd fds[2] = {{child.stdoutFd, POLLIN, 0}, {child.stderrFd, POLLIN, 0}};
    std::string pending[2];
    int openStreams = 2;
    while (openStreams > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            // On any other poll error, reading stops; open descriptors are closed below and
            // buffered partial lines are not delivered.
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR count too, so a stream's end is read as 0 and closed. Closed
            // entries hold -1, which poll ignores.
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
    // The helper is reaped only after both pipes are closed.
    return WaitChild(pid);
}
