// The title stage of a build: every title, or every kept segment of a trimmed title, is
// converted into an MPEG-2 video file and an AC-3 audio file, titles side by side.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Ac3Track.h"
#include "AuthorScript.h"
#include "DvdBuild.h"
#include "MediaConvertor.h"
#include "ParallelJobs.h"
#include "ParallelProgress.h"
#include "ProjectTexts.h"
#include "VideoStreamLength.h"
#include "xmlnode.h"

namespace {

// True only for an existing regular file, so a null path, a missing path or a folder named as a
// source all count as missing.
bool IsFile(const char* path) {
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

wxString Num(long n) { return wxString::Format("%ld", n); }
// A null path becomes an empty string, so the messages that quote it never read null.
wxString Utf8(const char* s) { return wxString::FromUTF8(s ? s : ""); }
// A length as the title list shows one, whole seconds: 00:07:05.
wxString Clock(double seconds) {
    // Rounds to the nearest second before splitting, so 425.4 s gives 00:07:05. Hours are not
    // capped, so 90000 s gives 25:00:00.
    const long s = std::lround(seconds);
    return wxString::Format("%02ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
}

}  // namespace

xmlnode_t* DvdBuild::GenerateTitles() {
    // Pages made meanwhile have begun writing their own work files.
    if (!m_earlyMenus) DeleteTempFiles();
    // The short-circuit runs GenerateTitlesCompress only after a successful conversion, and the
    // XML is written only when both succeed.
    if (!GenerateTitlesConvert() || !GenerateTitlesCompress()) {
        printf("Run in : GenerateTitles -- GenerateTitlesConvert failed.\n");
        return nullptr;
    }
    return GenerateTitlesXML();
}

void DvdBuild::PrepareTitlesForBuild() {
    for (TitleFile* title : m_titles) {
        title->enabled = true;  // a title skipped in an earlier build is tried again
        // Chapter marks are recomputed from the job's chapter length every build.
        dvdSimpleProject::SetChapterDurationInTitle(title, m_job.chapterMinutes);
    }
}

// Converts every title with at most SlotsForMachine jobs running at once. A missing source or a
// failed conversion is put to the user, and a title the user lets go is skipped. Returns true only
// when each title was either converted or skipped, with the parts sorted into list order.
bool DvdBuild::GenerateTitlesConvert() {
    // m_parts owns its parts, so those left by an earlier build are deleted here.
    for (TitleVideoAudioFile* part : m_parts) delete part;
    m_parts.clear();
    const int count = static_cast<int>(m_titles.size());
    newTask(m_conversionWeight, ProjectText(TEXT_TASK_CONVERSION).c_str());
    m_skipped.clear();
    // Pages made early already read the titles as the build prepared them.
    if (!m_earlyMenus) PrepareTitlesForBuild();
    const int totalSeconds = m_project.GetTotalTitlesDurationInSecond();
    std::vector<std::string> names;
    std::vector<int> weights;
    for (int k = 0; k < count; ++k) {
        names.push_back(ProjectText(TEXT_SUBTASK_TITLE, {Num(k + 1), Num(count)}));
        // With no duration at all the titles share the task evenly.
        weights.push_back(totalSeconds > 0 ? m_titles[k]->GetDurationToBeConverted() * 100 / totalSeconds
                                           : 100 / count);
    }
    // The board lives on this stack frame, so m_titleBoard is cleared before the function returns.
    ParallelProgress board([this](int percent, const char* name) { stepsProgress(percent, name); }, names, weights);
    m_titleBoard = &board;
    // Elements are char, not packed vector<bool> bits, so each job thread writes a byte of its
    // own. The result is read only after WaitOne has joined that thread.
    std::vector<char> converted(static_cast<size_t>(count), 0);
    ParallelJobs jobs;
    const int slots = ParallelJobs::SlotsForMachine();
    int next = 0;
    int failures = 0;
    bool giveUp = false;
    auto skip = [&](int k) {
        // The pages made so far show the skipped title.
        CancelEarlyMenus();
        m_skipped.push_back(k);
        m_titles[k]->enabled = false;
        // Drops segments a trimmed title had already converted before one of its later segments
        // failed.
        DropPartsOfTitle(k);
        board.Finish(k);
    };

    // Each pass fills the free slots, then collects one ended job and acts on its result.
    while (!giveUp) {
        while (!giveUp && next < count && jobs.Running() < slots && !IsAborted()) {
            const int k = next++;
            TitleFile* title = m_titles[k];
            if (!IsFile(title->path.c_str())) {
                const int answer = m_sink ? m_sink->ShowMsgBoxRetryIgnoreCancel(
                                                ProjectText(TEXT_ASK_SOURCE_MISSING, {Utf8(title->path.c_str())}).c_str())
                                          : SINK_ANSWER_CANCEL;
                if (answer == SINK_ANSWER_RETRY) {
                    // Retry steps next back, so the same title is checked again on the next pass
                    // and asked about until the file appears or another answer is given.
                    --next;
                    continue;
                }
                if (answer == SINK_ANSWER_IGNORE) {
                    // An ignored source counts toward failures, so ignoring every title ends the
                    // build as an all-failed one.
                    ++failures;
                    skip(k);
                    continue;
                }
                // With no sink the answer is cancel. Any unknown answer also gives up, but without
                // noting a failure.
                if (answer == SINK_ANSWER_CANCEL) {
                    printf("run in : GenerateTitlesConvert -- Source file is not exist.\n");
                    NoteFailure(ProjectText(TEXT_FAILED_SOURCE, {Utf8(title->path.c_str())}), std::strerror(ENOENT));
                }
                giveUp = true;
                break;
            }
            // `converted` is captured by reference and outlives every job because WaitAll runs
            // below it.
            jobs.Start(k, [this, k, title, &converted] {
                converted[k] = title->HasSegment() ? GenerateTitleM2vAc3File_Sub(k, title) : GenerateTitleM2vAc3File(k, title);
            });
        }
        if (giveUp) break;
        const int k = jobs.WaitOne();
        // -1 means no job is running: either every title was collected, or an abort stopped new
        // starts, which the check after the loop catches.
        if (k < 0) break;
        // Abort is tested before the result, so a conversion ended by the user is not reported as
        // failing.
        if (IsAborted()) {
            printf("run in : GenerateTitlesConvert -- Abort by user.\n");
            giveUp = true;
            break;
        }
        if (converted[k]) {
            board.Finish(k);
            continue;
        }
        // With one title, its single failure ends the build without a question. With three titles,
        // one ignored and two failed conversions make three and stop.
        if (++failures == count) {
            printf("run in : GenerateTitlesConvert -- All file convert failed.\n");
            giveUp = true;
            break;
        }
        const int answer = m_sink ? m_sink->ShowMsgBoxYesNo(
                                        ProjectText(TEXT_ASK_CONVERSION_FAILED, {Utf8(m_titles[k]->path.c_str())}).c_str())
                                  : SINK_ANSWER_NO;
        // Only yes skips the title and goes on; with no sink the answer is no.
        if (answer != SINK_ANSWER_YES) {
            printf("run in : GenerateTitlesConvert -- Convert %s failed.\n", m_titles[k]->path.c_str());
            giveUp = true;
            break;
        }
        skip(k);
    }
    if (!giveUp && IsAborted()) {
        printf("run in : GenerateTitlesConvert -- Abort by user.\n");
        giveUp = true;
    }
    // NoteConversionFailure reads the same flag, so conversions cut short here record no failure
    // of their own.
    if (giveUp) m_titleStop = 1;  // the conversions still running end at once
    jobs.WaitAll();
    m_titleBoard = nullptr;
    // Also fails when the abort arrived while WaitAll was waiting.
    if (giveUp || IsAborted()) return false;
    // Titles are skipped in the order their jobs end.
    std::sort(m_skipped.begin(), m_skipped.end());
    // Titles end in any order; the disc keeps the list's.
    std::stable_sort(m_parts.begin(), m_parts.end(), [](const TitleVideoAudioFile* a, const TitleVideoAudioFile* b) {
        return a->titlePosition < b->titlePosition;
    });
    taskProgress(100);
    return true;
}

CGenProgress DvdBuild::TitleRecord(int position, int offset, int scale) {
    CGenProgress record = ProgressRecord(offset, scale);
    record.board = m_titleBoard;
    // The record's progress goes to this title's row on the board, not the single sub-task gauge.
    record.step = position;
    return record;
}

namespace {

struct PartNames {
    std::string vob, m2v, ac3;
};

// Positions and segments are written 1-based, and segment -1 gives 00. Position 0, segment 2 gives
// title0_01_03.vob, with .m2v and .ac3 appended to that whole name.
PartNames NamesFor(const char* tempFolder, int position, int segment) {
    char vob[1025];
    snprintf(vob, sizeof vob, "%s/title0_%02d_%02d.vob", tempFolder, position + 1, segment + 1);
    return {vob, std::string(vob) + ".m2v", std::string(vob) + ".ac3"};
}

}  // namespace

// Segments already converted for a title the user then skipped must not become a chain
// of their own: the menus count exactly one chain per remaining title.
void DvdBuild::DropPartsOfTitle(int position) {
    // The lock is needed because job threads still running call AddPart on the same vector.
    std::lock_guard<std::mutex> hold(m_buildLock);
    for (auto it = m_parts.begin(); it != m_parts.end();) {
        if ((*it)->titlePosition == position) {
            delete *it;
            it = m_parts.erase(it);
        } else {
            ++it;
        }
    }
}

double DvdBuild::ListedPartSeconds(const TitleFile* title, int segment) {
    // The probe's duration divided by a million gives seconds.
    const double titleSeconds = static_cast<double>(title->info.duration) / 1000000.0;
    // Any segment out of range, -1 among them, stands for the whole title.
    if (segment < 0 || segment >= static_cast<int>(title->GetSegments().segments.size())) return titleSeconds;
    const TIME_PROPERTY& kept = title->GetSegments().segments[static_cast<size_t>(segment)];
    // A kept end past a known length is clipped to it: segment 250 to 400 s of a 300 s title lists
    // 50 s.
    const double end = titleSeconds > 0 ? std::min<double>(kept.end, titleSeconds) : kept.end;
    return end - kept.start;
}

void DvdBuild::NoteIfShort(const TitleFile* title, double listedSeconds, double madeSeconds) {
    // A few seconds, or a tenth, go in rounding, trims and streams that end unevenly.
    const double missing = listedSeconds - madeSeconds;
    // Both limits must be passed before it warns. Listed 60 s, made 55 s: 5 s is over 2 but under
    // 6, so no warning. Made 50 s: 10 s is over both, so it warns. A negative made length is
    // unknown and never warns.
    if (listedSeconds <= 0 || madeSeconds < 0 || missing <= 2.0 || missing <= 0.1 * listedSeconds) return;
    printf("run in : title stage -- %s came out %.1f s long, its file lists %.1f s.\n", title->path.c_str(),
           madeSeconds, listedSeconds);
    const std::string text =
        ProjectText(TEXT_WARN_SHORT_TITLE, {TitleName(title), Clock(madeSeconds), Clock(listedSeconds)});
    // Titles convert on parallel threads, so the shared list is locked.
    std::lock_guard<std::mutex> hold(m_buildLock);
    m_warnings.push_back(text);
}

DvdBuild::TitleVideoAudioFile* DvdBuild::AddPart(int position, int segment, const std::string& vob,
                                                 const std::string& m2v, const std::string& ac3,
                                                 const TitleFile* title) {
    auto* part = new TitleVideoAudioFile;
    part->titlePosition = position;
    part->segment = segment;
    part->m2vPath = m2v.c_str();
    part->vobFilePath = vob.c_str();
    const double partSeconds = ListedPartSeconds(title, segment);
    // A title with sound uses the AC-3 its own conversion wrote.
    if (title->info.audio_count > 0) {
        part->ac3Path = ac3.c_str();
    } else if (WriteAc3OfLength(m_job.silenceFile.c_str(), ac3, partSeconds)) {
        // A clip without sound is silent for as long as its picture lasts.
        part->ac3Path = ac3.c_str();
    } else {
        // Its length unknown: the shipped silence, shorter than the picture, still gives
        // the title the sound track every title has.
        part->sharedSilence = true;
        part->ac3Path = m_job.silenceFile.c_str();
    }
    // Marks are written for a whole number of minutes: the part's own length decides which
    // of them still start a chapter worth the name.
    part->chapters = ChapterMarksBefore(title->chaptersText.c_str(), partSeconds).c_str();
    // The part is complete before the lock is taken, so no other thread sees a half-filled part.
    std::lock_guard<std::mutex> hold(m_buildLock);
    m_parts.push_back(part);
    return part;
}

void DvdBuild::NoteConversionFailure(const TitleFile* title, const MediaConvertor* convertor, bool started) {
    // A conversion the build ended itself (a stop, or another title's failure) did not fail.
    if (m_titleStop) return;
    NoteFailure(ProjectText(TEXT_FAILED_CONVERSION, {TitleName(title)}), ToolFailure(convertor, started, m_job.tempFolder));
}

// Converts a whole title into one part, segment -1, with start and end given as 0.
bool DvdBuild::GenerateTitleM2vAc3File(int position, TitleFile* title) {
    const PartNames names = NamesFor(m_job.tempFolder.c_str(), position, -1);
    NoteWorkFiles({names.vob, names.m2v, names.ac3});
    CGenProgress record = TitleRecord(position, 0, 100);
    auto* convertor = new MediaConvertor(CGenProgress::progress, &record);
    KeepRunner(convertor);
    if (!convertor->Start(m_job.cmdFolder.c_str(), title->path.c_str(), names.m2v.c_str(), names.ac3.c_str(),
                          m_job.videoFormat, &title->info, title->zoomMode, m_job.videoBitRate, m_job.aspect, m_qmin, m_qmax, 0,
                          0)) {
        printf("run in : GenerateTitleM2vAc3File -- %s start converting error.\n", title->path.c_str());
        NoteConversionFailure(title, convertor, false);
        return false;
    }
    // Passing m_titleStop lets a give-up in GenerateTitlesConvert end this wait early.
    convertor->WaitEnd(&m_titleStop);
    if (!convertor->IsSucceed()) {
        printf("run in : GenerateTitleM2vAc3File -- %s convert error.\n", title->path.c_str());
        NoteConversionFailure(title, convertor, true);
        return false;
    }
    // Catches a conversion that reported success yet left no video file.
    if (dvdSimpleProject::getFileSize(names.m2v.c_str()) == -1) {
        printf("run in : GenerateTitleM2vAc3File -- [-1 == getFileSize( M2vFile )]\n");
        NoteFailure(ProjectText(TEXT_FAILED_CONVERSION, {TitleName(title)}), "no video was written");
        return false;
    }
    AddPart(position, -1, names.vob, names.m2v, names.ac3, title);
    NoteIfShort(title, ListedPartSeconds(title, -1), Mpeg2StreamSeconds(names.m2v.c_str()));
    return true;
}

// Converts each kept segment in turn into its own part. A failure midway leaves the earlier
// segments in m_parts until skip drops them.
bool DvdBuild::GenerateTitleM2vAc3File_Sub(int position, TitleFile* title) {
    const DVD_SINGLE_VIDEO_EDIT edit = title->GetSegments();
    const int totalSeconds = title->GetTotalSegmentSeconds();
    int done = 0;
    double listed = 0, made = 0;
    for (size_t s = 0; s < edit.segments.size(); ++s) {
        const PartNames names = NamesFor(m_job.tempFolder.c_str(), position, static_cast<int>(s));
        NoteWorkFiles({names.vob, names.m2v, names.ac3});
        done += title->GetSegmentSeconds(static_cast<int>(s) - 1);
        // The offset is the share of the kept time already done: segments of 30 s and 90 s give
        // the second an offset of 25.
        CGenProgress record = TitleRecord(position, totalSeconds > 0 ? done * 100 / totalSeconds : 0, 100);
        auto* convertor = new MediaConvertor(CGenProgress::progress, &record);
        KeepRunner(convertor);
        convertor->SetDuration(totalSeconds);
        const TIME_PROPERTY& segment = edit.segments[s];
        if (!convertor->Start(m_job.cmdFolder.c_str(), title->path.c_str(), names.m2v.c_str(), names.ac3.c_str(),
                              m_job.videoFormat, &title->info, title->zoomMode, m_job.videoBitRate, m_job.aspect, m_qmin, m_qmax,
                              segment.start, segment.end)) {
            printf("run in : GenerateTitleM2vAc3File_Sub -- Start converting the %d segment of %s failed.\n",
                   static_cast<int>(s), title->path.c_str());
            NoteConversionFailure(title, convertor, false);
            return false;
        }
        convertor->WaitEnd(&m_titleStop);
        if (!convertor->IsSucceed()) {
            printf("run in : GenerateTitleM2vAc3File_Sub -- Converting the %d segment of %s failed.\n",
                   static_cast<int>(s), title->path.c_str());
            NoteConversionFailure(title, convertor, true);
            return false;
        }
        // Checked after each segment so that no further segment starts once the user stops.
        if (IsAborted()) {
            printf("run in : GenerateTitleM2vAc3File_Sub -- Abort by user.\n");
            return false;
        }
        if (dvdSimpleProject::getFileSize(names.m2v.c_str()) == -1) {
            printf("run in : GenerateTitleM2vAc3File_Sub -- [-1 == getFileSize( M2vFile )].\n");
            NoteFailure(ProjectText(TEXT_FAILED_CONVERSION, {TitleName(title)}), "no video was written");
            return false;
        }
        AddPart(position, static_cast<int>(s), names.vob, names.m2v, names.ac3, title);
        listed += ListedPartSeconds(title, static_cast<int>(s));
        const double seconds = Mpeg2StreamSeconds(names.m2v.c_str());
        // Once any segment's length is unknown, made stays -1, so NoteIfShort says nothing for the
        // title.
        made = made < 0 || seconds < 0 ? -1 : made + seconds;
    }
    NoteIfShort(title, listed, made);
    return true;
}
