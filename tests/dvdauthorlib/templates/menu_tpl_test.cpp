/*
 * Checks how CMenuTpl reads a menu template, stored as a folder or a zip, into page size, title
 * style, decorations, video and navigation buttons and a composed page picture, and how it copes
 * with damaged or hostile templates. Each test writes the template files first, then calls
 * LoadMenu for PAL or NTSC; with the redraw flag, GetPageImage holds the composed page. Pixel
 * checks use points derived from the XML geometry. File-system snapshots confirm that loading and
 * preview extraction write nothing.
 */
#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstring>
#include <memory>
#include <string>

#include "CxImage.h"
#include "MenuTpl.h"
#include "menu_tpl_fixture.h"

namespace {

// Colours are packed with the first (red) component in the low byte, the same order the loader
// uses for "r,g,b" attributes.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kBlack = 0;

// A two-standard template: a 720 x 576 background, green left of column 100 and red
// from there; one decoration, two video buttons and two navigation buttons (PAL), and
// an NTSC section with one video button and its own title style.
const char* kMenuXml = R"(<?xml version="1.0"?>
<MENU name="Test Template" preview="preview.png">
  <TITLE volume="TESTVOL"/>
  <PAL bgclr="1,2,3">
    <BACKGROUND file="bg.png"/>
    <TITLE_A align="left" x="50" y="10" fontsize="30" clr="10,20,30" effect="shadow" weight="5" shadow_clr="40,50,60"/>
    <ITEMS>
      <ITEM type="btn::img" name="deco" file="yellow.png" left="600" top="500"/>
      <ITEM type="unknown" name="skipped" file="yellow.png"/>
    </ITEMS>
    <VIDEOBTS>
      <BUTTON name="v1" file="blue.png" left="200" top="100" showvideo="1" v_left="4" v_top="4" v_right="76" v_bottom="56"/>
      <BUTTON name="missing" file="missing.png" left="300" top="100"/>
      <BUTTON name="v2" file="blue.png" left="400" top="100" showvideo="1"/>
    </VIDEOBTS>
    <NAVBTS>
      <BUTTON name="prev" file="yellow.png" left="20" top="520" autohide="first" action="premenu"/>
      <BUTTON name="next" file="yellow.png" left="680" top="520" autohide="last" action="nextmenu"/>
    </NAVBTS>
  </PAL>
  <NTSC>
    <BACKGROUND file="bg.png" left="100"/>
    <TITLE_A x="360" y="8" fontsize="28"/>
    <VIDEOBTS><BUTTON name="n1" file="blue.png" left="10" top="10"/></VIDEOBTS>
  </NTSC>
</MENU>)";

// bg.png is red with columns 0 to 99 green, blue.png is 80 x 60 and yellow.png 20 x 20, which
// fixes each button's extent used by the pixel checks; missing.png has no entry, so the button
// naming it cannot load its picture.
TemplateFiles TestFiles() {
    return {{"Menu.xml", kMenuXml},
            {"bg.png", PngBytes(720, 576, kRed, {0, 0, 100, 576}, kGreen)},
            {"blue.png", PngBytes(80, 60, kBlue)},
            {"yellow.png", PngBytes(20, 20, kYellow)},
            {"preview.png", PngBytes(32, 24, kGreen)}};
}

// The parameter selects the store: true writes the template as a zip, false as a folder, so every
// test runs against both.
class MenuTplTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_path = m_dir.file("test.menu");
        if (GetParam()) {
            WriteTemplateZip(m_path, TestFiles());
        } else {
            WriteTemplateFolder(m_path, TestFiles());
        }
    }
    // Passes true as the fourth LoadMenu argument, which, as CustomStyleOverridesFontAndBackground
    // shows, lets m_style's custom background take effect; redraw asks for the composed page
    // picture.
    bool Load(CMenuTpl& tpl, VideoFormat format, bool redraw = false) {
        return tpl.LoadMenu(m_path.c_str(), "", format, true, &m_style, redraw);
    }

    TempDir m_dir;
    std::string m_path;
    // Left at its defaults unless a test sets the custom flags before loading.
    SELFDEF_MENU_STYLE m_style;
};

