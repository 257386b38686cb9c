// One menu page: its picture and button subpictures, its MPEG-2 video (moving where the
// video buttons show their titles), its sound, the multiplexed VOB with the buttons
// added by spumux, and its chain in the script.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "CxImage.h"
#include "VobMplex.h"
#include "VobSpumux.h"
#include "dvdMenuMpegCreate.h"
#include "dvdSimpleProject.h"
#include "xmlnode.h"

namespace {

// Mux rate passed to mplex through its -r option when the page's VOB is multiplexed.
const unsigned MENU_MUX_RATE = 9000;
// Fills the frame around each video area in the highlight and select subpictures.
const uint32_t WHITE = 0xFFFFFF;

struct PageFiles {
    std::string vob, tmp, m2v, back, high, sel, spu, yuv;
};

// Every name except the YUV file derives from the page's VOB name: page 0 gives "menu_0_01.vob",
// then "menu_0_01.vob.tmp", "menu_0_01.vob.m2v", "menu_0_01.vob_spu.xml" and so on. The YUV file
// has one fixed name in the temp folder, shared by every page.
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

std::string Number(int n) { return std::to_string(n); }

// The three subpictures of a page: all 8,8,8 until buttons are drawn into them.
struct Subpictures {
    // All three start as solid key colour, so any pixel no button touches still carries it when
    // the images are saved.
    Subpictures(long width, long height)
        : base(width, height, 32, 0), highlight(width, height, 32, 0), select(width, height, 32, 0) {
        base.FillSolid(kSubpictureKeyColour);
        highlight.FillSolid(kSubpictureKeyColour);
        select.FillSolid(kSubpictureKeyColour);
    }
    CxImage base, highlight, select;
};

// The button in the page picture and in both subpictures.
void DrawButton(CMenuTplItemImgBt* button, CxImage* page, Subpictures* pictures) {
    // The base subpicture is never drawn into and stays solid key colour.
    button->Draw(page, DRAW_TYPE_PICTURE);
    button->Draw(&pictures->highlight, DRAW_TYPE_HIGHLIGHT);
    button->Draw(&pictures->select, DRAW_TYPE_SELECT);
}

// A button with a null or empty command still gets its element, only without content.
void AddChainButton(xmlnode pgc, int name, const char* command) {
    xmlnode button = xmlnode_insert_tag(pgc, "button");
    xmlnode_put_attrib(button, "name", Number(name).c_str());
    if (command && *command) xmlnode_insert_cdata(button, command, -1);
}

// Corners come from the button's own position and size: left 100 with width 80 gives x0 100 and x1
// 180.
void AddSubpictureButton(xmlnode spu, int name, CMenuTplItemImgBt* button) {
    xmlnode b = xmlnode_insert_tag(spu, "button");
    xmlnode_put_attrib(b, "name", Number(name).c_str());
    xmlnode_put_attrib(b, "x0", Number(button->left).c_str());
    xmlnode_put_attrib(b, "y0", Number(button->top).c_str());
    xmlnode_put_attrib(b, "x1", Number(button->left + button->GetWidth()).c_str());
    xmlnode_put_attrib(b, "y1", Number(button->top + button->GetHeight()).c_str());
}

// Every pixel still in the key colour takes the given colour, then the whole picture gets one
// alpha.
void ColourSubpicture(CxImage* picture, uint32_t colour, int alpha) {
    picture->ReplaceClr(kSubpictureKeyColour, colour, false);
    picture->AlphaCreate();
    picture->AlphaSet(static_cast<uint8_t>(alpha));
}

}  // namespace

// The page is zero-based and the menus one-based. With 3 pages, "nextmenu" on page 0 gives "jump
// menu 2;", while on page 2 it returns false because menu 4 does not exist. Returning false makes
// the caller drop the button. An empty action succeeds with an empty command, and an unknown
// action is passed on verbatim.
bool dvdSimpleProject::NavigationCommand(const char* action, int page, int pages, mstring& command) {
    char text[64];
    command = "";
    if (!action || !*action) return true;
    if (std::strcmp(action, "PLAY") == 0) {
        // Always the first title; the empty %s leaves two spaces in "jump  title 1;".
        snprintf(text, sizeof text, "jump %s title %d;", "", 1);
    } else if (std::strcmp(action, "nextmenu") == 0) {
        // dvdauthor refuses a jump to a menu that does not exist.
        if (page + 2 > pages) return false;
        snprintf(text, sizeof text, "jump menu %d;", page + 2);
    } else if (std::strcmp(action, "premenu") == 0) {
        // Page 0 has no previous menu. Page 2 yields "jump menu 2;", the menu just before it.
        if (page < 1) return false;
        snprintf(text, sizeof text, "jump menu %d;", page);
    } else if (std::strcmp(action, "firstmenu") == 0) {
        snprintf(text, sizeof text, "jump menu %d;", 1);
    } else if (std::strcmp(action, "lastmenu") == 0) {
        snprintf(text, sizeof text, "jump menu %d;", pages);
    } else {
        command = action;
        return true;
    }
    command = text;
    return true;
}

