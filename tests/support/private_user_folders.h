#pragma once
// Gives a test process user folders of its own: $HOME's settings, logs, cache and runtime
// folders point into one fresh folder under /tmp, so no test reads or writes the
// developer's own ~/.config/Mavelin, logs or cache. Call once at the start of main; the
// object removes the folder when it goes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

class PrivateUserFolders {
public:
    PrivateUserFolders() {
        char pattern[] = "/tmp/mavelin-test-user-XXXXXX";
        if (!mkdtemp(pattern)) return;
        m_root = pattern;
        const char* const names[][2] = {{"XDG_CONFIG_HOME", "/config"},
                                        {"XDG_STATE_HOME", "/state"},
                                        {"XDG_CACHE_HOME", "/cache"},
                                        {"XDG_RUNTIME_DIR", "/runtime"}};
        for (const auto& name : names) {
            const std::string folder = m_root + name[1];
            mkdir(folder.c_str(), 0700);
            setenv(name[0], folder.c_str(), 1);
        }
    }
    ~PrivateUserFolders() {
        std::error_code ignored;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ignored);
    }
    PrivateUserFolders(const PrivateUserFolders&) = delete;
    PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;

private:
    std::string m_root;
};
