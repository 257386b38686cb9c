#include "test_bundle.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string SourceDir() { return MAVELIN_SOURCE_DIR; }
std::string BuildBundleDir() { return MAVELIN_BUILD_BUNDLE; }

TestBundle::TestBundle() {
    const fs::path res = SourceDir() + "/resources";
    fs::create_directories(appDir() + "/Contents/MacOS");
    fs::create_directories(resourcesDir());
    fs::copy(res / "config.ini", configPath());
    fs::copy(res / "lang", langDir(), fs::copy_options::recursive);
    fs::copy(res / "Skin", resourcesDir() + "/Skin", fs::copy_options::recursive);
    fs::copy(res / "MenuTpl", menuTplDir(), fs::copy_options::recursive);
}

void TestBundle::writeConfig(const std::string& text) const { WriteWholeFile(configPath(), text); }

void TestBundle::writeLanguage(const std::string& name, const std::string& text) const {
    WriteWholeFile(langDir() + "/" + name + ".lang", text);
}

void TestBundle::moveUnder(const std::string& name) {
    const std::string holder = root() + "/" + name;
    fs::create_directories(holder);
    fs::rename(appDir(), holder + "/Mavelin.app");
    m_holder = holder;
}
