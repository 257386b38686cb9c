// The title stage of a build: every title, or every kept segment of a trimmed title, is
// converted into an MPEG-2 video file and an AC-3 audio file.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "MediaConvertor.h"
#include "ProjectTexts.h"
#include "dvdSimpleProject.h"
#include "xmlnode.h"

namespace {

// False for a null path, for a failed stat and for anything that is not a regular file.
bool IsFile(const char* path) {
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

wxString Num(long n) { return wxString::Format("%ld", n); }
wxString Utf8(const char* s) { return wxString::FromUTF8(s ? s : ""); }

}  // namespace

// The order is fixed: old temporary files are deleted, then titles are converted, then compressed,
// then multiplexed into the XML. The message names the convert step even when the compress step is
// the one that failed.
xmlnode_t* dvdSimpleProject::GenerateTitles() {
    DeleteTempFiles();
    if (!GenerateTitlesConvert() || !GenerateTitlesCompress()) {
        printf("Run in : GenerateTitles -- GenerateTitlesConvert failed.\n");
        return nullptr;
    }
    return GenerateTitlesXML();
}

// Parts from a previous build are freed first, so m_parts and m_skipped only describe this run.
bool dvdSimpleProject::GenerateTitlesConvert() {
    for (TitleVideoAudioFile* part : m_parts) delete part;
    m_parts.clear();
    const int count = static_cast<int>(m_titles.size());
    newTask(m_conversionWeight, ProjectText(TEXT_TASK_CONVERSION).c_str());
    m_skipped.clear();
    int failures = 0;
    const int totalSeconds = GetTotalTitlesDurationInSecond();

    for (int k = 0; k < count; ++k) {
        TitleFile* title = m_titles[k];
        const std::string name = ProjectText(TEXT_SUBTASK_TITLE, {Num(k + 1), Num(count)});
        // With no duration at all the titles share the task evenly.
        const int weight = totalSeconds > 0 ? title->GetDurationToBeConverted() * 100 / totalSeconds : 100 / count;
        newSubTask(weight, name.c_str());
        title->enabled = true;  // a title skipped in an earlier build is tried again
        SetChapterDurationInTitle(title, m_chapterMinutes);

        bool skip = false;
        // This loop only repeats when the user answers Retry for a missing source.
        for (;;) {
            if (IsFile(title->path.c_str())) {
                const bool ok = title->HasSegment() ? GenerateTitleM2vAc3File_Sub(k, title)
                                                    : GenerateTitleM2vAc3File(k, title);
                if (IsAborted()) {
                    printf("run in : GenerateTitlesConvert -- Abort by user.\n");
                    return false;
                }
                if (ok) break;
                // Only conversion failures are compared against count here. Once it reaches count,
                // the whole stage stops.
                if (++failures == count) {
                    printf("run in : GenerateTitlesConvert -- All file convert failed.\n");
                    return false;
                }
                // Without a sink the answer counts as No, so a failed conversion stops the build.
                const int answer = m_sink ? m_sink->ShowMsgBoxYesNo(
                                                ProjectText(TEXT_ASK_CONVERSION_FAILED, {Utf8(title->path.c_str())}).c_str())
                                          : SINK_ANSWER_NO;
                if (answer != SINK_ANSWER_YES) {
                    printf("run in : GenerateTitlesConvert -- Convert %s failed.\n", title->path.c_str());
                    return false;
                }
                skip = true;
                break;
            }
            // Without a sink the answer counts as Cancel, so a missing source stops the build.
            const int answer = m_sink ? m_sink->ShowMsgBoxRetryIgnoreCancel(
                                            ProjectText(TEXT_ASK_SOURCE_MISSING, {Utf8(title->path.c_str())}).c_str())
                                      : SINK_ANSWER_CANCEL;
            if (answer == SINK_ANSWER_RETRY) continue;
            if (answer == SINK_ANSWER_IGNORE) {
                ++failures;
                skip = true;
                break;
            }
            // Any answer other than Retry or Ignore ends the build. Only Cancel prints a reason.
            if (answer == SINK_ANSWER_CANCEL) printf("run in : GenerateTitlesConvert -- Source file is not exist.\n");
            return false;
        }
        // A segmented title may have converted some segments before failing, so those parts are
        // dropped along with the title.
        if (skip) {
            m_skipped.push_back(k);
            title->enabled = false;
            DropPartsOfTitle(k);
        }
    }
    taskProgress(100);
    return true;
}

// Without an interval the title gets no marks, also when an earlier build gave it some.
void dvdSimpleProject::SetChapterDurationInTitle(TitleFile* title, int minutes) {
    if (!title) return;
    std::string text;
    // Marks fall at every multiple of minutes below 120. For example, minutes 30 gives
    // "30:00,60:00,90:00". Zero or negative minutes leave the text empty, and there is no comma
    // after the last mark.
    for (int b = minutes; minutes > 0 && b < 120; b += minutes) {
        char mark[16];
        snprintf(mark, sizeof mark, "%02d:00", b);
        text += mark;
        if (b + minutes < 120) text += ",";
    }
    title->chaptersText = text.c_str();
}

namespace {

struct PartNames {
    std::string vob, m2v, ac3;
};

// Position and segment are written 1-based, so position 0, segment -1 gives "title0_01_00.vob".
// The video and audio files add ".m2v" and ".ac3" to that name.
PartNames NamesFor(const char* tempFolder, int position, int segment) {
    char vob[1025];
    snprintf(vob, sizeof vob, "%s/title0_%02d_%02d.vob", tempFolder, position + 1, segment + 1);
    return {vob, std::string(vob) + ".m2v", std::string(vob) + ".ac3"};
}

}  // namespace

// Segments already converted for a title the user then skipped must not become a chain
// of their own: the menus count exactly one chain per remaining title.
void dvdSimpleProject::DropPartsOfTitle(int position) {
    for (auto it = m_parts.begin(); it != m_parts.end();) {
        if ((*it)->titlePosition == position) {
            delete *it;
            it = m_parts.erase(it);
        } else {
            ++it;
        }
    }
}

// A title without audio gets no AC-3 file of its own. Its part points at m_silenceFile and is
// flagged as shared, so RemovePartStreams leaves that file alone.
dvdSimpleProject::TitleVideoAudioFile* dvdSimpleProject::AddPart(int position, int segment, const std::string& vob,
                                                                 const std::string& m2v, const std::string& ac3,
                                                                 const TitleFile* title) {
    auto* part = new TitleVideoAudioFile;
    part->titlePosition = position;
    part->segment = segment;
    part->m2vPath = m2v.c_str();
    part->vobFilePath = vob.c_str();
    if (title->info.audio_count > 0) {
        part->ac3Path = ac3.c_str();
    } else {
        part->sharedSilence = true;
        part->ac3Path = m_silenceFile.c_str();
    }
    part->chapters = title->chaptersText.c_str();
    m_parts.push_back(part);
    return part;
}

// This converts the whole file (start and end 0) into one part with segment -1. The caller checks
// for an abort afterwards.
bool dvdSimpleProject::GenerateTitleM2vAc3File(int position, TitleFile* title) {
    const PartNames names = NamesFor(m_tempFolder.c_str(), position, -1);
    NoteWorkFiles({names.vob, names.m2v, names.ac3});
    CGenProgress record = ProgressRecord(0, 100);
    auto* convertor = new MediaConvertor(CGenProgress::progress, &record);
    KeepRunner(convertor);
    if (!convertor->Start(m_cmdFolder.c_str(), title->path.c_str(), names.m2v.c_str(), names.ac3.c_str(),
                          m_videoFormat, &title->info, title->zoomMode, m_videoBitRate, m_aspect, m_qmin, m_qmax, 0,
                          0)) {
        printf("run in : GenerateTitleM2vAc3File -- %s start converting error.\n", title->path.c_str());
        return false;
    }
    convertor->WaitEnd(&m_abort);
    if (!convertor->IsSucceed()) {
        printf("run in : GenerateTitleM2vAc3File -- %s convert error.\n", title->path.c_str());
        return false;
    }
    if (getFileSize(names.m2v.c_str()) == -1) {
        printf("run in : GenerateTitleM2vAc3File -- [-1 == getFileSize( M2vFile )]\n");
        return false;
    }
    AddPart(position, -1, names.vob, names.m2v, names.ac3, title);
    return true;
}

// Each kept segment becomes its own part, numbered from 0, so GenerateTitlesXML chains them into
// one pgc.
bool dvdSimpleProject::GenerateTitleM2vAc3File_Sub(int position, TitleFile* title) {
    const DVD_SINGLE_VIDEO_EDIT edit = title->GetSegments();
    const int totalSeconds = title->GetTotalSegmentSeconds();
    int done = 0;
    for (size_t s = 0; s < edit.segments.size(); ++s) {
        const PartNames names = NamesFor(m_tempFolder.c_str(), position, static_cast<int>(s));
        NoteWorkFiles({names.vob, names.m2v, names.ac3});
        // Before segment s runs, done adds the previous segment's seconds, so the progress record
        // starts at the share already converted. For segments of 20 s and 30 s (50 s total), the
        // second starts at 40.
        done += title->GetSegmentSeconds(static_cast<int>(s) - 1);
        CGenProgress record = ProgressRecord(totalSeconds > 0 ? done * 100 / totalSeconds : 0, 100);
        auto* convertor = new MediaConvertor(CGenProgress::progress, &record);
        KeepRunner(convertor);
        // The converter's percentage is measured against all segments together, because
        // MediaConvertor::Start keeps a duration set before it.
        convertor->SetDuration(totalSeconds);
        const TIME_PROPERTY& segment = edit.segments[s];
        if (!convertor->Start(m_cmdFolder.c_str(), title->path.c_str(), names.m2v.c_str(), names.ac3.c_str(),
                              m_videoFormat, &title->info, title->zoomMode, m_videoBitRate, m_aspect, m_qmin, m_qmax,
                              segment.start, segment.end)) {
            printf("run in : GenerateTitleM2vAc3File_Sub -- Start converting the %d segment of %s failed.\n",
                   static_cast<int>(s), title->path.c_str());
            return false;
        }
        convertor->WaitEnd(&m_abort);
        if (!convertor->IsSucceed()) {
            printf("run in : GenerateTitleM2vAc3File_Sub -- Converting the %d segment of %s failed.\n",
                   static_cast<int>(s), title->path.c_str());
            return false;
        }
        if (IsAborted()) {
            printf("run in : GenerateTitleM2vAc3File_Sub -- Abort by user.\n");
            return false;
        }
        if (getFileSize(names.m2v.c_str()) == -1) {
            printf("run in : GenerateTitleM2vAc3File_Sub -- [-1 == getFileSize( M2vFile )].\n");
            return false;
        }
        AddPart(position, static_cast<int>(s), names.vob, names.m2v, names.ac3, title);
    }
    return true;
}
