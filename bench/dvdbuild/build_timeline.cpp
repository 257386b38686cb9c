#include "build_timeline.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace {

// The process ids the kernel lists as children of `parent`'s threads; false when the
// kernel keeps no such lists.
bool DirectChildren(pid_t parent, std::vector<std::string>* pids) {
    const std::string tasks = "/proc/" + std::to_string(parent) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return false;
    bool listed = false;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + e->d_name + "/children");
        if (!in) continue;
        listed = true;
        for (std::string pid; in >> pid;) pids->push_back(pid);
    }
    closedir(dir);
    return listed;
}

// Every process id on the machine (the slow way: a look at each of them).
std::vector<std::string> AllProcesses() {
    std::vector<std::string> pids;
    DIR* proc = opendir("/proc");
    if (!proc) return pids;
    while (dirent* e = readdir(proc))
        if (e->d_name[0] >= '0' && e->d_name[0] <= '9') pids.push_back(e->d_name);
    closedir(proc);
    return pids;
}

// The command names of the processes whose parent is `parent`, sorted and joined. The
// sampler shares the build's cores (a pinned build's too): it reads the few children the
// kernel lists rather than every process on a busy machine, which would take a sizeable
// part of a core at this rate and slow the very build it measures.
std::string ChildToolNames(pid_t parent) {
    std::vector<std::string> pids;
    if (!DirectChildren(parent, &pids)) pids = AllProcesses();
    std::set<std::string> names;
    for (const std::string& pid : pids) {
        std::ifstream in("/proc/" + pid + "/stat");
        std::string line;
        if (!std::getline(in, line)) continue;  // ended meanwhile
        // "pid (comm) state ppid ...": the name may hold blanks, so look from the last ')'.
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) names.insert(line.substr(open + 1, close - open - 1));
    }
    std::string joined;
    for (const auto& n : names) joined += (joined.empty() ? "" : " + ") + n;
    return joined;
}

}  // namespace

BuildTimeline::~BuildTimeline() { Stop(); }

void BuildTimeline::Start() {
    m_stop = false;
    m_sampler = std::thread([this] { Sample(); });
}

void BuildTimeline::Stop() {
    m_stop = true;
    if (m_sampler.joinable()) m_sampler.join();
}

void BuildTimeline::SetTaskInfo(const char* text) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_task = text ? text : "";
}

void BuildTimeline::Sample() {
    const pid_t self = getpid();
    auto last = std::chrono::steady_clock::now();
    while (!m_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string tools = ChildToolNames(self);
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        std::lock_guard<std::mutex> lock(m_lock);
        if (std::find(m_order.begin(), m_order.end(), m_task) == m_order.end()) m_order.push_back(m_task);
        m_seconds[m_task][tools.empty() ? "(in process)" : tools] += dt;
    }
}

void BuildTimeline::Print(FILE* out) const {
    std::lock_guard<std::mutex> lock(m_lock);
    for (const std::string& task : m_order) {
        const auto& tools = m_seconds.at(task);
        double total = 0;
        std::vector<std::pair<double, std::string>> rows;
        for (const auto& [name, seconds] : tools) {
            rows.emplace_back(seconds, name);
            total += seconds;
        }
        std::sort(rows.rbegin(), rows.rend());
        fprintf(out, "    %-24s %7.2f s\n", task.c_str(), total);
        for (const auto& [seconds, name] : rows)
            if (seconds >= 0.05) fprintf(out, "      %-30s %7.2f s\n", name.c_str(), seconds);
    }
}
