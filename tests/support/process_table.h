#pragma once
// The system's process table as /proc shows it, for tests that check which helper
// programs run or are left.
#include <set>
#include <string>
#include <vector>

struct ProcessEntry {
    int pid = 0;
    int parent = 0;
    int group = 0;
    char state = 0;    // 'R', 'S', 'Z' ...
    std::string name;  // the program's name as the kernel keeps it (15 characters at most)
};

// Every process readable now. Processes end while they are looked at: one that went
// away is left out.
std::vector<ProcessEntry> ProcessTable();

// The ids of the threads of this process that the program itself started: those that
// carry the process's own name, which a new thread inherits from the thread that made it.
// The toolkit's helper threads (GLib's "gmain", "pool-…", "dconf worker") name themselves
// and come and go by their own rules, so counting them would measure the toolkit.
std::set<int> OwnThreadIds();
// Those of them not in `earlier`: threads started since that snapshot and still there.
// A test that checks an action leaves no thread behind compares with a snapshot taken
// before it, not with a count: threads the window started earlier may end meanwhile, as
// the machine's timing has it. The kernel hands out thread ids in turn, so a new thread
// does not take an old one's id within a test.
std::set<int> OwnThreadsSince(const std::set<int>& earlier);
