#pragma once
// Values of a skin's layout file (skin.ini) as the tests read them to find where a
// control lies: "<stem>_Left", "_Top", "_Width", "_Height" of a section.
#include <string>

struct SkinBox {
    int left = 0, top = 0, width = 0, height = 0;
    int centreX() const { return left + width / 2; }
    int centreY() const { return top + height / 2; }
};

// The key's whole-number value in the section, or `fallback` when either is missing.
int SkinIniInt(const std::string& iniPath, const std::string& section, const std::string& key, int fallback = 0);
SkinBox SkinIniBox(const std::string& iniPath, const std::string& section, const std::string& stem);
