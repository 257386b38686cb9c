#pragma once
// The bundle's folders, the disc agent's work-file names and the user's config.ini.
//
// One process-wide object (g_pref) created at start-up from the executable's path. The
// bundle folder is the part of that path ending in ".app" before "/Contents/MacOS".
// GetString/PutString run on the main thread only; the folders and the path buffers are
// fixed after the first GetAppDir and may then be read from any thread.
#include <memory>

#include <sys/types.h>
#include <wx/string.h>

#include "AppInfo.h"

constexpr int APP_PATH_BUFFER_SIZE = 512;
extern const char* const APP_CONFIG_FILE_NAME;  // "/Contents/Resources/config.ini", the shipped one

// Filled by the first GetAppDir of a CAppPref: the agent "<app>/Contents/MacOS/discagent",
// the work files in this run's private folder (RunFolder.h), the logs in UserLogFolder().
extern char gpcbEXEC_FILENAME[APP_PATH_BUFFER_SIZE];
extern char gpcbPARAM_FILENAME[APP_PATH_BUFFER_SIZE];
extern char gpcbOUTPUT_FILENAME[APP_PATH_BUFFER_SIZE];
extern char gpcbSHRMEM_STRING_FILE[APP_PATH_BUFFER_SIZE];
extern char gpcbALL_DVD_INFO_OUTPUT_FILE[APP_PATH_BUFFER_SIZE];
extern char gpcbDVD_SRC_INFO_OUTPUT_FILE[APP_PATH_BUFFER_SIZE];
extern char gpcbDVD_DST_OUTPUT_FILE[APP_PATH_BUFFER_SIZE];
extern char gpcbGET_SIZE_FILE[APP_PATH_BUFFER_SIZE];
extern char gpcbIFO_ASSIT_FILE[APP_PATH_BUFFER_SIZE];
extern char gpcbLOG_FILE_NAME_UI[APP_PATH_BUFFER_SIZE];
extern char gpcbLOG_FILE_NAME_CMD[APP_PATH_BUFFER_SIZE];

class wxFileConfig;

class CAppPref {
public:
    // `exePath`: the executable's path (start-up passes the real path of /proc/self/exe).
    explicit CAppPref(const char* exePath);
    virtual ~CAppPref();

    // The bundle folder, e.g. /opt/Mavelin.app; it is only read. The first call names this
    // run's log files, makes the run's work folder and fills the work-file buffers.
    wxString GetAppDir();
    wxString GetAppSkinDir();       // <app>/Contents/Resources/Skin
    wxString GetAppMenuTplDir();    // <app>/Contents/Resources/MenuTpl
    wxString GetAppLangDir();       // <app>/Contents/Resources (languages lie in its "lang")
    wxString GetAppResourcesDir();  // <app>/Contents/Resources

    // [section] key of the user's config.ini (UserConfigFolder(), made on first use as a
    // copy of the bundle's with [DVDConfig] temp set to UserCacheFolder()); names match in
    // any case; `def` when missing. The parsed file is kept while its size and
    // modification time stay as they were.
    wxString GetString(const wxString& key, const wxString& section, const wxString& def);
    // Stores the key and saves the whole file before returning. False when the file
    // cannot be written or the value does not read back from it.
    bool PutString(const wxString& key, const wxString& value, const wxString& section);

    _AppInfo* GetAppInfo() { return &m_appInfo; }
    void SetAppInfo(const _AppInfo* info);

    // False when the run's work folder cannot be made (RunFolderMade() false) or the
    // bundle folder is too long for the buffers; the buffers then stay empty and nothing
    // may be started that needs them.
    bool WorkFileNamesFit();
    bool RunFolderMade() {
        GetAppDir();
        return m_runFolderMade;
    }
    // The user's config.ini.
    wxString ConfigPath();

    const char* BundleName() const { return m_bundleName; }

private:
    void MakeUserConfig();

    // The parsed config.ini and what the file looked like when it was parsed.
    struct ParsedConfig {
        std::unique_ptr<wxFileConfig> config;
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
    };
    wxFileConfig& ParsedSettings();
    std::unique_ptr<ParsedConfig> m_parsed;

    wxString m_appDir;
    _AppInfo m_appInfo;
    char m_bundleName[APP_PATH_BUFFER_SIZE];
    wxString m_bundleFolder;  // computed by the constructor, published by GetAppDir
    bool m_namesFit = false;
    bool m_runFolderMade = false;
    wxString m_configPath;  // set by the first ConfigPath()
};

extern CAppPref* g_pref;

// Local 8-bit text (UTF-8) to wxString and back; invalid UTF-8 is taken byte for byte.
wxString LocalToWx(const char* text);