TEST_P(MenuTplTest, LoadsPalModel) {
    CMenuTpl tpl;
    ASSERT_TRUE(Load(tpl, PAL));
    EXPECT_STREQ(tpl.GetName(), "Test Template");
    EXPECT_EQ(tpl.GetWidth(), 720);
    EXPECT_EQ(tpl.GetHeight(), 576);
    EXPECT_EQ(tpl.GetItemCount(), 1);
    EXPECT_NE(tpl.GetItem("deco"), nullptr);
    EXPECT_EQ(tpl.GetItem("skipped"), nullptr);
    // "missing" sits between v1 and v2, so dropping it shifts v2 to index 1 rather than leaving a
    // gap.
    ASSERT_EQ(tpl.GetVideoButtonCount(), 2) << "the button with a missing picture is dropped";
    EXPECT_STREQ(tpl.GetVideoButton(0)->GetName(), "v1");
    EXPECT_STREQ(tpl.GetVideoButton(1)->GetName(), "v2");
    EXPECT_EQ(tpl.GetVideoButton(0)->v_right, 76);
    // Indices outside 0 to count-1, negative ones included, are expected to give null.
    EXPECT_EQ(tpl.GetVideoButton(-1), nullptr);
    EXPECT_EQ(tpl.GetVideoButton(2), nullptr);
    ASSERT_EQ(tpl.GetNavButtonCount(), 2);
    EXPECT_STREQ(tpl.GetNavButton(0)->autohide.c_str(), "first");
    EXPECT_STREQ(tpl.GetNavButton(1)->action.c_str(), "nextmenu");
    EXPECT_EQ(tpl.GetNavButton(2), nullptr);
    // bgclr="1,2,3" packs as 3<<16 | 2<<8 | 1 = 0x030201.
    EXPECT_EQ(tpl.GetFrameColour(), 0x030201u);
    // align="left" is expected to read as 1; the NTSC section, which has no align, gives 0.
    EXPECT_EQ(tpl.m_align, 1);
    EXPECT_EQ(tpl.m_fontSize, 30);
    // clr="10,20,30" gives 0x1E140A and shadow_clr="40,50,60" gives 0x3C3228, first component
    // lowest.
    EXPECT_EQ(tpl.m_titleColour, 0x1E140Au);
    EXPECT_EQ(tpl.m_weight, 5);
    EXPECT_EQ(tpl.m_shadowColour, 0x3C3228u);
    // The template sets no highlight or select colour, so these are the loader's defaults:
    // 0xFF0000 (blue in this packing), 0x0000FF (red), and alpha 125 for each.
    EXPECT_EQ(tpl.GetHighlightColour(), 0xFF0000u);
    EXPECT_EQ(tpl.GetSelectColour(), 0x0000FFu);
    EXPECT_EQ(tpl.GetHighlightAlpha(), 125);
    EXPECT_EQ(tpl.GetSelectAlpha(), 125);
}

// The page without a title effect needs no toolkit: background, decorations, buttons.
TEST_P(MenuTplTest, RedrawnPageAtChosenPoints) {
    CMenuTpl tpl;
    ASSERT_TRUE(Load(tpl, PAL, true));
    const CxImage& page = *tpl.GetPageImage();
    ASSERT_EQ(page.GetWidth(), 720);
    ASSERT_EQ(page.GetHeight(), 576);
    struct Point {
        long x, y;
        uint32_t colour;
        const char* what;
    };
    // Extents come from the XML: v1 at 200,100 with an 80 x 60 picture covers columns 200 to 279
    // and rows 100 to 159, so 280,159 is the first pixel beside it; "next" at 680,520 with a 20 x
    // 20 picture ends at 699,539.
    const Point points[] = {
        {0, 0, kGreen, "background left part"},   {99, 300, kGreen, "background left part"},
        {100, 300, kRed, "background right part"}, {719, 575, kRed, "background corner"},
        {200, 100, kBlue, "video button 1"},       {279, 159, kBlue, "video button 1 corner"},
        {280, 159, kRed, "right of button 1"},     {400, 100, kBlue, "video button 2"},
        {300, 100, kRed, "no button where the picture was missing"},
        {600, 500, kYellow, "decoration"},         {20, 520, kYellow, "previous"},
        {699, 539, kYellow, "next"},
    };
    // Each point is checked on its own, so a failure names the area that went wrong.
    for (const Point& p : points) EXPECT_EQ(PixelAt(page, p.x, p.y), p.colour) << p.what;
}

