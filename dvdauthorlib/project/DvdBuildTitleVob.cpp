// Multiplexing the converted parts into VOB files (titles side by side) and the titles
// part of the script.
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "AuthorScript.h"
#include "DvdBuild.h"
#include "ParallelJobs.h"
#include "ProjectTexts.h"
#include "VobMplex.h"
#include "xmlnode.h"

namespace {
// The mux rate handed to every VobMplex start.
const unsigned MUX_RATE = 25000;
}

// Each chain's post command jumps to the next title (titles count from 1, so chain j jumps to j +
// 2), and the last one calls the first VMGM menu. With three chains that gives jump title 2, jump
// title 3, call vmgm menu 1.
xmlnode_t* DvdBuild::GenerateTitlesXML() {
    xmlnode titles = xmlnode_new_tag("titles");
    xmlnode video = xmlnode_insert_tag(titles, "video");
    xmlnode_put_attrib(video, "format", m_job.videoFormat == NTSC ? "ntsc" : "pal");
    // dvdauthor refuses the widescreen setting on 4:3 video.
    if (m_job.aspect == 1) xmlnode_put_attrib(video, "widescreen", "nopanscan");

    if (!MultiplexParts()) {
        xmlnode_free(titles);
        return nullptr;
    }
    std::vector<xmlnode> chains;
    auto freeAll = [&] {
        for (xmlnode c : chains) xmlnode_free(c);
        xmlnode_free(titles);
    };
    int i = 0;
    while (i < static_cast<int>(m_parts.size())) {
        xmlnode chain;
        // A whole-title part (segment -1) makes a chain alone; a segmented title's parts are
        // gathered by GenerateTitleVob_Sub, which moves i past them.
        if (m_parts[i]->segment == -1) {
            chain = GenerateTitleVob(i);
            ++i;
        } else {
            chain = GenerateTitleVob_Sub(i, i);
        }
        if (!chain) {
            freeAll();
            return nullptr;
        }
        chains.push_back(chain);
    }
    if (chains.empty()) {
        xmlnode_free(titles);
        return nullptr;
    }
    for (size_t j = 0; j < chains.size(); ++j) {
        char command[64];
        if (j + 1 < chains.size())
            snprintf(command, sizeof command, "jump title %d;", static_cast<int>(j) + 2);
        else
            snprintf(command, sizeof command, "call vmgm menu 1;");
        xmlnode_insert_tag_with_data(chains[j], "post", command);
        xmlnode_insert_tag_node(titles, chains[j]);
        xmlnode_free(chains[j]);
    }
    xmlnode_put_attrib(video, "aspect", m_job.aspect == 1 ? "16:9" : "4:3");

    // The skipped titles go only after multiplexing, because MultiplexPart names a title through
    // m_titles[titlePosition]. Subtracting n allows for the earlier erasures when the positions
    // are in ascending order: {1, 3} erases 1, then 3 - 1 = 2, the old 3.
    for (size_t n = 0; n < m_skipped.size(); ++n) {
        const int position = m_skipped[n] - static_cast<int>(n);
        if (position < 0 || position >= static_cast<int>(m_titles.size())) continue;
        m_titles[position]->Release();
        m_titles.erase(m_titles.begin() + position);
    }
    m_skipped.clear();
    taskProgress(100);
    return titles;
}

// Multiplexes one part into its VOB. The caller writes the failure line.
DvdBuild::StepResult DvdBuild::MultiplexPart(TitleVideoAudioFile* part) {
    // Titles are multiplexed side by side within the conversion task's end: no gauge.
    CGenProgress record = ProgressRecord(0, 100);
    // With no build the progress callback reports nowhere.
    record.build = nullptr;
    auto* mplex = new VobMplex(CGenProgress::progress, &record);
    KeepRunner(mplex);
    // The VOB goes on the delete list before the tool runs, so a partial VOB is on it too.
    AddToDeleteFile(part->vobFilePath.c_str());
    const TitleFile* title = part->titlePosition >= 0 && part->titlePosition < static_cast<int>(m_titles.size())
                                 ? m_titles[part->titlePosition]
                                 : nullptr;
    const bool started = mplex->Start(m_job.cmdFolder.c_str(), part->vobFilePath.c_str(), part->m2vPath.c_str(),
                                      part->ac3Path.c_str(), MUX_RATE);
    // Abort also sets m_titleStop, so both a user stop and another title's failure end this wait.
    if (started) mplex->WaitEnd(&m_titleStop);
    // The abort is checked first, so a tool killed by a stop counts as aborted, not failed.
    if (IsAborted()) return STEP_ABORTED;
    if (started && mplex->IsSucceed()) return STEP_OK;
    // A title ended because another one failed did not fail itself.
    if (!m_titleStop) NoteFailure(ProjectText(TEXT_FAILED_MULTIPLEX, {TitleName(title)}), ToolFailure(mplex, started, m_job.tempFolder));
    return started ? STEP_FAILED : STEP_NOT_STARTED;
}

