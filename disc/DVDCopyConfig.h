#pragma once
// The user's temporary folder ([DVDConfig] temp) and the folder each build works in.
//
// A build never works in the temporary folder itself, which may hold the user's own files
// (it may be ~/Videos or the home folder): it makes a folder of its own inside it,
// "Mavelin-<pid>-XXXXXX" (0700, OwnedFolders.h) holding "dvd", where the DVD folder to burn
// is built, and "temp", where converted titles and menu files go; only that folder is
// ever removed. Two runs, even with one settings file, never share a work file.
//
// One process-wide object, CDVDCopyConfig::g_config. Everything runs on the main thread;
// the getters may be read from the generation thread while a build runs.
#include <string>

class CDVDCopyConfig {
public:
    // Language string shown when the temporary folder is missing or refused.
    static constexpr int MISSING_TEMP_FOLDER_MESSAGE = 30149;
    // Language string shown when no folder can be made in the temporary folder.
    static constexpr int TEMP_FOLDER_NO_ACCESS_MESSAGE = 30129;
    // The name prefix of the build folders.
    static const char* const BUILD_FOLDER_PREFIX;  // "Mavelin"

    static CDVDCopyConfig g_config;

    // Reads the setting and returns the temporary folder; makes nothing. A setting that is
    // empty, relative or the root folder is refused: the result is empty, and the caller
    // shows MISSING_TEMP_FOLDER_MESSAGE as for a folder that does not exist.
    std::string GetTempDirectory();

    // Before a build: makes the temporary folder with its parents (each 0700) when it is
    // missing, then this build's own folder with its "temp" and "dvd" inside it. 0 when
    // done (the getters name them); else the language text that says why not.
    int BeginBuild();
    // Removes the folder of the last BeginBuild with everything in it (links are removed,
    // never followed), with the image work file it recorded and the work folder of
    // BeginFolderOutput, and forgets them; nothing else is touched. A folder left by no call
    // goes when the process exits.
    void EndBuild();
    // For a DVD folder destination, after BeginBuild: makes the folder the new DVD is
    // authored in, beside `destination` (in its parent folder, on its file system, so the
    // finished VIDEO_TS moves into place by a rename). It is an owned folder
    // (OwnedFolders.h), so a start after this process was killed finds and removes it;
    // EndBuild removes it too. Its path, or "" when it cannot be made.
    std::string BeginFolderOutput(const std::string& destination);
    // Records the image file being written (its temporary ".part" name) in the build's
    // folder, so that EndBuild, or a start after this process was killed, removes it.
    // Any thread.
    void NoteImagePart(const std::string& partPath) const;
    // Makes the work file an image is written into before it takes the image's name:
    // "<image>.XXXXXX.part", a name that did not exist (made exclusively, so a file the
    // user has there, "<image>.part" too, is never written or removed), with the
    // permissions a new file gets; records it (NoteImagePart). Its path, or "" when it
    // cannot be made. Any thread.
    std::string MakeImagePart(const std::string& image) const;
    // At start: removes the build folders whose process has ended, each with the ".part"
    // image it recorded, after putting back a folder destination's earlier DVD one holds
    // set aside (EarlierDvdAside.h): those in the temporary folder and every folder the
    // user's record of made folders names (OwnedFolders.h), wherever it lies. Returns the
    // number of folders removed.
    int SweepEndedBuilds();

    // This build's folders, each with a trailing "/"; empty outside a build.
    std::string GetDvdDirectory() const { return m_dvdFolder; }
    std::string GetVidconvertDirectory() const { return m_converterFolder; }
    // This build's own folder; empty outside a build.
    std::string GetBuildDirectory() const { return m_buildFolder; }

    // Stores the path in [DVDConfig] temp and remembers it (no folders are made).
    void SetTempDirectory(const char* path);

    // True for a setting GetTempDirectory accepts: absolute and not the root folder.
    static bool IsUsableTempSetting(const std::string& path);

private:
    std::string m_tempFolder;
    std::string m_buildFolder;
    std::string m_outputFolder;  // BeginFolderOutput's, until EndBuild
    std::string m_dvdFolder;
    std::string m_converterFolder;
};
