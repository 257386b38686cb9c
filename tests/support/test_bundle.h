#pragma once
// A small application bundle in a temporary folder:
//   <root>/Mavelin.app/Contents/MacOS/            (the executable path points here)
//   <root>/Mavelin.app/Contents/Resources/config.ini, lang/English.lang, Skin/Default/,
//   MenuTpl/
// filled from the project's resources/ folder, so tests see the shipped data.
#include <string>

#include "temp_dir.h"

class TestBundle {
public:
    TestBundle();

    const std::string& root() const { return m_dir.path(); }
    std::string appDir() const { return m_holder + "/Mavelin.app"; }
    std::string exePath() const { return appDir() + "/Contents/MacOS/Mavelin"; }
    std::string resourcesDir() const { return appDir() + "/Contents/Resources"; }
    std::string configPath() const { return resourcesDir() + "/config.ini"; }
    std::string langDir() const { return resourcesDir() + "/lang"; }
    std::string skinDir() const { return resourcesDir() + "/Skin/Default"; }
    std::string menuTplDir() const { return resourcesDir() + "/MenuTpl"; }

    void writeConfig(const std::string& text) const;
    void writeLanguage(const std::string& name, const std::string& text) const;
    // Moves the bundle, with all it holds, into the folder `name` under root(), for users
    // who keep the application under a name with blanks or quotes.
    void moveUnder(const std::string& name);

private:
    TempDir m_dir;
    std::string m_holder = m_dir.path();  // the folder that holds Mavelin.app
};

// The project's source folder (for shipped resources and shared fixtures).
std::string SourceDir();
// The bundle the build laid out, holding the real child programs and links.
std::string BuildBundleDir();
