#pragma once
// The user's temporary folder ([DVDConfig] temp) and its two work folders: "dvd", where
// the DVD folder to burn is built, and "temp", where converted titles and menu files go.
//
// One process-wide object, CDVDCopyConfig::g_config. GetTempDirectory runs on the main
// thread; the getters may be read from the generation thread afterwards.
#include <string>

class CDVDCopyConfig {
public:
    // Language string shown when the temporary folder is missing or refused.
    static constexpr int MISSING_TEMP_FOLDER_MESSAGE = 30149;

    static CDVDCopyConfig g_config;

    // Reads the setting, makes the "temp" and "dvd" subfolders when they are missing and
    // returns the temporary folder. A setting that is empty, relative or the root folder
    // is refused: nothing is made, the result and both work folders are empty, and the
    // caller shows MISSING_TEMP_FOLDER_MESSAGE as for a folder that does not exist.
    std::string GetTempDirectory();

    // Copies as the last GetTempDirectory left them, each with a trailing "/"; empty
    // before the first call and after a refused setting.
    std::string GetDvdDirectory() const { return m_dvdFolder; }
    std::string GetVidconvertDirectory() const { return m_converterFolder; }

    // Stores the path in [DVDConfig] temp and remembers it (no folders are made).
    void SetTempDirectory(const char* path);
    void SetDvdDirectory(const char* path) { m_dvdFolder = path ? path : ""; }
    void SetVidconvertDirectory(const char* path) { m_converterFolder = path ? path : ""; }

    // True for a setting GetTempDirectory accepts: absolute and not the root folder.
    static bool IsUsableTempSetting(const std::string& path);

private:
    std::string m_tempFolder;
    std::string m_dvdFolder;
    std::string m_converterFolder;
};
