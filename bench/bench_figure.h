#pragma once
// One figure of a benchmark as scripts/run-benchmarks.sh collects it into its table: a
// line "FIGURE<tab>name<tab>value<tab>goal" on standard output, beside the benchmark's
// own report.
#include <cstdio>

inline void PrintFigure(const char* name, double value, const char* goal) {
    std::printf("FIGURE\t%s\t%.3f\t%s\n", name, value, goal ? goal : "");
    std::fflush(stdout);
}