// Checks run in this order: start failure, wait, tool success, user abort. An abort reported after
// a successful run still fails the step.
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

// On success the caller receives the pgc node. Every failure frees both trees and returns null.
// The subpictures tree only feeds the spumux file and is freed here either way.
xmlnode_t* dvdSimpleProject::GenerateMenu(int page) {
    const PageFiles files = PageFilesFor(m_tempFolder.c_str(), page);
    const int pages = GetFrames();
    xmlnode pgc = xmlnode_new_tag("pgc");
    if (m_skipMenu) xmlnode_insert_tag(pgc, "pre");
    xmlnode subpictures = xmlnode_new_tag("subpictures");
    xmlnode spu = xmlnode_insert_tag(xmlnode_insert_tag(subpictures, "stream"), "spu");
    auto fail = [&]() -> xmlnode_t* {
        xmlnode_free(subpictures);
        xmlnode_free(pgc);
        return nullptr;
    };

    // The page shows one template slot of titles: 6 slots, page 1 and 10 titles give first 6, end
    // min(12, 10) = 10 and count 4.
    const int perPage = m_menuTpl.GetVideoButtonCount();
    const int first = page * perPage;
    const int end = std::min(first + perPage, static_cast<int>(m_titles.size()));
    const int count = end - first;

    // Without a background in the template the page starts black.
    CxImage picture = m_menuTpl.GetBackgroundImage() ? CxImage(*m_menuTpl.GetBackgroundImage())
                                                     : CxImage(m_menuTpl.GetWidth(), m_menuTpl.GetHeight(), 32, 0);
    // The encoder is opened at the picture's size with the menu length and frame rate before any
    // video or image is added to it.
    auto* encoder = new dvdMenuMpegCreate;
    KeepRunner(encoder);
    encoder->Open(static_cast<int>(picture.GetWidth()), static_cast<int>(picture.GetHeight()), m_menuSeconds,
                  MenuRate{m_frameRateNum, m_frameRateDen});
    Subpictures pictures(picture.GetWidth(), picture.GetHeight());

    for (int i = 0; i < count; ++i) {
        CMenuTplItemImgBt* button = m_menuTpl.GetVideoButton(i);
        DrawButton(button, &picture, &pictures);
        if (button->showvideo != 0) {
            TitleFile* title = m_titles[first + i];
            if (!title->enabled) continue;
            // The template's v_ offsets are relative to the button: left 100 with v_left 10 puts
            // the video at x 110.
            const KitRect video = {button->left + button->v_left, button->top + button->v_top,
                                   button->left + button->v_right, button->top + button->v_bottom};
            encoder->AddVideo(title->path.c_str(), video.left, video.top, video.right, video.bottom,
                              title->menuVideoStart, title->menuVideoLength);
            // Three pixels larger on each side: video 110..270 gives frame 107..273.
            const KitRect frame = {video.left - 3, video.top - 3, video.right + 3, video.bottom + 3};
            pictures.highlight.FillSolid(WHITE, frame);
            pictures.select.FillSolid(WHITE, frame);
        }
        char command[64];
        // Titles are one-based across pages: page 1 with 6 slots and i 0 jumps to title 7.
        snprintf(command, sizeof command, "jump %s title %d;", "", first + i + 1);
        AddChainButton(pgc, i + 1, command);
        AddSubpictureButton(spu, i + 1, button);
    }

    // Navigation button names continue after the video buttons, so with count 4 the first is 5. A
    // hidden or refused button is not drawn and takes no name.
    int name = count;
    for (int n = 0; n < m_menuTpl.GetNavButtonCount(); ++n) {
        CMenuTplItemImgBt* button = m_menuTpl.GetNavButton(n);
        const char* autohide = button->autohide.c_str();
        // "first" hides the button on the first page and "last" on the last one.
        if (page == 0 && std::strcmp(autohide, "first") == 0) continue;
        if (page == pages - 1 && std::strcmp(autohide, "last") == 0) continue;
        mstring command;
        if (!NavigationCommand(button->action.c_str(), page, pages, command)) continue;
        DrawButton(button, &picture, &pictures);
        ++name;
        AddChainButton(pgc, name, command.c_str());
        AddSubpictureButton(spu, name, button);
    }

    // Items and the title are drawn after the buttons, so they land on top of them.
    m_menuTpl.drawItems(&picture);
    m_menuTpl.drawTitle(&picture);
    encoder->AddImage(&picture, 0, 0, -1, -1);

    AddToDeleteFile(files.yuv.c_str());
    CGenProgress encoderRecord = ProgressRecord(0, 80);
    // A false return means the start failed. Otherwise FinishMenuTool is told the encoder started
    // and waits for it.
    if (!encoder->Generate(m_cmdFolder.c_str(), files.yuv.c_str(), files.m2v.c_str(), CGenProgress::progress,
                           &encoderRecord, &m_abort, m_titles)) {
        printf("Run in : GenerateMenu -- Start generate menu m2v failed.\n");
        return fail();
    }
    if (!FinishMenuTool(encoder, true, "", "Generate menu m2v failed.")) return fail();

    wxString music;
    // The silence file is used unless music is on, has a path and create_menu_music succeeds.
    std::string audio = m_silenceFile.c_str();
    if (m_menuMusicOn && !m_menuMusicPath.empty() && create_menu_music(m_menuMusicPath.c_str(), music))
        audio = music.utf8_string();

    // The multiplexer and spumux continue the page's progress from 80 to 90 and 90 to 100.
    CGenProgress mplexRecord = ProgressRecord(800, 10);
    auto* mplex = new VobMplex(CGenProgress::progress, &mplexRecord);
    KeepRunner(mplex);
    // mplex joins the m2v and the sound into the .tmp VOB, which spumux then reads.
    const bool mplexStarted =
        mplex->Start(m_cmdFolder.c_str(), files.tmp.c_str(), files.m2v.c_str(), audio.c_str(), MENU_MUX_RATE);
    if (!FinishMenuTool(mplex, mplexStarted, "Start mplex menu vob error.", "mplex menu vob error.")) return fail();
    subProgress(90);

    // The colours are applied only now, so the base subpicture is saved in the plain key colour.
    ColourSubpicture(&pictures.highlight, m_menuTpl.GetHighlightColour(), m_menuTpl.GetHighlightAlpha());
    ColourSubpicture(&pictures.select, m_menuTpl.GetSelectColour(), m_menuTpl.GetSelectAlpha());
    pictures.base.Save(files.back.c_str(), KIT_FORMAT_PNG);
    pictures.highlight.Save(files.high.c_str(), KIT_FORMAT_PNG);
    pictures.select.Save(files.sel.c_str(), KIT_FORMAT_PNG);

    char transparent[8];
    // "080808", the same 8,8,8 the subpictures were filled with, so spumux treats untouched pixels
    // as transparent.
    snprintf(transparent, sizeof transparent, "%02X%02X%02X", 8, 8, 8);
    xmlnode_put_attrib(spu, "start", "00:00:00.00");
    xmlnode_put_attrib(spu, "image", files.back.c_str());
    xmlnode_put_attrib(spu, "highlight", files.high.c_str());
    xmlnode_put_attrib(spu, "select", files.sel.c_str());
    xmlnode_put_attrib(spu, "transparent", transparent);
    xmlnode_put_attrib(spu, "force", "yes");
    // A write failure returns null without a message.
    if (xmlnode_write_file(subpictures, files.spu.c_str(), true) != 0) return fail();

    CGenProgress spumuxRecord = ProgressRecord(900, 10);
    auto* spumux = new VobSpumux(CGenProgress::progress, &spumuxRecord);
    KeepRunner(spumux);
    spumux->SetTelevisionStandard(m_videoFormat);
    // spumux reads the XML and the .tmp VOB and writes the final VOB.
    const bool spumuxStarted =
        spumux->Start(m_cmdFolder.c_str(), files.spu.c_str(), files.tmp.c_str(), files.vob.c_str());
    if (!FinishMenuTool(spumux, spumuxStarted, "Start vobSpumux failed.", "VobSpumux failed.")) return fail();

    // The VOB is registered for deletion before its size is checked, so a failed page leaves no
    // stray file behind.
    AddToDeleteFile(files.vob.c_str());
    if (getFileSize(files.vob.c_str()) <= 0) {
        printf("Run in : GenerateMenu -- [getFileSize(menuFile)<=0].\n");
        return fail();
    }
    xmlnode vob = xmlnode_insert_tag(pgc, "vob");
    xmlnode_put_attrib(vob, "file", files.vob.c_str());
    // After the single cell ends, the chain jumps back to it, so the menu repeats.
    xmlnode_insert_tag_with_data(pgc, "post", "jump cell 1;");

    // Intermediates are removed only on success; the YUV file is left to the deletion list.
    for (const std::string* path : {&files.tmp, &files.m2v, &files.back, &files.high, &files.sel, &files.spu})
        unlink(path->c_str());
    subProgress(100);
    xmlnode_free(subpictures);
    return pgc;
}