// The pipeline's highlight and select pictures: shapes over 8,8,8, then recoloured.
TEST_P(MenuTplTest, HighlightAndSelectPictures) {
    CMenuTpl tpl;
    ASSERT_TRUE(Load(tpl, PAL));
    struct Picture {
        DRAW_TYPE type;
        uint32_t colour;
    };
    for (const Picture& pic : {Picture{DRAW_TYPE_HIGHLIGHT, tpl.GetHighlightColour()},
                               Picture{DRAW_TYPE_SELECT, tpl.GetSelectColour()}}) {
        // A page-sized 32-bit subpicture, filled with the key colour before only the video buttons
        // draw into it.
        CxImage sub(tpl.GetWidth(), tpl.GetHeight(), 32, 0);
        sub.FillSolid(kSubpictureKeyColour);
        for (int i = 0; i < tpl.GetVideoButtonCount(); ++i) tpl.GetVideoButton(i)->Draw(&sub, pic.type);
        sub.ReplaceClr(kSubpictureKeyColour, pic.colour, false);
        // 240,130 lies inside v1 (200 to 279 by 100 to 159) and 440,130 inside v2, so both must
        // carry the picture's colour; 340,130 falls in the gap between them.
        EXPECT_EQ(PixelAt(sub, 240, 130), pic.colour);
        EXPECT_EQ(PixelAt(sub, 440, 130), pic.colour);
        EXPECT_EQ(PixelAt(sub, 20, 520), kSubpictureKeyColour) << "navigation buttons not drawn";
        EXPECT_EQ(PixelAt(sub, 340, 130), kSubpictureKeyColour) << "between the buttons";
    }
}

// NTSC: its own page size, a background cropped from column 100 to the right edge and
// stretched over the page, and a title without the shadow effect.
TEST_P(MenuTplTest, NtscSectionCropsTheBackground) {
    CMenuTpl tpl;
    // Redraw is needed so GetPageImage reflects the NTSC height of 480 rather than the 576 of PAL.
    ASSERT_TRUE(Load(tpl, NTSC, true));
    EXPECT_EQ(tpl.GetHeight(), 480);
    EXPECT_EQ(tpl.GetPageImage()->GetHeight(), 480);
    const CxImage* background = tpl.GetBackgroundImage();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetHeight(), 480);
    // BACKGROUND left="100" drops the green columns 0 to 99; the remaining 620 red columns are
    // stretched over the full 720 x 480 page, so both corners read red.
    EXPECT_EQ(PixelAt(*background, 0, 0), kRed) << "the green columns were cropped away";
    EXPECT_EQ(PixelAt(*background, 719, 479), kRed);
    EXPECT_EQ(tpl.GetVideoButtonCount(), 1);
    EXPECT_EQ(tpl.GetNavButtonCount(), 0);
    EXPECT_EQ(tpl.m_align, 0);
    EXPECT_TRUE(tpl.m_effect.empty());
    // With no effect set, drawTitle is expected to leave the page untouched, compared here on a
    // copy at 360,20.
    tpl.SetTitleText("No effect, no title");
    CxImage copy(*tpl.GetPageImage());
    tpl.drawTitle(&copy);
    EXPECT_EQ(PixelAt(copy, 360, 20), PixelAt(*tpl.GetPageImage(), 360, 20));
}

