#pragma once
// One build of a project's DVD folder, from its start to its end: the run's stop words,
// progress accounting, converted parts, tool runners, work files, early menu pages and
// causes of failure. dvdSimpleProject::Generate makes one on its own thread (the
// generation thread) and runs it; the build ends when Generate returns, and whatever it
// held (parts, runners, early pages, the delete list) goes with it.
//
// The build reads the project's settings and template and works on the project's titles
// (the title stage enables them, gives them chapter marks and drops the skipped ones), so
// nothing else may change the project while it runs. It registers with its project for
// its whole life: the project's Abort (any thread) reaches it, a stop asked for before it
// began ends it at once, and the causes of failure go back to the project when it ends.
// One build of a project at a time.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "GenProgress.h"
#include "dvdSimpleProject.h"

class MediaConvertor;
class MenuPageRun;
class ParallelProgress;
class dvdAuthorHelpBaseClass;
struct xmlnode_t;

class DvdBuild {
public:
    using TitleVideoAudioFile = dvdSimpleProject::TitleVideoAudioFile;
    using Failure = dvdSimpleProject::Failure;

    // A build of `project` reporting to `sink`, which answers the questions; a null sink
    // shows nothing and answers every question no or cancel.
    DvdBuild(dvdSimpleProject& project, IdvdGenerateSink* sink);
    // Waits for the pages still being made, frees the parts and runners the build holds
    // and hands its causes of failure to the project. The work files are removed by
    // Run however it ends; a build whose stages were run one by one leaves them.
    ~DvdBuild();
    DvdBuild(const DvdBuild&) = delete;
    DvdBuild& operator=(const DvdBuild&) = delete;

    // The whole build, with the results of dvdSimpleProject::Generate. Once.
    int Run();

    // Stops the build: the waits kill every running tool. Any thread.
    void Abort() {
        m_abort = 1;
        m_titleStop = 1;
        m_pageStop = 1;
    }
    bool IsAborted() const { return m_abort != 0; }
    // The causes of failure so far, in the order they arose. Any thread.
    std::vector<Failure> Failures() const;
    // What the user is told although the build went on (a title much shorter than its
    // file lists), as language texts in the order they arose. Any thread.
    std::vector<std::string> Warnings() const;

    // Progress operations (the build's thread or a tool's reader thread).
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
    bool GenerateTitlesCompress();
    // Multiplexes every title's parts (titles side by side), then writes the chains.
    xmlnode_t* GenerateTitlesXML();
    xmlnode_t* GenerateTitleVob(int part);
    xmlnode_t* GenerateTitleVob_Sub(int part, int& next);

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

    // Removes the work files this build noted in the temporary folder (see
    // NoteWorkFiles), and nothing else there.
    void DeleteTempFiles();
    void AddToDeleteFile(const char* path);
    void DeleteToDeleteFile();
    // Frees the runners kept so far (their tools have ended).
    void clearHelper();

protected:
    friend struct CGenProgress;

