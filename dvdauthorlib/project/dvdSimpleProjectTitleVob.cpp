// Multiplexing the converted parts into VOB files and the titles part of the script.
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "AuthorScript.h"
#include "VobMplex.h"
#include "dvdSimpleProject.h"
#include "xmlnode.h"

namespace {
const unsigned MUX_RATE = 25000;
}

// Builds the titles part of the authoring script from m_parts, one pgc per chain. A part with
// segment -1 is a chain by itself. A run of parts whose segment numbers keep rising becomes one
// chain. Each part is multiplexed while its chain is built. On any failure everything built so far
// is freed and nullptr returned. On success, the titles skipped during conversion are also removed
// from m_titles.
xmlnode_t* dvdSimpleProject::GenerateTitlesXML() {
    xmlnode titles = xmlnode_new_tag("titles");
    xmlnode video = xmlnode_insert_tag(titles, "video");
    xmlnode_put_attrib(video, "format", m_videoFormat == NTSC ? "ntsc" : "pal");
    // dvdauthor refuses the widescreen setting on 4:3 video.
    if (m_aspect == 1) xmlnode_put_attrib(video, "widescreen", "nopanscan");

    std::vector<xmlnode> chains;
    // Until the loop below inserts them, the chains are not attached to the titles node, so each
    // failure path must free both.
    auto freeAll = [&] {
        for (xmlnode c : chains) xmlnode_free(c);
        xmlnode_free(titles);
    };
    int i = 0;
    while (i < static_cast<int>(m_parts.size())) {
        xmlnode chain;
        if (m_parts[i]->segment == -1) {
            chain = GenerateTitleVob(i);
            ++i;
        } else {
            // i is passed both as the first part and as the out parameter, which receives the
            // index just past the chain's last part.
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
    // Titles are numbered from 1, so chain j jumps on to title j+2. With three chains: 0 jumps to
    // title 2, 1 jumps to title 3, and 2 calls menu 1.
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
    xmlnode_put_attrib(video, "aspect", m_aspect == 1 ? "16:9" : "4:3");

    // m_skipped was filled in ascending title order, and each erase shifts later titles down by
    // one, hence the minus n. For example, skipped {1, 3} erases index 1 and then index 3-1=2.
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
dvdSimpleProject::StepResult dvdSimpleProject::MultiplexPart(TitleVideoAudioFile* part) {
    // The progress record runs from 0 to 100 for this one mplex run.
    CGenProgress record = ProgressRecord(0, 100);
    auto* mplex = new VobMplex(CGenProgress::progress, &record);
    KeepRunner(mplex);
    AddToDeleteFile(part->vobFilePath.c_str());
    if (!mplex->Start(m_cmdFolder.c_str(), part->vobFilePath.c_str(), part->m2vPath.c_str(), part->ac3Path.c_str(),
                      MUX_RATE))
        return STEP_NOT_STARTED;
    mplex->WaitEnd(&m_abort);
    // Failure is checked before abort, so a run that fails after an abort reports STEP_FAILED.
    if (!mplex->IsSucceed()) return STEP_FAILED;
    if (IsAborted()) return STEP_ABORTED;
    return STEP_OK;
}

void dvdSimpleProject::RemovePartStreams(const TitleVideoAudioFile* part) {
    unlink(part->m2vPath.c_str());
    // The shared silence file serves every part without audio, so only a part's own AC-3 file is
    // deleted.
    if (!part->sharedSilence) unlink(part->ac3Path.c_str());
}

xmlnode_t* dvdSimpleProject::GenerateTitleVob(int index) {
    TitleVideoAudioFile* part = m_parts[index];
    switch (MultiplexPart(part)) {
    case STEP_OK: break;
    case STEP_NOT_STARTED:
        printf("Run in : GenerateTitleVob -- Start vobmplex %s failed.\n", part->vobFilePath.c_str());
        return nullptr;
    case STEP_FAILED:
        printf("Run in : GenerateTitleVob -- Vobmplex %s failed.\n", part->vobFilePath.c_str());
        return nullptr;
    case STEP_ABORTED:
        printf("Run in : GenerateTitleVob --Abort by user.\n");
        return nullptr;
    }
    xmlnode pgc = xmlnode_new_tag("pgc");
    if (m_skipMenu) xmlnode_insert_tag_with_data(pgc, "pre", "g2 = 1;");
    AddTitleVobElement(pgc, part->vobFilePath.c_str(), part->chapters.c_str());
    // The streams are removed before the size check, so they are gone even when the VOB turns out
    // empty.
    RemovePartStreams(part);
    if (getFileSize(part->vobFilePath.c_str()) <= 0) {
        printf("Run in : GenerateTitleVob -- [getFileSize( pTitle->vobFilePath ) <=0].\n");
        xmlnode_free(pgc);
        return nullptr;
    }
    return pgc;
}

// The chain ends at the last part or where the segment number stops rising. With segments
// [0,1,2,0,1] and index 0, parts 0 to 2 form one pgc and next becomes 3.
xmlnode_t* dvdSimpleProject::GenerateTitleVob_Sub(int index, int& next) {
    xmlnode pgc = xmlnode_new_tag("pgc");
    if (m_skipMenu) xmlnode_insert_tag_with_data(pgc, "pre", "g2 = 1;");
    int i = index;
    do {
        TitleVideoAudioFile* part = m_parts[i];
        const StepResult result = MultiplexPart(part);
        if (result != STEP_OK) {
            if (result == STEP_NOT_STARTED) printf("run in : GenerateTitleVob_Sub -- Start vobmplex failed.\n");
            if (result == STEP_FAILED) printf("run in : GenerateTitleVob_Sub -- Vobmplex failed.\n");
            if (result == STEP_ABORTED) printf("run in : GenerateTitleVob_Sub -- Abort by user.\n");
            xmlnode_free(pgc);
            return nullptr;
        }
        AddTitleVobElement(pgc, part->vobFilePath.c_str(), part->chapters.c_str());
        RemovePartStreams(part);
        if (getFileSize(part->vobFilePath.c_str()) <= 0) {
            printf("run in : GenerateTitleVob_Sub -- File size of %s < 0.\n", part->vobFilePath.c_str());
            xmlnode_free(pgc);
            return nullptr;
        }
        ++i;
    } while (i < static_cast<int>(m_parts.size()) && m_parts[i - 1]->segment < m_parts[i]->segment);
    next = i;
    return pgc;
}
