/*
 * Spawns agent processes and records the ones not yet reaped in a set guarded by one mutex.
 * Waiting removes a pid through the reaper under that mutex, and a kill signals only pids still in
 * the set.
 */
#include "AgentChildProcess.h"

#include <csignal>
#include <mutex>
#include <set>

#include "AgentLauncher.h"
#include "ChildSpawn.h"

namespace {

std::mutex g_agentsLock;
std::set<pid_t> g_liveAgents;

}  // namespace

pid_t SpawnAgentProcess(const std::vector<std::string>& argv, const std::string& outputLog) {
    if (argv.empty() || argv[0].empty()) return -1;
    ChildSpawnOptions options;
    if (outputLog.empty()) {
        options.inheritStdout = true;
        options.pipeStderr = false;
    } else {
        options.stdoutPath = outputLog;
        options.appendStdout = true;
        options.stderrToStdout = true;
    }
    SpawnedChild child;
    std::string error;
    // Registered under the lock it was started under: a kill never finds it missing.
    std::lock_guard<std::mutex> guard(g_agentsLock);
    // A failed spawn leaves the set unchanged and returns -1.
    if (!SpawnChild(argv, options, &child, &error)) return -1;
    g_liveAgents.insert(child.pid);
    return child.pid;
}

int WaitAgentProcess(pid_t pid) {
    // The erase is handed over with the registry's lock rather than done here.
    return ReapChildUnder(g_agentsLock, pid, [pid] { g_liveAgents.erase(pid); });
}

bool KillAgentProcess(int pid) {
    std::lock_guard<std::mutex> guard(g_agentsLock);
    // Non-positive ids are refused, because kill treats 0 and negative values as process groups.
    if (pid <= 0 || g_liveAgents.count(pid) == 0) return false;
    kill(pid, SIGKILL);
    return true;
}
