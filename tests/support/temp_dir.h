#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when the
// object goes away.
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string m_path;
};

// Whole-file helpers for tests.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& data);
bool PathExists(const std::string& path);
// The names in `folder` that begin with `start`, sorted; links are listed, not followed.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& start);