TEST_P(MenuTplTest, CustomStyleOverridesFontAndBackground) {
    TempDir outside;
    // The custom background lies outside the template and its name contains a space; its 64 x 48
    // yellow picture must still cover all 720 x 576 pixels, as the corner checks show.
    const std::string own = outside.file("my background.png");
    WriteWholeFile(own, PngBytes(64, 48, kYellow));
    m_style.customFont = true;
    m_style.fontSize = 72;
    m_style.fontColour = 0x123456;
    m_style.customBackground = true;
    std::strcpy(m_style.backgroundPath, own.c_str());

    CMenuTpl tpl;
    ASSERT_TRUE(Load(tpl, PAL));
    EXPECT_EQ(tpl.m_fontSize, 72);
    EXPECT_EQ(tpl.m_titleColour, 0x123456u);
    EXPECT_EQ(PixelAt(*tpl.GetBackgroundImage(), 0, 0), kYellow) << "read from the file system";
    EXPECT_EQ(PixelAt(*tpl.GetBackgroundImage(), 719, 575), kYellow);

    // Without the loader's flag the template's own background is used.
    CMenuTpl plain;
    // Fourth argument false: the style's background is ignored even though customBackground is
    // still set.
    ASSERT_TRUE(plain.LoadMenu(m_path.c_str(), "", PAL, false, &m_style, false));
    EXPECT_EQ(PixelAt(*plain.GetBackgroundImage(), 0, 0), kGreen);

    // A custom picture that does not load gives a black page.
    std::strcpy(m_style.backgroundPath, outside.file("gone.png").c_str());
    // backgroundPath now names gone.png, which was never written, so the page falls back to black.
    CMenuTpl gone;
    ASSERT_TRUE(Load(gone, PAL));
    EXPECT_EQ(PixelAt(*gone.GetBackgroundImage(), 360, 288), kBlack);
}

TEST_P(MenuTplTest, PreviewDecodedFromMemoryWithCutTexts) {
    TempDir scratch;
    const auto before = Snapshot(m_dir.path());
    // Eight bytes of 'x' with no terminator, so the expected "Test Te" proves GetPreviewImage cut
    // the name to seven characters and wrote the NUL itself.
    char name[8];
    std::memset(name, 'x', sizeof name);
    char volume[64] = "";
    // The preview is the 32 x 24 green picture; the snapshots afterwards show it was decoded
    // without writing into the scratch folder or beside the template.
    std::unique_ptr<wxImage> image(
        CMenuTpl::GetPreviewImage(wxString::FromUTF8(scratch.path()), m_path.c_str(), name, sizeof name, volume,
                                  sizeof volume));
    ASSERT_TRUE(image && image->IsOk());
    EXPECT_EQ(image->GetWidth(), 32);
    EXPECT_EQ(image->GetHeight(), 24);
    EXPECT_EQ(image->GetGreen(5, 5), 255);
    EXPECT_EQ(image->GetRed(5, 5), 0);
    EXPECT_STREQ(name, "Test Te") << "cut to the buffer and terminated";
    EXPECT_STREQ(volume, "TESTVOL");
    EXPECT_EQ(Snapshot(m_dir.path()), before) << "nothing written beside the template";
    EXPECT_TRUE(Snapshot(scratch.path()).empty()) << "nothing written into the scratch folder";

    // An empty scratch path, or one that does not exist, makes GetPreviewImage return null even
    // for a valid template.
    EXPECT_EQ(CMenuTpl::GetPreviewImage(wxString(), m_path.c_str(), name, sizeof name, nullptr, 0), nullptr);
    EXPECT_EQ(CMenuTpl::GetPreviewImage(wxString::FromUTF8(scratch.file("none")), m_path.c_str(), name,
                                        sizeof name, nullptr, 0),
              nullptr);
}

