#pragma once
// The DVD project: folders, television standard, quality, aspect, menu options, chapter
// interval, titles and the template with the editor's preview. The state of a running
// build is the build's own (DvdBuild.h).
//
// The main window fills its own project on the GUI thread; the progress dialog hands a
// copy of it (Job) to the generation thread, which makes the build's project from that copy
// and runs Generate on it; Abort may be called from another thread during a build. Plain
// functions and members write their failures as "run in : ..." lines on standard output.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "DvdJob.h"
#include "IdvdGenerateSink.h"
#include "MenuTpl.h"
#include "SelfDefMenuStyle.h"
#include "TitleFile.h"
#include "VideoTypes.h"
#include "myStrings.h"

class CxImage;
class DvdBuild;
class wxImage;

// Why a file could not be opened as a title.
enum class TitleRefusal {
    None,
    NotAFile,    // missing, or a folder, a device or a pipe
    NameNotUtf8, // the path is not valid UTF-8, which the build's scripts and tools need
    Unreadable,  // the probe read no video from it: damaged, or of a kind it cannot read
    NoVideo,     // it opens, but nothing in it moves: sound only, a picture, one picture
};

class dvdSimpleProject {
public:
    // One converted part of a title: a whole title or one kept segment.
    struct TitleVideoAudioFile {
        int titlePosition = -1;  // in the title list at conversion time (skipped ones count)
        int segment = -1;        // kept segment from 0, or -1 for a whole title
        mstring m2vPath;
        mstring vobFilePath;
        bool sharedSilence = false;  // the audio is the project's silence file: never deleted
        mstring ac3Path;
        mstring chapters;
    };

    dvdSimpleProject();
    // A project holding the job's settings and a title of its own for each of the job's.
    explicit dvdSimpleProject(const DvdJob& job);
    // Frees its texts and the preview page. Titles still listed are not released (see
    // DeleteAllVideo). No build of it may be running.
    ~dvdSimpleProject();
    dvdSimpleProject(const dvdSimpleProject&) = delete;
    dvdSimpleProject& operator=(const dvdSimpleProject&) = delete;

    // --- folders (at most 1,023 characters) ----------------------------------------------
    // Every path the project is given is the path as it is, nothing escaped: the runners
    // quote each one themselves, so blanks, quotes and backslashes reach the tools whole.
    // False (with a line) and the old value kept when the folder does not exist.
    bool SetDvdFolder(const char* folder);
    bool SetTempFolder(const char* folder);
    void SetCmdFolder(const char* folder);
    // The folder the finished DVD is put into (DvdJob::dvdDestination); null or empty: none.
    void SetDvdDestination(const char* folder) { m_job.dvdDestination = folder ? folder : ""; }

    // --- options --------------------------------------------------------------------------
    void SetVideoQuality(_VIDEO_QUALITY quality);
    void SetMenuTplPath(const char* path);
    void SetMenuTitle(const char* text);
    void SetMenuMusic(bool on, const char* path);
    void SetMenuFontCustom(bool on, unsigned long colour, int size);
    void SetMenuBackPictureCustom(bool on, const char* path);
    void SetBurnPercent(int percent);
    void SetCapacityMB(int megabytes) { m_job.capacityMB = megabytes; }
    void SetVideoFormat(VideoFormat format) { m_job.videoFormat = format; }
    void SetHasMenu(bool on) { m_job.hasMenu = on; }
    void SetSkipMenu(bool on) { m_job.skipMenu = on; }
    void SetMenuSeconds(int seconds) { m_job.menuSeconds = seconds; }
    void SetChapterMinutes(int minutes) { m_job.chapterMinutes = minutes; }
    void SetAspect(unsigned aspect) { m_job.aspect = aspect; }
    void SetDvdName(const char* name) { m_job.dvdName = name ? name : ""; }
    void SetSilenceFile(const char* path) { m_job.silenceFile = path ? path : ""; }
    // The settings and a copy of every title as they are now: what a build of this
    // project builds from.
    DvdJob Job() const;

    // --- titles ---------------------------------------------------------------------------
    // A new title with one reference for the caller, or null, with the reason in *why
    // when it is given. GUI thread.
    static TitleFile* OpenTitle(const char* path, TitleRefusal* why = nullptr);
    // Adds a reference and appends the title; returns its position.
    int AddTitle(TitleFile* title);
    void DeleteAllVideo();
    int GetTotalTitlesDurationInSecond() const;
    // Estimated bytes of the title on the disc; 0 for a null title.
    static uint64_t CaculateTitleSize(_VIDEO_QUALITY quality, TitleFile* title);
    // The chapter marks of a title every `minutes` (none for 0).
    static void SetChapterDurationInTitle(TitleFile* title, int minutes);

