#include "AppPref.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>

#include "ConfigFile.h"

#include "LogNames.h"

const char* const APP_CONFIG_FILE_NAME = "/Contents/Resources/config.ini";

char gpcbEXEC_FILENAME[APP_PATH_BUFFER_SIZE];
char gpcbPARAM_FILENAME[APP_PATH_BUFFER_SIZE];
char gpcbOUTPUT_FILENAME[APP_PATH_BUFFER_SIZE];
char gpcbSHRMEM_STRING_FILE[APP_PATH_BUFFER_SIZE];
char gpcbALL_DVD_INFO_OUTPUT_FILE[APP_PATH_BUFFER_SIZE];
char gpcbDVD_SRC_INFO_OUTPUT_FILE[APP_PATH_BUFFER_SIZE];
char gpcbDVD_DST_OUTPUT_FILE[APP_PATH_BUFFER_SIZE];
char gpcbGET_SIZE_FILE[APP_PATH_BUFFER_SIZE];
char gpcbIFO_ASSIT_FILE[APP_PATH_BUFFER_SIZE];
char gpcbLOG_FILE_NAME_UI[APP_PATH_BUFFER_SIZE];
char gpcbLOG_FILE_NAME_CMD[APP_PATH_BUFFER_SIZE];

CAppPref* g_pref = nullptr;

