#pragma once
// The system's process table as /proc shows it, for tests that check which helper
// programs run or are left.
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

// The threads of this process that the program itself started: those that carry the
// process's own name, which a new thread inherits from the thread that made it. The
// toolkit's helper threads (GLib's "gmain", "pool-…", "dconf worker") name themselves
// and come and go by their own rules, so counting them would measure the toolkit.
int OwnThreadCount();
