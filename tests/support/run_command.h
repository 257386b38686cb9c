#pragma once
// Runs a program from an argument vector (never a shell) and collects what it prints.
#include <string>
#include <utility>
#include <vector>

// Variables set in a child's environment on top of ours. A test hands them to the child
// instead of changing its own environment, which other threads of the test program (the
// toolkit's, the ones starting the product's tools) may be reading at that moment.
using ChildVariables = std::vector<std::pair<std::string, std::string>>;

// Our environment with `variables` set on top, as "NAME=value" entries.
std::vector<std::string> EnvironmentWith(const ChildVariables& variables);

struct CommandResult {
    int exitCode = -1;   // -1 when it could not start or a signal ended it
    std::string output;  // standard output and standard error, interleaved
};

CommandResult RunCommand(const std::vector<std::string>& argv, const ChildVariables& variables = {});

// The same, but a program still running after `seconds` is killed (SIGKILL) and *timedOut
// set, so a test of something that must not hang ends either way.
CommandResult RunCommandWithin(const std::vector<std::string>& argv, int seconds, bool* timedOut,
                               const ChildVariables& variables = {});

// True when the program is found on PATH.
bool ProgramAvailable(const std::string& name);

// Whether any process other than this one runs with `needle` in its command line.
bool ProcessMentioning(const std::string& needle);