namespace {

const char* const BUNDLE_MARKER = ".app/Contents/MacOS";
const char* const DEFAULT_BUNDLE_NAME = "/Mavelin.app";

struct WorkFile {
    char* buffer;
    const char* suffix;
};

const WorkFile WORK_FILES[] = {
    {gpcbEXEC_FILENAME, "/Contents/MacOS/discagent"},
    {gpcbPARAM_FILENAME, "/Contents/MacOS/guitest.par"},
    {gpcbOUTPUT_FILENAME, "/Contents/MacOS/guitest.out"},
    {gpcbSHRMEM_STRING_FILE, "/Contents/MacOS/communicate.shm"},
    {gpcbALL_DVD_INFO_OUTPUT_FILE, "/Contents/MacOS/all_dvd_info.out"},
    {gpcbDVD_SRC_INFO_OUTPUT_FILE, "/Contents/MacOS/dvd_src_info.out"},
    {gpcbDVD_DST_OUTPUT_FILE, "/Contents/MacOS/dvd_dst.out"},
    {gpcbGET_SIZE_FILE, "/Contents/MacOS/get_size.out"},
    {gpcbIFO_ASSIT_FILE, "/Contents/MacOS/ifo_assit.out"},
};

std::string WorkingFolder() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

std::string ToUTF8(const wxString& s) {
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

}  // namespace

wxString LocalToWx(const char* text) {
    if (!text) return wxString();
    wxString s = wxString::FromUTF8(text);
    if (s.empty() && *text) s = wxString::From8BitData(text);
    return s;
}

CAppPref::CAppPref(const char* exePath) {
    std::memset(m_bundleName, 0, sizeof m_bundleName);
    const std::string path = exePath ? exePath : "";
    const size_t marker = path.find(BUNDLE_MARKER);
    std::string bundleFolder;
    if (marker == std::string::npos) {
        std::snprintf(m_bundleName, sizeof m_bundleName, "%s", DEFAULT_BUNDLE_NAME);
        bundleFolder = WorkingFolder() + DEFAULT_BUNDLE_NAME;
    } else {
        const size_t end = path.find('/', marker);  // the "/" behind ".app"
        const size_t start = path.rfind('/', marker);
        const std::string name = start == std::string::npos ? "/" + path.substr(0, end)
                                                            : path.substr(start, end - start);
        std::snprintf(m_bundleName, sizeof m_bundleName, "%s", name.c_str());
        bundleFolder = path.substr(0, end);
        if (bundleFolder.empty() || bundleFolder[0] != '/') bundleFolder = WorkingFolder() + "/" + bundleFolder;
    }
    m_bundleFolder = LocalToWx(bundleFolder.c_str());
}

CAppPref::~CAppPref() = default;

wxString CAppPref::GetAppDir() {
    if (!m_appDir.empty()) return m_appDir;
    m_appDir = m_bundleFolder;
    const std::string app = ToUTF8(m_appDir);

    const std::string logFolder = app + ".log";
    DVDCopyLogMgrGetNames(logFolder.c_str(), 4, gpcbLOG_FILE_NAME_UI, gpcbLOG_FILE_NAME_CMD);

    size_t longest = 0;
    for (const WorkFile& wf : WORK_FILES) longest = std::max(longest, std::strlen(wf.suffix));
    m_namesFit = app.size() + longest < APP_PATH_BUFFER_SIZE;
    for (const WorkFile& wf : WORK_FILES) {
        if (m_namesFit)
            std::snprintf(wf.buffer, APP_PATH_BUFFER_SIZE, "%s%s", app.c_str(), wf.suffix);
        else
            wf.buffer[0] = '\0';
    }
    if (!m_namesFit)
        std::fprintf(stderr, "\nthe application folder path is too long (%zu bytes): %s\n", app.size(),
                     app.c_str());
    return m_appDir;
}

bool CAppPref::WorkFileNamesFit() {
    GetAppDir();
    return m_namesFit;
}

wxString CAppPref::GetAppResourcesDir() { return GetAppDir() + "/Contents/Resources"; }
wxString CAppPref::GetAppLangDir() { return GetAppResourcesDir(); }
wxString CAppPref::GetAppSkinDir() { return GetAppResourcesDir() + "/Skin"; }
wxString CAppPref::GetAppMenuTplDir() { return GetAppResourcesDir() + "/MenuTpl"; }

wxString CAppPref::ConfigPath() { return GetAppDir() + APP_CONFIG_FILE_NAME; }

// A large config.ini takes long to parse, and start-up reads many keys: the parse is
// reused while the file's identity, size and modification time are unchanged, so a read
// still sees every write, ours or another program's.
wxFileConfig& CAppPref::ParsedSettings() {
    const wxString path = ConfigPath();
    auto now = std::make_unique<ParsedConfig>();
    struct stat st;
    if (stat(path.utf8_string().c_str(), &st) == 0) {
        now->exists = true;
        now->device = st.st_dev;
        now->inode = st.st_ino;
        now->size = st.st_size;
        now->modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    const bool same = m_parsed && m_parsed->exists == now->exists && m_parsed->device == now->device &&
                      m_parsed->inode == now->inode && m_parsed->size == now->size &&
                      m_parsed->modifiedNs == now->modifiedNs;
    if (!same) {
        now->config = OpenConfigFile(path, wxString());
        m_parsed = std::move(now);
    }
    return *m_parsed->config;
}

wxString CAppPref::GetString(const wxString& key, const wxString& section, const wxString& def) {
    wxFileConfig& config = ParsedSettings();
    config.SetPath("/" + section);
    return config.Read(key, def);
}

namespace {

// One write through the toolkit. It keeps a line written "!key=..." unchangeable and
// ignores writes to it, and a damaged file may repeat a key: when the write does not
// take, every line of the key goes and it is written afresh.
bool WriteSetting(const wxString& path, const wxString& key, const wxString& value, const wxString& section) {
    std::unique_ptr<wxFileConfig> config = OpenConfigFile(path, section);
    bool ok = config->Write(key, value);
    if (ok && config->Read(key, wxString()) != value) {
        while (config->HasEntry(key) && config->DeleteEntry(key, false)) {
        }
        ok = !config->HasEntry(key) && config->Write(key, value);
    }
    return config->Flush() && ok;
}

}  // namespace

bool CAppPref::PutString(const wxString& key, const wxString& value, const wxString& section) {
    // The file is read back, as the next reader will: what a damaged file hides from one
    // pass (lines the toolkit skipped) shows in the next, so a second pass removes it.
    wxLogNull quiet;  // the toolkit's warnings would open message boxes
    m_parsed.reset();  // the next read parses what this write leaves on disk
    for (int pass = 0; pass < 3; ++pass) {
        if (!WriteSetting(ConfigPath(), key, value, section)) return false;
        if (OpenConfigFile(ConfigPath(), section)->Read(key, wxString()) == value) return true;
    }
    return false;
}

void CAppPref::SetAppInfo(const _AppInfo* info) {
    if (info) m_appInfo = *info;
}