    // Notes files a build step is about to write into the temporary folder; every way a
    // build ends removes them (DeleteTempFiles).
    void NoteWorkFiles(std::initializer_list<std::string> paths);
    // Bytes the noted work files take now.
    uint64_t WorkFilesSize() const;
    // Records a cause of failure (see Failures). Any thread.
    void NoteFailure(const std::string& what, const std::string& why);
    // Warns when a converted title plays much shorter than the length its file lists
    // (a damaged or cut-off source that converts without an error); the caller's
    // thread.
    void NoteIfShort(const TitleFile* title, double listedSeconds, double madeSeconds);
    // Why a tool failed, in its own words where it gave any; a tool that found its disk
    // full names `folder`, the one it writes into, on that disk.
    static std::string ToolFailure(const dvdAuthorHelpBaseClass* runner, bool started, const std::string& folder);
    // Why a write of our own of `file` into `folder` failed: the folder's disk is full on
    // ENOSPC (`error`, the write's errno), else the file cannot be written.
    static std::string WriteFailure(int error, const std::string& folder, const std::string& file);
    // Notes why the title's conversion failed, unless the build ended it.
    void NoteConversionFailure(const TitleFile* title, const MediaConvertor* convertor, bool started);
    // The name a failure gives a title: its display name, else its path.
    static wxString TitleName(const TitleFile* title);
    // Adds a runner to the list the build owns until it ends or succeeds. Any thread.
    void KeepRunner(dvdAuthorHelpBaseClass* runner);
    // A progress record for a tool of this build.
    CGenProgress ProgressRecord(int offset, int scale) { return CGenProgress{offset, scale, 0, this}; }
    // The record of a tool converting the title at `position`: its step on the title board.
    CGenProgress TitleRecord(int position, int offset, int scale);
    // The record of a tool of menu page `page`: its step on `board`, or shown nowhere.
    CGenProgress PageRecord(ParallelProgress* board, int page, int offset, int scale);
    TitleVideoAudioFile* AddPart(int position, int segment, const std::string& vob, const std::string& m2v,
                                 const std::string& ac3, const TitleFile* title);
    // How long the title's file says part `segment` (-1: the whole title) lasts; 0 when
    // the file gives no length.
    static double ListedPartSeconds(const TitleFile* title, int segment);
    void DropPartsOfTitle(int position);
    enum StepResult { STEP_OK, STEP_NOT_STARTED, STEP_FAILED, STEP_ABORTED };
    StepResult MultiplexPart(TitleVideoAudioFile* part);
    void RemovePartStreams(const TitleVideoAudioFile* part);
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
    // succeeded. A failure is noted for page `page` (from 0) with the tool's reason.
    bool FinishMenuTool(int page, dvdAuthorHelpBaseClass* runner, bool started, const char* startFailed,
                        const char* failed);
    // Notes that page `page` (from 0) failed, unless the build ended its tools itself.
    void NoteMenuPageFailure(int page, const std::string& why);
    // The dvdauthor step of Run: 0, -20 or -23.
    int AuthorDvdFolder(const char* scriptPath);
    // The free-space question loop of Run; false when the user declined.
    bool EnsureFreeSpace();
    // The DVD folder as the user knows it: the destination when there is one.
    wxString ShownDvdFolder() const;

    // What the build reads and works on: its project's settings, titles and template.
    dvdSimpleProject& m_project;
    const DvdJob& m_job;
    std::vector<TitleFile*>& m_titles;
    CMenuTpl& m_menuTpl;
    IdvdGenerateSink* const m_sink;

    // The stop words: written by any thread, read by every wait of the build's tools.
    std::atomic<int> m_abort{0};      // the user's stop
    std::atomic<int> m_titleStop{0};  // ends every title tool: a stop, or the stage gave up
    std::atomic<int> m_pageStop{0};   // ends every menu-page tool: a stop, or pages dropped

    std::mutex m_progressLock;       // the progress state below and the sink's gauges
    mutable std::mutex m_buildLock;  // m_parts, m_runners, m_deleteList, m_workFiles, m_failures, m_warnings
    std::mutex m_layoutLock;         // the template, drawn by one page at a time
    std::vector<TitleVideoAudioFile*> m_parts;       // owned
    std::vector<dvdAuthorHelpBaseClass*> m_runners;  // owned
    std::vector<int> m_skipped;                      // the build's thread: titles the user skipped
    ParallelProgress* m_titleBoard = nullptr;        // while the titles convert
    MenuPageRun* m_earlyMenus = nullptr;             // owned
    std::vector<TitleFile*> m_earlyTitles;           // a reference each, while early pages exist
    std::string m_menuAudio;
    char* m_deleteList = nullptr;
    std::vector<std::string> m_workFiles;  // every file the build wrote into the temporary folder
    std::vector<Failure> m_failures;
    std::vector<std::string> m_warnings;
    bool m_jumppad = true;
    int m_frameRateNum = 25;
    int m_frameRateDen = 1;
    int m_qmin = 1;
    int m_qmax = 31;

    // Progress state, under m_progressLock. The stage weights are the build's shares of
    // the overall gauge, from the job's burn share.
    int m_total = 0;
    int m_current = 0;
    int m_taskWeight = 0;
    int m_subTaskWeight = 0;
    int m_taskBase = 0;
    int m_subTaskBase = 0;
    const int m_menusWeight;
    const int m_conversionWeight;
    const int m_authoringWeight;
};
