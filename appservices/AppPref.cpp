#include "AppPref.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>

#include "ConfigFile.h"
#include "LogNames.h"
#include "RunFolder.h"
#include "UserFolders.h"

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
    const char* name;
};

// The agent lives in the bundle; its work files in this run's private folder, so that
// the bundle is never written and two runs never share a file.
const char* const AGENT_PROGRAM = "/Contents/MacOS/discagent";
const WorkFile WORK_FILES[] = {
    {gpcbPARAM_FILENAME, "/guitest.par"},
    {gpcbOUTPUT_FILENAME, "/guitest.out"},
    {gpcbSHRMEM_STRING_FILE, "/communicate.shm"},
    {gpcbALL_DVD_INFO_OUTPUT_FILE, "/all_dvd_info.out"},
    {gpcbDVD_SRC_INFO_OUTPUT_FILE, "/dvd_src_info.out"},
    {gpcbDVD_DST_OUTPUT_FILE, "/dvd_dst.out"},
    {gpcbGET_SIZE_FILE, "/get_size.out"},
    {gpcbIFO_ASSIT_FILE, "/ifo_assit.out"},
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

    const std::string logFolder = UserLogFolder();
    if (!MakeFolderWithParents(logFolder)) std::fprintf(stderr, "\ncannot make the log folder %s.\n", logFolder.c_str());
    DVDCopyLogMgrGetNames(logFolder.c_str(), 4, gpcbLOG_FILE_NAME_UI, gpcbLOG_FILE_NAME_CMD);

    const std::string run = RunFolder();
    size_t longest = 0;
    for (const WorkFile& wf : WORK_FILES) longest = std::max(longest, std::strlen(wf.name));
    m_runFolderMade = !run.empty();
    m_namesFit = m_runFolderMade && app.size() + std::strlen(AGENT_PROGRAM) < APP_PATH_BUFFER_SIZE &&
                 run.size() + longest < APP_PATH_BUFFER_SIZE;
    gpcbEXEC_FILENAME[0] = '\0';
    if (m_namesFit) std::snprintf(gpcbEXEC_FILENAME, APP_PATH_BUFFER_SIZE, "%s%s", app.c_str(), AGENT_PROGRAM);
    for (const WorkFile& wf : WORK_FILES) {
        if (m_namesFit)
            std::snprintf(wf.buffer, APP_PATH_BUFFER_SIZE, "%s%s", run.c_str(), wf.name);
        else
            wf.buffer[0] = '\0';
    }
    if (m_runFolderMade && !m_namesFit)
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

wxString CAppPref::ConfigPath() {
    if (m_configPath.empty()) {
        m_configPath = LocalToWx((UserConfigFolder() + "/config.ini").c_str());
        MakeUserConfig();
    }
    return m_configPath;
}

// The user's config.ini starts as the bundle's, with the user's own temporary folder.
// It is written under a name of this process's and linked into place, so that two
// first starts at once neither mix nor overwrite each other's file.
void CAppPref::MakeUserConfig() {
    const std::string user = ToUTF8(m_configPath);
    struct stat st;
    if (lstat(user.c_str(), &st) == 0 || errno != ENOENT) return;
    const std::string folder = UserConfigFolder();
    if (!MakeFolderWithParents(folder)) {
        std::fprintf(stderr, "\ncannot make the settings folder %s.\n", folder.c_str());
        return;
    }
    const std::string fresh = folder + "/.config.ini." + std::to_string(getpid());
    const std::string shipped = ReadConfigBytes(GetAppDir() + APP_CONFIG_FILE_NAME);
    unlink(fresh.c_str());
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && write(fd, shipped.data(), shipped.size()) == static_cast<ssize_t>(shipped.size());
    if (fd >= 0 && close(fd) != 0) std::fprintf(stderr, "\ncannot write %s.\n", fresh.c_str());
    if (written) {
        wxLogNull quiet;
        std::unique_ptr<wxFileConfig> config = OpenConfigFile(LocalToWx(fresh.c_str()), "DVDConfig");
        config->Write("temp", LocalToWx(UserCacheFolder().c_str()));
        config->Flush();
        config.reset();
        if (link(fresh.c_str(), user.c_str()) != 0 && errno != EEXIST)
            std::fprintf(stderr, "\ncannot write the settings file %s.\n", user.c_str());
    }
    unlink(fresh.c_str());
}

// A large config.ini takes long to parse, and start-up reads many keys: the parse is
// reused while the file's identity, size and modification time are unchanged, so a read
// still sees every write, ours or another program's.
wxFileConfig& CAppPref::ParsedSettings() {
    wxString path = ConfigPath();
    // Where the user's file could not be made, the shipped settings still hold.
    struct stat user;
    if (lstat(path.utf8_string().c_str(), &user) != 0) path = GetAppDir() + APP_CONFIG_FILE_NAME;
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
