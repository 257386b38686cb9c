/*
 * Reads the kernel's /proc view. ProcessTable walks the numeric entries and parses each one's stat
 * line. OwnThreadIds keeps this process's threads whose comm matches the process's own, and
 * OwnThreadsSince returns those missing from an earlier set.
 */
#include "process_table.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <dirent.h>

std::vector<ProcessEntry> ProcessTable() {
    std::vector<ProcessEntry> table;
    DIR* proc = opendir("/proc");
    if (!proc) return table;
    while (dirent* entry = readdir(proc)) {
        ProcessEntry process;
        // Non-numeric entries such as "self" give 0 from atoi and are skipped.
        process.pid = std::atoi(entry->d_name);
        if (process.pid <= 0) continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        // A process that ended after the listing has no stat line, so it is left out.
        if (!std::getline(stat, line)) continue;
        // The name is in parentheses and may itself hold blanks and parentheses.
        const size_t open = line.find('(');
        // The last ')' is used because the name itself may hold one.
        const size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        process.name = line.substr(open + 1, close - open - 1);
        // Skipping ") " puts the state letter first; for example "12 (a b) S 1 12" gives name "a
        // b", state 'S', parent 1 and group 12.
        std::istringstream rest(line.substr(close + 2));
        rest >> process.state >> process.parent >> process.group;
        table.push_back(process);
    }
    closedir(proc);
    return table;
}

namespace {

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

std::set<int> OwnThreadIds() {
    const std::string own = FirstLine("/proc/self/comm");
    std::set<int> ids;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            // Skips "." and "..".
            if (entry->d_name[0] == '.') continue;
            // A thread that ended between the listing and the read has no name left.
            if (FirstLine(std::string("/proc/self/task/") + entry->d_name + "/comm") == own)
                ids.insert(std::atoi(entry->d_name));
        }
        closedir(dir);
    }
    return ids;
}

std::set<int> OwnThreadsSince(const std::set<int>& earlier) {
    std::set<int> started;
    for (int id : OwnThreadIds())
        if (!earlier.count(id)) started.insert(id);
    return started;
}
