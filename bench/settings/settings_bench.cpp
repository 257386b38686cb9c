// settings_bench [LINES] [READS]
//
// Writes a config.ini of LINES lines (default 200,000) into a test bundle and times READS
// reads of its keys (default 100) through CAppPref, then one write and one more read, as
// start-up does. The goal: the reads together cost about one parse of the file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AppPref.h"
#include "test_bundle.h"

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int reads = argc > 2 ? std::atoi(argv[2]) : 100;
    TestBundle bundle;
    std::string text = "[Setting]\n";
    for (int i = 0; i < lines; ++i) text += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
    bundle.writeConfig(text);
    CAppPref pref(bundle.exePath().c_str());

    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    Clock::time_point start = Clock::now();
    pref.GetString("Key0", "Setting", "");
    const double first = seconds(start);
    start = Clock::now();
    for (int i = 0; i < reads; ++i) pref.GetString("Key" + std::to_string(i * 997 % lines), "Setting", "");
    const double rest = seconds(start);
    start = Clock::now();
    pref.PutString("Key1", "changed", "Setting");
    const bool seen = pref.GetString("Key1", "Setting", "") == "changed";
    const double write = seconds(start);
    std::printf("config.ini of %d lines: first read %.3f s, %d more reads %.3f s, write and read back %.3f s%s\n",
                lines, first, reads, rest, write, seen ? "" : " (write NOT seen)");
    return seen ? 0 : 1;
}