    // --- menus ----------------------------------------------------------------------------
    // The number of menu pages (0 without video buttons).
    int GetFrames();
    // The share of the menu task that page `page` of `pages` takes, in percent.
    static int MenuPageWeight(int page, int pages);
    // Reloads the template with the user's style; 0, or -1 when it cannot be loaded.
    int LoadMenu_selfdef();

    // The menu editor's preview (GUI thread, on the editor's own project). The caller
    // owns the returned image; null when the template gives no picture. RefreshMenuTitle
    // needs the preview page that create_sefdef_bg leaves.
    wxImage* create_sefdef_bg();
    wxImage* RefreshMenuTitle(const char* text);

    // --- build ----------------------------------------------------------------------------
    // Stops the running build: the waits kill every running tool. A stop that comes before
    // a build began (while the template loads, say) ends the next build at once; a build
    // that has ended leaves the project unstopped. Any thread.
    void Abort();
    // Whether a stop was asked for and the build it is meant for has not ended yet.
    bool IsAborted() const { return m_stopAsked; }

    // Builds the DVD folder on the calling thread (the generation thread) through a
    // DvdBuild that lives as long as the call: 0, or -1 no titles, -18 title stage failed
    // or stopped, -17 menu stage failed or stopped (also at once, before any conversion,
    // when a menu was chosen (`hasMenu`) and its template cannot be loaded or has no video
    // buttons, or the user's own background picture cannot be read), -20 script, free
    // space, dvdauthor or DVD folder failure, -23 stopped although dvdauthor finished.
    // `sink` answers the questions and must not be null for a real build; `data` is not
    // used. A build that does not return 0 leaves no VIDEO_TS content in the DVD folder,
    // also none from an earlier build.
    int Generate(IdvdGenerateSink* sink, void* data);

    // Why the last build failed, in the order the causes arose: what failed (a language
    // text naming the title, page, template or file) and why (the tool's own line, or
    // the system's reason). Those of the running build while one runs, cleared when the
    // next one starts; read after Generate has returned. Any thread.
    struct Failure {
        std::string what;
        std::string why;
    };
    std::vector<Failure> FailureReasons() const;
    // What the last build that ended tells the user although it succeeded (a title much
    // shorter than its file lists), as language texts; those of the running build while
    // one runs. Any thread.
    std::vector<std::string> BuildWarnings() const;

    // --- support --------------------------------------------------------------------------
    // Length of the file; -1 when it is 0 or cannot be read.
    static int64_t getFileSize(const char* path);
    // Sum of the plain files of the folder whose names match `pattern` (not recursive).
    static uint64_t GetFilesSizeInFolder(const char* folder, const char* pattern);
    // Empties the folder's VIDEO_TS; false when the folder does not exist.
    bool DeleteDvdFiles(const char* folder);
    static char* strupr(char* text);

    // --- read by the pipeline stages ------------------------------------------------------
    const std::string& DvdFolder() const { return m_job.dvdFolder; }
    const std::string& TempFolder() const { return m_job.tempFolder; }
    const std::string& CmdFolder() const { return m_job.cmdFolder; }
    const std::vector<TitleFile*>& Titles() const { return m_titles; }
    int VideoBitRate() const { return m_job.videoBitRate; }
    CMenuTpl& MenuTemplate() { return m_menuTpl; }

protected:
    friend class DvdBuild;

    // Measures the free space of a volume (0 on success); null means AutoFreeSpaceByPath.
    // Tests put their own here.
    int (*m_measureFreeSpace)(const char* path, uint64_t* freeBytes) = nullptr;

    // The thread that owns the project writes these; a build of it (on that thread and
    // the build's own) reads them, loads the template and changes the titles.
    DvdJob m_job;  // the settings; its title list stays empty (the titles are m_titles)
    CMenuTpl m_menuTpl;
    CxImage* m_previewPage = nullptr;  // owned
    std::vector<TitleFile*> m_titles;  // a reference each

private:
    // A build registers while it lives (see DvdBuild); a stop meets it through here.
    void Attach(DvdBuild* build);
    void Detach(DvdBuild* build, std::vector<Failure> failures, std::vector<std::string> warnings);

    mutable std::mutex m_runLock;          // m_running, m_failures and m_warnings
    DvdBuild* m_running = nullptr;         // the build running now, or null
    std::atomic<bool> m_stopAsked{false};  // a stop for the running or the next build
    std::vector<Failure> m_failures;       // those of the last build that ended
    std::vector<std::string> m_warnings;   // those of the last build that ended
};
