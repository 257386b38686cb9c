// One menu page through the tools: the page's MPEG-2 video (moving where the video buttons
// show their titles), its sound, the multiplexed VOB, and the buttons added by spumux.
#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "MenuPageLayout.h"
#include "VobMplex.h"
#include "VobSpumux.h"
#include "dvdMenuMpegCreate.h"
#include "dvdSimpleProject.h"
#include "xmlnode.h"

namespace {

const unsigned MENU_MUX_RATE = 9000;

struct PageFiles {
    std::string vob, tmp, m2v, back, high, sel, spu, yuv;
};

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
    f.yuv = std::string(tempFolder) + "/temp_yuv_file_name.yuv";
    return f;
}

}  // namespace

bool dvdSimpleProject::FinishMenuTool(dvdAuthorHelpBaseClass* runner, bool started, const char* startFailed,
                                      const char* failed) {
    if (!started) {
        printf("Run in : GenerateMenu -- %s\n", startFailed);
        return false;
    }
    runner->WaitEnd(&m_abort);
    if (!runner->IsSucceed()) {
        printf("Run in : GenerateMenu -- %s\n", failed);
        return false;
    }
    if (IsAborted()) {
        printf("Run in : GenerateMenu -- Abort by user.\n");
        return false;
    }
    return true;
}

xmlnode_t* dvdSimpleProject::GenerateMenu(int page) {
    const PageFiles files = PageFilesFor(m_tempFolder.c_str(), page);
    NoteWorkFiles({files.vob, files.tmp, files.m2v, files.back, files.high, files.sel, files.spu, files.yuv});
    xmlnode pgc = xmlnode_new_tag("pgc");
    if (m_skipMenu) xmlnode_insert_tag(pgc, "pre");
    xmlnode spu = nullptr;
    xmlnode subpictures = NewSubpictureDescription(&spu);
    auto fail = [&]() -> xmlnode_t* {
        xmlnode_free(subpictures);
        xmlnode_free(pgc);
        return nullptr;
    };

    const int perPage = m_menuTpl.GetVideoButtonCount();
    const int first = page * perPage;
    const int count = std::min(first + perPage, static_cast<int>(m_titles.size())) - first;

    MenuPageLayout layout(m_menuTpl);
    CxImage& picture = layout.PagePicture();
    auto* encoder = new dvdMenuMpegCreate;
    KeepRunner(encoder);
    encoder->Open(static_cast<int>(picture.GetWidth()), static_cast<int>(picture.GetHeight()), m_menuSeconds,
                  MenuRate{m_frameRateNum, m_frameRateDen});
    const int lastName = layout.AddVideoButtons(m_titles, first, count, encoder, pgc, spu);
    layout.AddNavigationButtons(page, GetFrames(), lastName, pgc, spu);
    layout.FinishPage();
    encoder->AddImage(&picture, 0, 0, -1, -1);

    AddToDeleteFile(files.yuv.c_str());
    CGenProgress encoderRecord = ProgressRecord(0, 80);
    if (!encoder->Generate(m_cmdFolder.c_str(), files.yuv.c_str(), files.m2v.c_str(), CGenProgress::progress,
                           &encoderRecord, &m_abort, m_titles)) {
        printf("Run in : GenerateMenu -- Start generate menu m2v failed.\n");
        return fail();
    }
    if (!FinishMenuTool(encoder, true, "", "Generate menu m2v failed.")) return fail();

    wxString music;
    std::string audio = m_silenceFile.c_str();
    if (m_menuMusicOn && !m_menuMusicPath.empty() && create_menu_music(m_menuMusicPath.c_str(), music))
        audio = music.utf8_string();

    // The multiplexer continues the page's progress from 80 to 90.
    CGenProgress mplexRecord = ProgressRecord(800, 10);
    auto* mplex = new VobMplex(CGenProgress::progress, &mplexRecord);
    KeepRunner(mplex);
    const bool mplexStarted =
        mplex->Start(m_cmdFolder.c_str(), files.tmp.c_str(), files.m2v.c_str(), audio.c_str(), MENU_MUX_RATE);
    if (!FinishMenuTool(mplex, mplexStarted, "Start mplex menu vob error.", "mplex menu vob error.")) return fail();
    subProgress(90);

    if (!layout.SaveSubpictures(files.back, files.high, files.sel)) {
        printf("Run in : GenerateMenu -- Save subpicture pictures failed.\n");
        return fail();
    }
    SetSubpictureFiles(spu, files.back, files.high, files.sel);
    if (xmlnode_write_file(subpictures, files.spu.c_str(), true) != 0) return fail();

    CGenProgress spumuxRecord = ProgressRecord(900, 10);
    auto* spumux = new VobSpumux(CGenProgress::progress, &spumuxRecord);
    KeepRunner(spumux);
    spumux->SetTelevisionStandard(m_videoFormat);
    const bool spumuxStarted =
        spumux->Start(m_cmdFolder.c_str(), files.spu.c_str(), files.tmp.c_str(), files.vob.c_str());
    if (!FinishMenuTool(spumux, spumuxStarted, "Start vobSpumux failed.", "VobSpumux failed.")) return fail();

    AddToDeleteFile(files.vob.c_str());
    if (getFileSize(files.vob.c_str()) <= 0) {
        printf("Run in : GenerateMenu -- [getFileSize(menuFile)<=0].\n");
        return fail();
    }
    xmlnode_put_attrib(xmlnode_insert_tag(pgc, "vob"), "file", files.vob.c_str());
    xmlnode_insert_tag_with_data(pgc, "post", "jump cell 1;");

    for (const std::string* path : {&files.tmp, &files.m2v, &files.back, &files.high, &files.sel, &files.spu})
        unlink(path->c_str());
    subProgress(100);
    xmlnode_free(subpictures);
    return pgc;
}
