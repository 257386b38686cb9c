// One menu page through the tools: the page's MPEG-2 video (moving where the video buttons
// show their titles), its sound, the multiplexed VOB, and the buttons added by spumux.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "DvdBuild.h"
#include "MenuPageLayout.h"
#include "ParallelProgress.h"
#include "ProjectTexts.h"
#include "VobMplex.h"
#include "VobSpumux.h"
#include "dvdMenuMpegCreate.h"
#include "xmlnode.h"

namespace {

// The mux rate given to the multiplexer for every menu VOB.
const unsigned MENU_MUX_RATE = 9000;

// Every work path of one page, all derived from the page's VOB name.
struct PageFiles {
    std::string vob, tmp, m2v, back, high, sel, spu, yuv;
};

// Page index 0 gives "<tempFolder>/menu_0_01.vob", and the other paths append to it, as
// "menu_0_01.vob.m2v" or "menu_0_01.vob_spu.xml"; the number in the name is one-based.
PageFiles PageFilesFor(const char* tempFolder, int page) {
    char vob[64];
    snprintf(vob, sizeof vob, "/menu_0_%02d.vob", page + 1);
    PageFiles f;
    f.vob = std::string(tempFolder) + vob;
    f.tmp = f.vob + ".tmp";
    f.m2v = f.vob + ".m2v";
    f.back = f.vob + "_back.png";
    f.high = f.vob + "_high.png";
    f.sel = f.vob + "_sel.png";
    f.spu = f.vob + "_spu.xml";
    // Pages are made side by side: each writes its frames into a file of its own.
    f.yuv = f.vob + ".yuv";
    return f;
}

}  // namespace

// Ignored while the page stop flag is set, so pages cut off by a stop or by cancelling the early
// menus record no failure.
void DvdBuild::NoteMenuPageFailure(int page, const std::string& why) {
    if (m_pageStop) return;
    NoteFailure(ProjectText(TEXT_FAILED_MENU_PAGE, {wxString::Format("%d", page + 1)}), why);
}

// A tool that never started fails at once; otherwise it is waited on and a failed exit is
// recorded, and a successful exit still returns false, with nothing recorded, when the stop flag
// was raised meanwhile.
bool DvdBuild::FinishMenuTool(int page, dvdAuthorHelpBaseClass* runner, bool started, const char* startFailed,
                              const char* failed) {
    if (!started) {
        printf("Run in : GenerateMenu -- %s\n", startFailed);
        NoteMenuPageFailure(page, ToolFailure(runner, false, m_job.tempFolder));
        return false;
    }
    runner->WaitEnd(&m_pageStop);
    if (!runner->IsSucceed()) {
        printf("Run in : GenerateMenu -- %s\n", failed);
        NoteMenuPageFailure(page, ToolFailure(runner, true, m_job.tempFolder));
        return false;
    }
    if (m_pageStop) {
        printf("Run in : GenerateMenu -- Abort by user.\n");
        return false;
    }
    return true;
}

// A page's progress: 0 to 80 the frames and their encoding, to 90 the multiplexer, to 100
// spumux.
CGenProgress DvdBuild::PageRecord(ParallelProgress* board, int page, int offset, int scale) {
    CGenProgress record = ProgressRecord(offset, scale);
    // A record made without a board, as for pages made while the titles convert, also drops the
    // build, so it holds neither.
    if (!board) record.build = nullptr;
    record.board = board;
    record.step = page;
    return record;
}

