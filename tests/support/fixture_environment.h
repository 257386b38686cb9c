#pragma once
// Environment variables that fixtures change while other threads of the test program run
// (the toolkit's, and the product's threads that start child programs with a copy of our
// environment).
//
// glibc (2.36) adds a variable it has not got by moving the environment table to a larger
// block and freeing the old one, and unsetenv shifts the entries down: a thread reading the
// environment at that moment reads freed memory or misses a variable. A variable that is
// already there is changed in place: only its entry's pointer changes, and the old text is
// never freed. So main reserves these before any thread starts (empty when they had no
// value; their readers take empty as not set), and fixtures change them with
// SetFixtureVariable, never unset them. A value only a child needs goes in the child's own
// environment instead (run_command.h).
#include <cstdio>
#include <cstdlib>
#include <string>

// The disc agent's simulated drives (tools/discagent/SimDrives.h): the product starts the
// agent, so the agent can only find them in our environment.
constexpr const char* kSimulatedDrivesVariable = "MAVELIN_DISCAGENT_SIM";

inline constexpr const char* kFixtureVariables[] = {kSimulatedDrivesVariable};

// In main, before the toolkit or any other thread starts.
inline void ReserveFixtureVariables() {
    for (const char* name : kFixtureVariables)
        if (!std::getenv(name)) setenv(name, "", 1);
}

// Any thread may read the environment meanwhile; an empty value stands for not set.
inline void SetFixtureVariable(const char* name, const std::string& value) {
    if (!std::getenv(name)) {
        std::fprintf(stderr, "%s was not reserved before the threads started (kFixtureVariables)\n", name);
        std::abort();
    }
    setenv(name, value.c_str(), 1);
}
