/*
 * Reads whole-number values from a skin's layout file with a plain line scan. SkinIniBox gathers
 * the four values of one control and tries each spelling the files use.
 */
#include "skin_ini.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>

int SkinIniInt(const std::string& iniPath, const std::string& section, const std::string& key, int fallback) {
    std::ifstream in(iniPath);
    std::string current;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // A header line sets the current section, so "[Main]" gives "Main". Sections and keys
            // are compared exactly, case included.
            current = line.substr(1, line.find(']') - 1);
            continue;
        }
        const size_t eq = line.find('=');
        // The first matching line wins, and atoi gives 0 for a value that is not a number.
        if (current == section && eq != std::string::npos && line.substr(0, eq) == key)
            return std::atoi(line.c_str() + eq + 1);
    }
    return fallback;
}

namespace {

// The first of the spellings the section holds: the layout files name a few boxes in
// lower case, and their heights "heigth" or "higth".
int FirstOf(const std::string& iniPath, const std::string& section, const std::string& stem,
            std::initializer_list<const char*> endings) {
    for (const char* ending : endings) {
        // Here -1 stands for absent, so a key whose value is -1 reads as missing and the next
        // spelling is tried. When no spelling is found, that side of the box is 0.
        const int value = SkinIniInt(iniPath, section, stem + ending, -1);
        if (value != -1) return value;
    }
    return 0;
}

}  // namespace

SkinBox SkinIniBox(const std::string& iniPath, const std::string& section, const std::string& stem) {
    SkinBox box;
    box.left = FirstOf(iniPath, section, stem, {"_Left", "_left"});
    box.top = FirstOf(iniPath, section, stem, {"_Top", "_top"});
    box.width = FirstOf(iniPath, section, stem, {"_Width", "_width"});
    // The order matters only when a section holds several spellings: the first one listed wins.
    box.height = FirstOf(iniPath, section, stem, {"_Height", "_height", "_heigth", "_higth"});
    return box;
}
