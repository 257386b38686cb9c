#pragma once
// Reads DVD-Video navigation commands (8 bytes each) back as short texts, for tests that
// check what the authoring tool compiled. Only the forms an authored disc of ours holds
// are spelled out; anything else comes back as "?" followed by the bytes in hex.
//
//   jump title N                 JumpTT
//   jump vts title N             JumpVTS_TT
//   jump vmgm pgc N              JumpSS to a program chain of the main menu
//   jump vmgm menu M             JumpSS to a main-menu entry (2 title, 3 root ...)
//   jump titleset V menu M       JumpSS to a title set's menu entry (7 part-of-title ...)
//   jump first play
//   call ...                     CallSS, same targets
//   link cell N / link pgc N / link top cell / ...
//   gN = V / gN = gM / gN += V ... (general-register arithmetic)
//   button = N                   the highlighted button, numbered from 1
//   exit, nop, break, goto line N
// A command carrying a condition is prefixed with "if (...) ".
#include <cstdint>
#include <string>
#include <vector>

std::string DescribeDvdCommand(const uint8_t command[8]);

// The descriptions of a list of commands, in order.
struct DvdCommandList {
    std::vector<std::string> texts;
    bool Contains(const std::string& text) const;
    std::string Joined() const;  // "a; b; c"
};
