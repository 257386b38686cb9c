/*
 * Makes and removes a test's own folder and offers small file helpers built on std::filesystem and
 * streams. Except for the folder creation, they report no errors.
 */
#include "temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so it needs a writable NUL-terminated buffer rather
    // than the string's own data.
    std::string tmpl = "/tmp/mavelin_test_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    m_path = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& name) const { return m_path + "/" + name; }

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteWholeFile(const std::string& path, const std::string& data) {
    // Missing parent folders are made first. Unlike the other helpers, this step throws when it
    // fails.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    // symlink_status makes a dangling link count as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& start) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder sets ec and yields an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(start, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
