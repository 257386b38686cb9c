#include "DVDCopyConfig.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

#include "AppPref.h"

CDVDCopyConfig CDVDCopyConfig::g_config;

namespace {

// Makes `folder` unless a folder of that name is there already. Failures are left to
// the tools that later write into it.
void MakeWorkFolder(const std::string& folder) {
    struct stat st;
    if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    mkdir(folder.c_str(), 0777);
}

}  // namespace

bool CDVDCopyConfig::IsUsableTempSetting(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    // "/", "//", "/./" and "/.." all name the root, whose "temp" and "dvd" the clean-up
    // would remove.
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    return !normal.relative_path().empty();
}

std::string CDVDCopyConfig::GetTempDirectory() {
    const wxString setting = g_pref ? g_pref->GetString("temp", "DVDConfig", wxString()) : wxString();
    const wxScopedCharBuffer utf8 = setting.utf8_str();
    m_tempFolder.assign(utf8.data(), utf8.length());
    if (!IsUsableTempSetting(m_tempFolder)) {
        fprintf(stderr, "\nthe temporary folder must be an absolute path below the root: \"%s\".\n",
                m_tempFolder.c_str());
        m_tempFolder.clear();
        m_dvdFolder.clear();
        m_converterFolder.clear();
        return m_tempFolder;
    }
    MakeWorkFolder(m_tempFolder + "/temp");
    MakeWorkFolder(m_tempFolder + "/dvd");
    m_dvdFolder = m_tempFolder + "/dvd/";
    m_converterFolder = m_tempFolder + "/temp/";
    return m_tempFolder;
}

void CDVDCopyConfig::SetTempDirectory(const char* path) {
    const std::string text = path ? path : "";
    if (g_pref) g_pref->PutString("temp", wxString::FromUTF8(text.c_str()), "DVDConfig");
    m_tempFolder = text;
}
