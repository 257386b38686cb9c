#include "AgentChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AgentLauncher.h"

namespace {

std::mutex g_agentsLock;
std::set<pid_t> g_liveAgents;

}  // namespace

pid_t SpawnAgentProcess(const std::vector<std::string>& argv, const std::string& outputLog) {
    if (argv.empty() || argv[0].empty()) return -1;
    // Everything the child needs is prepared before fork: after it only async-signal-safe
    // calls are allowed.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const char* log = outputLog.empty() ? nullptr : outputLog.c_str();
    const pid_t parent = getpid();

    std::lock_guard<std::mutex> guard(g_agentsLock);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        const int input = open("/dev/null", O_RDONLY);
        if (input >= 0) dup2(input, 0);
        if (log) {
            const int out = open(log, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, 0600);
            if (out < 0) _exit(127);
            dup2(out, 1);
            dup2(out, 2);
        }
        close_range(3, ~0u, 0);
        execv(args[0], args.data());
        _exit(127);
    }
    g_liveAgents.insert(pid);
    return pid;
}

int WaitAgentProcess(pid_t pid) {
    siginfo_t info{};
    // Wait without reaping, so the id stays ours while KillAgentProcess may still look.
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR) break;
    }
    std::lock_guard<std::mutex> guard(g_agentsLock);
    g_liveAgents.erase(pid);
    int status = 0;
    pid_t reaped;
    do {
        reaped = waitpid(pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    if (reaped != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool KillAgentProcess(int pid) {
    std::lock_guard<std::mutex> guard(g_agentsLock);
    if (pid <= 0 || g_liveAgents.count(pid) == 0) return false;
    kill(pid, SIGKILL);
    return true;
}
