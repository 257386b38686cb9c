#pragma once
// The DVD project: folders, television standard, quality, aspect, menu options, chapter
// interval and titles, and the state of a running build.
//
// The main window fills its own project on the GUI thread; the progress dialog hands a
// copy of it (Job) to the generation thread, which makes the build's project from that copy
// and runs Generate on it; Abort may be called from another thread during a build. Plain
// functions and members write their failures as "run in : ..." lines on standard output.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "DvdJob.h"
#include "GenProgress.h"
#include "IdvdGenerateSink.h"
#include "MenuTpl.h"
#include "SelfDefMenuStyle.h"
#include "TitleFile.h"
#include "VideoTypes.h"
#include "myStrings.h"

class CxImage;
class MediaConvertor;
class MenuPageRun;
class ParallelProgress;
class dvdAuthorHelpBaseClass;
class wxImage;
struct xmlnode_t;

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
    // DeleteAllVideo).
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

    // --- build ----------------------------------------------------------------------------
    // Stops a running build: the waits kill every running tool. Any thread.
    void Abort() {
        m_abort = 1;
        m_titleStop = 1;
        m_pageStop = 1;
    }
    bool IsAborted() const { return m_abort != 0; }

    // Progress operations of a build (generation thread or a tool's reader thread).
    void newTask(int weight, const char* name);
    void newSubTask(int weight, const char* name);
    void subProgress(int percent);
    void taskProgress(int percent);
    // The task's percentage from steps running side by side, and the step the current-step
    // line names (null: unchanged). Any thread.
    void stepsProgress(int percent, const char* name);
    void allTaskEnd();

    // The title stage: the `titles` element of the script, or null.
    xmlnode_t* GenerateTitles();
    // Converts the titles side by side (ParallelJobs::SlotsForMachine at once), asking the
    // questions of a missing source or a failed conversion on the calling thread while the
    // others go on; the parts end up in list order. False when the user cancelled or said
    // no, every title failed, or the build was stopped; then no converter runs any more.
    bool GenerateTitlesConvert();
    bool GenerateTitleM2vAc3File(int position, TitleFile* title);
    bool GenerateTitleM2vAc3File_Sub(int position, TitleFile* title);
    static void SetChapterDurationInTitle(TitleFile* title, int minutes);
    bool GenerateTitlesCompress();
    // Multiplexes every title's parts (titles side by side), then writes the chains.
    xmlnode_t* GenerateTitlesXML();
    xmlnode_t* GenerateTitleVob(int part);
    xmlnode_t* GenerateTitleVob_Sub(int part, int& next);

    // The menu stage. GetFrames: the number of menu pages (0 without video buttons).
    int GetFrames();
    // The share of the menu task that page `page` of `pages` takes, in percent.
    static int MenuPageWeight(int page, int pages);
    // The `menus` element of the script: one chain per page, or the single start chain
    // without a template. Null on failure or stop (the other pages are not built).
    xmlnode_t* GenerateMenus();
    // The chain of page `page` (from 0) of `pages` over `titles`, its VOB built; null on
    // failure or stop. Pages may be made side by side on different threads; `board` (may
    // be null: nothing shown) gets the page's progress as its step `page`.
    xmlnode_t* GenerateMenu(int page, int pages, const std::vector<TitleFile*>& titles, ParallelProgress* board);
    // Once per build, before the first page: the menu sound every page uses (the music
    // converted, or the silence track).
    void PrepareMenuAudio();
    // Converts the music file to AC-3 in the temporary folder; `out` names the result.
    // Not stopped by Abort. False when the converter fails.
    bool create_menu_music(const char* music, wxString& out);
    // Reloads the template with the user's style; 0, or -1 when it cannot be loaded.
    int LoadMenu_selfdef();

    // The menu editor's preview (GUI thread, on the editor's own project). The caller
    // owns the returned image; null when the template gives no picture. RefreshMenuTitle
    // needs the preview page that create_sefdef_bg leaves.
    wxImage* create_sefdef_bg();
    wxImage* RefreshMenuTitle(const char* text);

    // Builds the DVD folder on the calling thread (the generation thread): 0, or -1 no
    // titles, -18 title stage failed or stopped, -17 menu stage failed or stopped (also
    // at once, before any conversion, when a menu was chosen (`hasMenu`) and its
    // template cannot be loaded or has no video buttons, or the user's own background
    // picture cannot be read), -20
    // script, free space, dvdauthor or DVD folder failure, -23 stopped although dvdauthor
    // finished. `sink` answers the questions and must not be null for a real build;
    // `data` is not used. A build that does not return 0 leaves no VIDEO_TS content in
    // the DVD folder, also none from an earlier build.
    int Generate(IdvdGenerateSink* sink, void* data);

    // Why the last build failed, in the order the causes arose: what failed (a language
    // text naming the title, page, template or file) and why (the tool's own line, or
    // the system's reason). Filled while a build runs, cleared when the next one starts;
    // read after Generate has returned.
    struct Failure {
        std::string what;
        std::string why;
    };
    std::vector<Failure> FailureReasons() const;

    // --- support --------------------------------------------------------------------------
    // Length of the file; -1 when it is 0 or cannot be read.
    static int64_t getFileSize(const char* path);
    // Sum of the plain files of the folder whose names match `pattern` (not recursive).
    static uint64_t GetFilesSizeInFolder(const char* folder, const char* pattern);
    // Removes the work files this project noted in the temporary folder (see
    // NoteWorkFiles), and nothing else there.
    void DeleteTempFiles();
    bool DeleteDvdFiles(const char* folder);
    void AddToDeleteFile(const char* path);
    void DeleteToDeleteFile();
    void clearHelper();
    static char* strupr(char* text);

    // --- read by the pipeline stages ------------------------------------------------------
    const std::string& DvdFolder() const { return m_job.dvdFolder; }
    const std::string& TempFolder() const { return m_job.tempFolder; }
    const std::string& CmdFolder() const { return m_job.cmdFolder; }
    const std::vector<TitleFile*>& Titles() const { return m_titles; }
    const std::vector<int>& SkippedTitles() const { return m_skipped; }
    int VideoBitRate() const { return m_job.videoBitRate; }
    const std::atomic<int>* AbortWord() const { return &m_abort; }
    CMenuTpl& MenuTemplate() { return m_menuTpl; }