void DvdBuild::RemovePartStreams(const TitleVideoAudioFile* part) {
    unlink(part->m2vPath.c_str());
    // A shared silence track is used by other parts, so it stays.
    if (!part->sharedSilence) unlink(part->ac3Path.c_str());
}

// One title's parts in order: each multiplexed into its VOB, its streams removed.
bool DvdBuild::MultiplexTitleParts(size_t first, size_t end) {
    for (size_t i = first; i < end; ++i) {
        TitleVideoAudioFile* part = m_parts[i];
        const char* step = part->segment == -1 ? "Run in : GenerateTitleVob --" : "run in : GenerateTitleVob_Sub --";
        switch (MultiplexPart(part)) {
        case STEP_OK: break;
        case STEP_NOT_STARTED:
            printf("%s Start vobmplex %s failed.\n", step, part->vobFilePath.c_str());
            return false;
        case STEP_FAILED:
            printf("%s Vobmplex %s failed.\n", step, part->vobFilePath.c_str());
            return false;
        case STEP_ABORTED:
            printf("%s Abort by user.\n", step);
            return false;
        }
        // The streams go before the size check, so an empty VOB leaves no streams behind either.
        RemovePartStreams(part);
        if (dvdSimpleProject::getFileSize(part->vobFilePath.c_str()) <= 0) {
            printf("%s File size of %s <= 0.\n", step, part->vobFilePath.c_str());
            return false;
        }
    }
    return true;
}

// Parts are grouped into runs of the same title, one job per run, with at most `slots` jobs at
// once. Positions 0,0,1,2,2 give starts 0,2,3 and ends 2,3,5.
bool DvdBuild::MultiplexParts() {
    ParallelJobs jobs;
    const int slots = ParallelJobs::SlotsForMachine();
    // vector<char>, not vector<bool>, so each job writes its own byte from its own thread.
    std::vector<char> ok;
    std::vector<size_t> starts;
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (i == 0 || m_parts[i]->titlePosition != m_parts[i - 1]->titlePosition) starts.push_back(i);
    ok.assign(starts.size(), 0);
    bool failed = false;
    for (size_t t = 0; t < starts.size() && !failed; ++t) {
        // When every slot is busy, one job is waited for, and a failed one stops any more from
        // starting.
        if (jobs.Running() >= slots) failed = !ok[static_cast<size_t>(jobs.WaitOne())];
        if (failed) break;
        const size_t end = t + 1 < starts.size() ? starts[t + 1] : m_parts.size();
        jobs.Start(static_cast<int>(t), [this, t, &ok, &starts, end] { ok[t] = MultiplexTitleParts(starts[t], end); });
    }
    // Drains every job still running before `ok` and `starts` go out of scope; a failure first
    // seen here sets m_titleStop.
    for (int t; (t = jobs.WaitOne()) != -1;) {
        if (!ok[static_cast<size_t>(t)] && !failed) {
            failed = true;
            m_titleStop = 1;  // the other multiplexers end at once
        }
    }
    return !failed;
}

xmlnode_t* DvdBuild::GenerateTitleVob(int index) {
    TitleVideoAudioFile* part = m_parts[index];
    xmlnode pgc = xmlnode_new_tag("pgc");
    if (m_job.skipMenu) xmlnode_insert_tag_with_data(pgc, "pre", "g2 = 1;");
    AddTitleVobElement(pgc, part->vobFilePath.c_str(), part->chapters.c_str());
    return pgc;
}

xmlnode_t* DvdBuild::GenerateTitleVob_Sub(int index, int& next) {
    xmlnode pgc = xmlnode_new_tag("pgc");
    if (m_job.skipMenu) xmlnode_insert_tag_with_data(pgc, "pre", "g2 = 1;");
    int i = index;
    do {
        TitleVideoAudioFile* part = m_parts[i];
        AddTitleVobElement(pgc, part->vobFilePath.c_str(), part->chapters.c_str());
        ++i;
    } while (i < static_cast<int>(m_parts.size()) && m_parts[i - 1]->segment < m_parts[i]->segment);
    next = i;
    return pgc;
}