// Test names end in Folder or Zip after the store parameter.
INSTANTIATE_TEST_SUITE_P(BothStores, MenuTplTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Zip" : "Folder"; });

// Templates that are damaged or hostile: clean results, nothing read or written outside.
class BrokenTemplateTest : public testing::Test {
protected:
    // Writes a folder template with `menuXml` and a blue 80 x 60 "blue.png".
    std::string Write(const char* name, const std::string& menuXml) {
        // An empty menuXml means no Menu.xml entry at all, which models a template without its
        // description.
        const std::string path = m_dir.file(name);
        TemplateFiles files = {{"blue.png", PngBytes(80, 60, kBlue)}};
        if (!menuXml.empty()) files["Menu.xml"] = menuXml;
        WriteTemplateFolder(path, files);
        return path;
    }
    TempDir m_dir;
    SELFDEF_MENU_STYLE m_style;
};

TEST_F(BrokenTemplateTest, MissingOrBrokenDescriptionFails) {
    const std::string good = Write("good.menu", "<M name='good'><PAL><VIDEOBTS><BUTTON file='blue.png'/>"
                                                "</VIDEOBTS></PAL></M>");
    // Not well formed: VIDEOBTS and M are never closed.
    const std::string broken = Write("broken.menu", "<M name='broken'><PAL><VIDEOBTS></PAL>");
    const std::string empty = Write("empty.menu", "");
    CMenuTpl tpl;
    ASSERT_TRUE(tpl.LoadMenu(good.c_str(), "", PAL, true, &m_style, false));
    EXPECT_EQ(tpl.GetVideoButtonCount(), 1);
    for (const std::string& path : {broken, empty}) {
        EXPECT_FALSE(tpl.LoadMenu(path.c_str(), "", PAL, true, &m_style, true)) << path;
        // Checked after each failed load: the button from good.menu must not survive.
        EXPECT_EQ(tpl.GetVideoButtonCount(), 0) << "the lists are emptied before reading";
    }
    EXPECT_FALSE(tpl.LoadMenu(m_dir.file("absent.menu").c_str(), "", PAL, true, &m_style, false));
    // Both LoadMenu overloads, by path and by node, are expected to reject null.
    EXPECT_FALSE(tpl.LoadMenu(static_cast<const char*>(nullptr), "", PAL, true, &m_style, false));
    EXPECT_FALSE(tpl.LoadMenu(static_cast<xmlnode_t*>(nullptr), "", PAL, true, &m_style, false));
    TempDir scratch;
    EXPECT_EQ(CMenuTpl::GetPreviewImage(wxString::FromUTF8(scratch.path()), broken.c_str(), nullptr, 0,
                                        nullptr, 0),
              nullptr);
}

// A template with only PAL loaded for NTSC: a 480-line page, success, and nothing else
// of the earlier load changed.
TEST_F(BrokenTemplateTest, MissingStandardKeepsTheRest) {
    // Everything lives in the PAL section, so loading it for NTSC finds no section for that
    // standard.
    const std::string palOnly =
        Write("pal.menu", "<M name='pal only'><PAL><BACKGROUND file='blue.png'/>"
                          "<TITLE_A x='5' fontsize='22' effect='shadow'/>"
                          "<VIDEOBTS><BUTTON file='blue.png'/></VIDEOBTS></PAL></M>");
    const std::string ntscOnly = Write("ntsc.menu", "<M name='ntsc only'><NTSC/></M>");
    CMenuTpl tpl;
    ASSERT_TRUE(tpl.LoadMenu(palOnly.c_str(), "", PAL, true, &m_style, true));
    const CxImage* background = tpl.GetBackgroundImage();
    ASSERT_NE(background, nullptr);
    const CxImage* palPage = tpl.GetPageImage();

    // Expected: success, a page resized to 480 lines, and the background pointer, title font size
    // 22 and name kept from the PAL load, while the video buttons are cleared.
    ASSERT_TRUE(tpl.LoadMenu(palOnly.c_str(), "", NTSC, true, &m_style, true));
    EXPECT_EQ(tpl.GetHeight(), 480);
    EXPECT_EQ(tpl.GetPageImage()->GetHeight(), 480);
    EXPECT_EQ(tpl.GetBackgroundImage(), background) << "background kept";
    EXPECT_EQ(tpl.GetVideoButtonCount(), 0);
    EXPECT_EQ(tpl.m_fontSize, 22) << "title style kept";
    EXPECT_STREQ(tpl.GetName(), "pal only");

    // Same standard again: the page picture stays; no BACKGROUND keeps the old one.
    ASSERT_TRUE(tpl.LoadMenu(ntscOnly.c_str(), "", NTSC, true, &m_style, false));
    const CxImage* ntscPage = tpl.GetPageImage();
    EXPECT_NE(ntscPage, nullptr);
    // A second load of the same standard keeps the same page picture object, and since ntsc.menu
    // has no BACKGROUND, the pal.menu background pointer remains.
    ASSERT_TRUE(tpl.LoadMenu(ntscOnly.c_str(), "", NTSC, true, &m_style, false));
    EXPECT_EQ(tpl.GetPageImage(), ntscPage);
    EXPECT_EQ(tpl.GetBackgroundImage(), background);
    (void)palPage;
}

TEST_F(BrokenTemplateTest, MissingBackgroundPictureGivesBlackPage) {
    // gone.png is not in the template, so the background is expected as a black picture of the
    // full PAL page size.
    const std::string path = Write("nobg.menu", "<M><PAL><BACKGROUND file='gone.png'/></PAL></M>");
    CMenuTpl tpl;
    ASSERT_TRUE(tpl.LoadMenu(path.c_str(), "", PAL, true, &m_style, true));
    const CxImage* background = tpl.GetBackgroundImage();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetWidth(), 720);
    EXPECT_EQ(background->GetHeight(), 576);
    EXPECT_EQ(PixelAt(*background, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(*tpl.GetPageImage(), 719, 575), kBlack);
}

TEST_F(BrokenTemplateTest, CropsBeyondThePictureGiveBlack) {
    // left 500 is past the 80-pixel width of blue.png and top is negative, yet loading succeeds
    // with a black background.
    const std::string path =
        Write("crop.menu", "<M><PAL><BACKGROUND file='blue.png' left='500' top='-3' right='40'/></PAL></M>");
    CMenuTpl tpl;
    ASSERT_TRUE(tpl.LoadMenu(path.c_str(), "", PAL, true, &m_style, false));
    ASSERT_NE(tpl.GetBackgroundImage(), nullptr);
    EXPECT_EQ(PixelAt(*tpl.GetBackgroundImage(), 100, 100), kBlack);
}

// Names from a template never reach outside it: "../" and absolute names read nothing,
// and previews are decoded without a scratch file.
TEST_F(BrokenTemplateTest, NamesWithFolderPartsStayInside) {
    WriteWholeFile(m_dir.file("outside.png"), PngBytes(16, 16, kGreen));
    // Three buttons: one with "../", one with an absolute path to the same outside file, and one
    // inside; only the last is expected to load, and neither the background nor the preview may
    // pick up the green picture outside.
    const std::string path = Write(
        "escape.menu",
        "<M name='escape' preview='../outside.png'><PAL><BACKGROUND file='../outside.png'/>"
        "<VIDEOBTS><BUTTON file='../outside.png'/><BUTTON file='" +
            m_dir.file("outside.png") + "'/><BUTTON file='blue.png'/></VIDEOBTS></PAL></M>");
    CMenuTpl tpl;
    ASSERT_TRUE(tpl.LoadMenu(path.c_str(), "", PAL, true, &m_style, true));
    EXPECT_EQ(tpl.GetVideoButtonCount(), 1);
    EXPECT_EQ(PixelAt(*tpl.GetBackgroundImage(), 5, 5), kBlack) << "not the green picture outside";

    TempDir scratch;
    const auto before = Snapshot(m_dir.path());
    char name[64] = "";
    // The preview cannot be read, yet the name is still filled in before null is returned.
    EXPECT_EQ(CMenuTpl::GetPreviewImage(wxString::FromUTF8(scratch.path()), path.c_str(), name, sizeof name,
                                        nullptr, 0),
              nullptr);
    EXPECT_STREQ(name, "escape");
    EXPECT_EQ(Snapshot(m_dir.path()), before);
    EXPECT_TRUE(Snapshot(scratch.path()).empty());

    // A preview in a subfolder of the template is found without any scratch folders.
    const std::string nested = m_dir.file("nested.menu");
    // A preview inside a subfolder of the template is a permitted relative name and must load: its
    // 4 x 4 red picture reads 255 in red.
    WriteTemplateFolder(nested, {{"Menu.xml", "<M preview='pics/p.png'/>"}, {"pics/p.png", PngBytes(4, 4, kRed)}});
    std::unique_ptr<wxImage> image(
        CMenuTpl::GetPreviewImage(wxString::FromUTF8(scratch.path()), nested.c_str(), nullptr, 0, nullptr, 0));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetRed(0, 0), 255);
}

}  // namespace
