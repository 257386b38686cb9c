#pragma once
// A small application bundle in a temporary folder:
//   <root>/Mavelin.app/Contents/MacOS/            (the executable path points here)
//   <root>/Mavelin.app/Contents/Resources/config.ini, lang/English.lang, Skin/Default/,
//   MenuTpl/
// filled from the project's resources/ folder, so tests see the shipped data.
// While it lives, the process's user folders are its own too: $XDG_CONFIG_HOME,
// $XDG_STATE_HOME and $XDG_CACHE_HOME point to <root>/config, <root>/state and
// <root>/cache (the earlier values come back when it goes), so the user's config.ini is
// <root>/config/Mavelin/config.ini - made by the program's first start from the bundle's,
// or written by the test.
#include <string>
#include <utility>
#include <vector>

#include "temp_dir.h"

class TestBundle {
public:
    TestBundle();
    ~TestBundle();
    TestBundle(const TestBundle&) = delete;
    TestBundle& operator=(const TestBundle&) = delete;

    const std::string& root() const { return m_dir.path(); }
    std::string appDir() const { return m_holder + "/Mavelin.app"; }
    std::string exePath() const { return appDir() + "/Contents/MacOS/Mavelin"; }
    std::string resourcesDir() const { return appDir() + "/Contents/Resources"; }
    // The user's config.ini, which the program reads and writes.
    std::string configPath() const { return root() + "/config/Mavelin/config.ini"; }
    // The bundle's own config.ini, the shipped defaults a first start copies.
    std::string shippedConfigPath() const { return resourcesDir() + "/config.ini"; }
    std::string cacheFolder() const { return root() + "/cache/Mavelin"; }
    std::string logFolder() const { return root() + "/state/Mavelin/logs"; }
    std::string langDir() const { return resourcesDir() + "/lang"; }
    std::string skinDir() const { return resourcesDir() + "/Skin/Default"; }
    std::string menuTplDir() const { return resourcesDir() + "/MenuTpl"; }

    // Writes the user's config.ini (its folder made when missing).
    void writeConfig(const std::string& text) const;
    void writeLanguage(const std::string& name, const std::string& text) const;
    // Links the build bundle's programs (our child programs and the links to Debian's
    // tools) into Contents/MacOS, except names already there. Only programs: nothing
    // else that may lie in the build's folder.
    void linkBuildPrograms() const;
    // Moves the bundle, with all it holds, into the folder `name` under root(), for users
    // who keep the application under a name with blanks or quotes.
    void moveUnder(const std::string& name);

private:
    TempDir m_dir;
    std::string m_holder = m_dir.path();  // the folder that holds Mavelin.app
    std::vector<std::pair<std::string, std::string>> m_savedEnvironment;  // name, value ("\x01": unset)
};

// The project's source folder (for shipped resources and shared fixtures).
std::string SourceDir();
// The bundle the build laid out, holding the real child programs and links.
std::string BuildBundleDir();
// True for a regular file (after links) that its owner may run.
bool IsProgram(const std::string& path);