// Each step needs the files of the one before: pictures and button lists under the layout lock,
// the spumux description, the encoded video, the multiplexed VOB with m_menuAudio, then spumux's
// final VOB. On success the chain is returned and the subpicture tree freed; on failure both are
// freed and null returned.
xmlnode_t* DvdBuild::GenerateMenu(int page, int pages, const std::vector<TitleFile*>& titles,
                                  ParallelProgress* board) {
    const PageFiles files = PageFilesFor(m_job.tempFolder.c_str(), page);
    NoteWorkFiles({files.vob, files.tmp, files.m2v, files.back, files.high, files.sel, files.spu, files.yuv});
    xmlnode pgc = xmlnode_new_tag("pgc");
    if (m_job.skipMenu) xmlnode_insert_tag(pgc, "pre");
    xmlnode spu = nullptr;
    // spu receives a node inside the returned subpictures tree, not a separate tree.
    xmlnode subpictures = NewSubpictureDescription(&spu);
    auto fail = [&]() -> xmlnode_t* {
        xmlnode_free(subpictures);
        xmlnode_free(pgc);
        return nullptr;
    };

    auto* encoder = new dvdMenuMpegCreate;
    KeepRunner(encoder);
    {
        // The template is drawn by one page at a time; the page's pictures are done with
        // once its frames and subpictures are out.
        std::lock_guard<std::mutex> hold(m_layoutLock);
        const int perPage = m_menuTpl.GetVideoButtonCount();
        const int first = page * perPage;
        // With 6 video buttons and 14 titles, page 2 gets first 12 and count min(18, 14) - 12 = 2.
        const int count = std::min(first + perPage, static_cast<int>(titles.size())) - first;
        MenuPageLayout layout(m_menuTpl);
        CxImage& picture = layout.PagePicture();
        encoder->Open(static_cast<int>(picture.GetWidth()), static_cast<int>(picture.GetHeight()), m_job.menuSeconds,
                      MenuRate{m_frameRateNum, m_frameRateDen});
        // The returned count is the last video button's name; navigation buttons are numbered
        // after it.
        const int lastName = layout.AddVideoButtons(titles, first, count, encoder, pgc, spu);
        layout.AddNavigationButtons(page, pages, lastName, pgc, spu);
        layout.FinishPage();
        // Added after FinishPage, so the still picture carries the items and title too.
        encoder->AddImage(&picture, 0, 0, -1, -1);
        // Cleared so that a failure reports only an errno set by this save.
        errno = 0;
        if (!layout.SaveSubpictures(files.back, files.high, files.sel)) {
            printf("Run in : GenerateMenu -- Save subpicture pictures failed.\n");
            NoteMenuPageFailure(page, WriteFailure(errno, m_job.tempFolder, files.back));
            return fail();
        }
    }
    SetSubpictureFiles(spu, files.back, files.high, files.sel);
    errno = 0;
    if (xmlnode_write_file(subpictures, files.spu.c_str(), true) != 0) {
        NoteMenuPageFailure(page, WriteFailure(errno, m_job.tempFolder, files.spu));
        return fail();
    }

    AddToDeleteFile(files.yuv.c_str());
    CGenProgress encoderRecord = PageRecord(board, page, 0, 80);
    errno = 0;
    // Generate is handed the stop flag and the titles for the moving buttons; its failure is
    // reported as a write failure on the frames file.
    if (!encoder->Generate(m_job.cmdFolder.c_str(), files.yuv.c_str(), files.m2v.c_str(), CGenProgress::progress,
                           &encoderRecord, &m_pageStop, titles)) {
        printf("Run in : GenerateMenu -- Start generate menu m2v failed.\n");
        NoteMenuPageFailure(page, WriteFailure(errno, m_job.tempFolder, files.yuv));
        return fail();
    }
    const bool encoded = FinishMenuTool(page, encoder, true, "", "Generate menu m2v failed.");
    // The frames are large: they go as soon as the encoder is done with them.
    unlink(files.yuv.c_str());
    if (!encoded) return fail();

    CGenProgress mplexRecord = PageRecord(board, page, 800, 10);
    auto* mplex = new VobMplex(CGenProgress::progress, &mplexRecord);
    KeepRunner(mplex);
    const bool mplexStarted =
        mplex->Start(m_job.cmdFolder.c_str(), files.tmp.c_str(), files.m2v.c_str(), m_menuAudio.c_str(), MENU_MUX_RATE);
    if (!FinishMenuTool(page, mplex, mplexStarted, "Start mplex menu vob error.", "mplex menu vob error.")) return fail();
    if (board) board->Report(page, 90);

    CGenProgress spumuxRecord = PageRecord(board, page, 900, 10);
    auto* spumux = new VobSpumux(CGenProgress::progress, &spumuxRecord);
    KeepRunner(spumux);
    spumux->SetTelevisionStandard(m_job.videoFormat);
    const bool spumuxStarted =
        spumux->Start(m_job.cmdFolder.c_str(), files.spu.c_str(), files.tmp.c_str(), files.vob.c_str());
    if (!FinishMenuTool(page, spumux, spumuxStarted, "Start vobSpumux failed.", "VobSpumux failed.")) return fail();

    AddToDeleteFile(files.vob.c_str());
    // A successful exit that leaves an empty VOB still fails the page.
    if (dvdSimpleProject::getFileSize(files.vob.c_str()) <= 0) {
        printf("Run in : GenerateMenu -- [getFileSize(menuFile)<=0].\n");
        NoteMenuPageFailure(page, "spumux wrote no menu");
        return fail();
    }
    xmlnode_put_attrib(xmlnode_insert_tag(pgc, "vob"), "file", files.vob.c_str());
    // The page starts again from its first cell when it ends, so the menu keeps playing.
    xmlnode_insert_tag_with_data(pgc, "post", "jump cell 1;");

    // The finished VOB stays, since the chain names it; the frames file went earlier.
    for (const std::string* path : {&files.tmp, &files.m2v, &files.back, &files.high, &files.sel, &files.spu})
        unlink(path->c_str());
    if (board) board->Report(page, 100);
    xmlnode_free(subpictures);
    return pgc;
}
