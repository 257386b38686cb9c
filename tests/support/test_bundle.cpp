/*
 * Builds a throwaway application bundle from the source tree's resources and points the three XDG
 * folders into it for its lifetime. The constructor copies the shipped files into the layout that
 * appDir() and the other getters compute from m_holder, then saves the variables and replaces
 * them. The destructor puts them back. linkBuildPrograms and moveUnder change the bundle
 * afterwards, and paths taken before moveUnder keep pointing at the old place.
 */
#include "test_bundle.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

// Both values come from build definitions of the same names.
std::string SourceDir() { return MAVELIN_SOURCE_DIR; }
std::string BuildBundleDir() { return MAVELIN_BUILD_BUNDLE; }

TestBundle::TestBundle() {
    const fs::path res = SourceDir() + "/resources";
    fs::create_directories(appDir() + "/Contents/MacOS");
    fs::create_directories(resourcesDir());
    // With default options, fs::copy throws when a source is missing or the target file already
    // exists, so construction throws instead of going on.
    fs::copy(res / "config.ini", shippedConfigPath());
    fs::copy(res / "lang", langDir(), fs::copy_options::recursive);
    fs::copy(res / "Skin", resourcesDir() + "/Skin", fs::copy_options::recursive);
    fs::copy(res / "MenuTpl", menuTplDir(), fs::copy_options::recursive);
    // The test mains set these before any thread starts (PrivateUserFolders), so changing
    // them here changes them in place (see fixture_environment.h).
    const char* const folders[][2] = {
        {"XDG_CONFIG_HOME", "/config"}, {"XDG_STATE_HOME", "/state"}, {"XDG_CACHE_HOME", "/cache"}};
    for (const auto& folder : folders) {
        const char* before = std::getenv(folder[0]);
        // "\x01" marks a variable that was unset, because an empty string is itself a value that
        // can be restored.
        m_savedEnvironment.emplace_back(folder[0], before ? before : "\x01");
        // The last argument 1 overwrites any earlier value.
        setenv(folder[0], (root() + folder[1]).c_str(), 1);
    }
}

TestBundle::~TestBundle() {
    for (const auto& [name, value] : m_savedEnvironment) {
        // Each name was saved once, so each is restored once: unset when it had no value,
        // otherwise set back.
        if (value == "\x01")
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

void TestBundle::writeConfig(const std::string& text) const {
    fs::create_directories(fs::path(configPath()).parent_path());
    WriteWholeFile(configPath(), text);
}

void TestBundle::writeLanguage(const std::string& name, const std::string& text) const {
    WriteWholeFile(langDir() + "/" + name + ".lang", text);
}

bool IsProgram(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

void TestBundle::linkBuildPrograms() const {
    for (const auto& entry : fs::directory_iterator(BuildBundleDir() + "/Contents/MacOS")) {
        const std::string link = appDir() + "/Contents/MacOS/" + entry.path().filename().string();
        // An existing entry is kept, even a dangling link, and anything that is not a program is
        // passed over. Each link points at the build's own path.
        if (IsProgram(entry.path().string()) && !fs::exists(fs::symlink_status(link)))
            fs::create_symlink(entry.path(), link);
    }
}

void TestBundle::moveUnder(const std::string& name) {
    const std::string holder = root() + "/" + name;
    fs::create_directories(holder);
    // Only the .app moves. root() stays put, and so do the config, state and cache folders under
    // it.
    fs::rename(appDir(), holder + "/Mavelin.app");
    m_holder = holder;
}
