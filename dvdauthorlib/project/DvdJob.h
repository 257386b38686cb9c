#pragma once
// One build's order as a plain value: the folders, the settings, the menu choices and a
// copy of every title. The main window fills one on the GUI thread when Burn is pressed
// and hands a copy to the generation thread, which builds from it alone: nothing the
// window changes afterwards reaches a running build.
//
// Copyable and self-contained (no pointers, no references to the window's titles). The
// setters keep the rules the build relies on; any thread may use a job it holds alone.
#include <cstdint>
#include <string>
#include <vector>

#include "TitleFile.h"
#include "VideoTypes.h"
#include "av_probe.h"

// 1 High, 2 Medium, 3 Low.
enum _VIDEO_QUALITY : int { VIDEO_QUALITY_HIGH = 1, VIDEO_QUALITY_MEDIUM = 2, VIDEO_QUALITY_LOW = 3 };

// A title as it stood when the job was made: everything the build reads of a TitleFile
// (its thumbnail stays with the list).
struct JobTitle {
    std::string path;
    std::string displayName;
    std::string type;
    std::string chaptersText;
    std::string timeText;
    av_info_s info{};
    VIDEO_ZOOM_MODE zoomMode = VIDEO_ZOOM_NONE;
    bool enabled = true;
    DVD_SINGLE_VIDEO_EDIT trim;
    int menuVideoStart = 0;
    int menuVideoLength = 5;

    static JobTitle Of(const TitleFile& title);
    // A new title (one reference for the caller) holding this copy, without thumbnail.
    TitleFile* NewTitleFile() const;
};

struct DvdJob {
    // --- folders (paths as they are, nothing escaped; no trailing slash) ------------------
    std::string dvdFolder;   // the build writes VIDEO_TS here
    // A folder destination: the folder whose VIDEO_TS the finished DVD replaces. The build
    // authors into dvdFolder (a work folder beside it) and moves the new VIDEO_TS here only
    // once it is whole, so a stop or a failure leaves the earlier DVD as it was. Empty:
    // dvdFolder itself is the result.
    std::string dvdDestination;
    std::string tempFolder;  // the build's work files
    std::string cmdFolder;   // the child programs
    // False (with a line) and the old value kept when the folder does not exist or its
    // path is longer than 1,023 characters.
    bool SetDvdFolder(const char* folder);
    bool SetTempFolder(const char* folder);
    void SetCmdFolder(const char* folder);

    // --- settings -------------------------------------------------------------------------
    std::string dvdName;
    std::string silenceFile;         // the shipped silence track
    VideoFormat videoFormat = PAL;
    int videoBitRate = 9000;         // bits per second; SetVideoQuality sets it
    unsigned aspect = 0;             // 0 for 4:3, 1 for 16:9
    int capacityMB = 4700;           // 4700 single layer, 8500 dual layer
    int chapterMinutes = 0;          // 0 or less: no chapter marks
    int menuSeconds = 5;             // motion-menu length; 0: still menus
    bool skipMenu = false;
    int burnPercent = 30;            // the share of the whole job's gauge the burn takes
    void SetVideoQuality(_VIDEO_QUALITY quality);

    // --- menu choices ---------------------------------------------------------------------
    bool hasMenu = false;
    std::string menuTplPath;
    std::string menuTitle;
    bool menuMusicOn = false;
    std::string menuMusicPath;
    bool customFont = false;
    int fontSize = 0;
    uint32_t fontColour = 0;
    bool customBackground = false;
    std::string backgroundPath;
    void SetMenuTplPath(const char* path);
    void SetMenuMusic(bool on, const char* path);
    void SetMenuFontCustom(bool on, unsigned long colour, int size);
    void SetMenuBackPictureCustom(bool on, const char* path);

    // --- titles, in list order ------------------------------------------------------------
    std::vector<JobTitle> titles;
};