protected:
    friend struct CGenProgress;

    // Notes files a build step is about to write into the temporary folder; every way a
    // build ends removes them (DeleteTempFiles).
    void NoteWorkFiles(std::initializer_list<std::string> paths);
    // Bytes the noted work files take now.
    uint64_t WorkFilesSize() const;
    // Records a cause of failure (see FailureReasons). Any thread.
    void NoteFailure(const std::string& what, const std::string& why);
    // Why a tool failed, in its own words where it gave any.
    static std::string ToolFailure(const dvdAuthorHelpBaseClass* runner, bool started);
    // Notes why the title's conversion failed, unless the build ended it.
    void NoteConversionFailure(const TitleFile* title, const MediaConvertor* convertor, bool started);
    // The name a failure gives a title: its display name, else its path.
    static wxString TitleName(const TitleFile* title);
    // Adds a runner to the list the project owns until the next build or success.
    void KeepRunner(dvdAuthorHelpBaseClass* runner);  // any thread
    // The sink, or null outside a build.
    IdvdGenerateSink* Sink() const { return m_sink; }
    // A progress record for a tool of this project.
    CGenProgress ProgressRecord(int offset, int scale) { return CGenProgress{offset, scale, 0, this}; }
    // The record of a tool converting the title at `position`: its step on the title board.
    CGenProgress TitleRecord(int position, int offset, int scale);
    // The record of a tool of menu page `page`: its step on `board`, or shown nowhere.
    CGenProgress PageRecord(ParallelProgress* board, int page, int offset, int scale);
    TitleVideoAudioFile* AddPart(int position, int segment, const std::string& vob, const std::string& m2v,
                                 const std::string& ac3, const TitleFile* title);
    void DropPartsOfTitle(int position);
    enum StepResult { STEP_OK, STEP_NOT_STARTED, STEP_FAILED, STEP_ABORTED };
    StepResult MultiplexPart(TitleVideoAudioFile* part);
    void RemovePartStreams(const TitleVideoAudioFile* part);
    // Resets the build state Generate starts from.
    void ResetBuildState(IdvdGenerateSink* sink);
    // Every title enabled and given its chapter marks, as a build starts.
    void PrepareTitlesForBuild();
    // Motion-menu pages read the titles' source files only, so they are made while the
    // titles convert, from the list as it is now. A title skipped on the way changes the
    // pages: CancelEarlyMenus stops and drops them, and the menu stage makes them anew.
    void StartEarlyMenus();
    void CancelEarlyMenus();
    // Every page made side by side; the chains in page order (a null for a page that
    // failed), the caller frees them.
    std::vector<xmlnode_t*> MakeMenuPages(int pages, ParallelProgress* board);
    // Runs the multiplexer over every part, titles side by side. False on a failure or stop.
    bool MultiplexParts();
    // The parts [first, end) of one title; false on the first failure (its line printed).
    bool MultiplexTitleParts(size_t first, size_t end);
    // Runs a menu tool already started (or not) to its end, stopped by the page stop: the
    // failure lines of GenerateMenu for `startFailed`, `failed` and a stop. True when it
    // succeeded.
    // A failure is noted for page `page` (from 0) with the tool's reason.
    bool FinishMenuTool(int page, dvdAuthorHelpBaseClass* runner, bool started, const char* startFailed,
                        const char* failed);
    // Notes that page `page` (from 0) failed, unless the build ended its tools itself.
    void NoteMenuPageFailure(int page, const std::string& why);
    // The dvdauthor step of Generate: 0, -20 or -23.
    int AuthorDvdFolder(const char* scriptPath);
    // The free-space question loop of Generate; false when the user declined.
    bool EnsureFreeSpace();

    // Measures the free space of a volume (0 on success); null means AutoFreeSpaceByPath.
    // Tests put their own here.
    int (*m_measureFreeSpace)(const char* path, uint64_t* freeBytes) = nullptr;

    DvdJob m_job;  // the settings; its title list stays empty (the titles are m_titles)
    CMenuTpl m_menuTpl;
    CxImage* m_previewPage = nullptr;  // owned
    std::vector<int> m_skipped;
    std::vector<TitleFile*> m_titles;
    std::vector<dvdAuthorHelpBaseClass*> m_runners;
    int m_frameRateNum = 25;
    int m_frameRateDen = 1;
    std::atomic<int> m_abort{0};      // the user's stop
    std::atomic<int> m_titleStop{0};  // ends every title tool: a stop, or the stage gave up
    std::atomic<int> m_pageStop{0};   // ends every menu-page tool: a stop, or pages dropped
    std::mutex m_progressLock;        // the progress state below and the sink's gauges
    mutable std::mutex m_buildLock;   // m_parts, m_runners, m_deleteList, m_workFiles and m_failures
    std::mutex m_layoutLock;          // the template, drawn by one page at a time
    ParallelProgress* m_titleBoard = nullptr;  // while the titles convert
    MenuPageRun* m_earlyMenus = nullptr;       // owned
    std::vector<TitleFile*> m_earlyTitles;     // a reference each, while early pages exist
    std::string m_menuAudio;
    char* m_deleteList = nullptr;
    std::vector<std::string> m_workFiles;  // every file the build wrote into the temporary folder
    std::vector<Failure> m_failures;       // under m_buildLock
    bool m_jumppad = true;
    IdvdGenerateSink* m_sink = nullptr;

    // progress state
    int m_total = 0;
    int m_current = 0;
    int m_taskWeight = 0;
    int m_subTaskWeight = 0;
    int m_taskBase = 0;
    int m_subTaskBase = 0;

    int m_qmin = 1;
    int m_qmax = 31;
    int m_menusWeight = 5;
    int m_conversionWeight = 45;
    int m_authoringWeight = 20;
    std::vector<TitleVideoAudioFile*> m_parts;
};
