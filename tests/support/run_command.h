#pragma once
// Runs a program from an argument vector (never a shell) and collects what it prints.
#include <string>
#include <vector>

struct CommandResult {
    int exitCode = -1;   // -1 when it could not start or a signal ended it
    std::string output;  // standard output and standard error, interleaved
};

CommandResult RunCommand(const std::vector<std::string>& argv);

// The same, but a program still running after `seconds` is killed (SIGKILL) and *timedOut
// set, so a test of something that must not hang ends either way.
CommandResult RunCommandWithin(const std::vector<std::string>& argv, int seconds, bool* timedOut);

// True when the program is found on PATH.
bool ProgramAvailable(const std::string& name);

// Whether any process other than this one runs with `needle` in its command line.
bool ProcessMentioning(const std::string& needle);
