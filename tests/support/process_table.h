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
