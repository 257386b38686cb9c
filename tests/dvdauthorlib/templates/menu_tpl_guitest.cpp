/*
 * Renders menu templates through CMenuTpl and compares the pages pixel by pixel against the title
 * picture CEffectTextShadow makes on its own. The MenuTitle tests write a template folder
 * (Menu.xml plus pictures) into a TempDir and load it for PAL. The ShippedTemplates tests walk
 * every .menu entry of the bundled templates folder for both PAL and NTSC. PixelAt returns pixels
 * packed as 0x00BBGGRR. Title alpha is read at row height - 1 - y so that it matches the row
 * PixelAt reads at y.
 */
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CxImage.h"
#include "EffectText.h"
#include "MenuTpl.h"
#include "menu_tpl_fixture.h"
#include "run_command.h"
#include "test_bundle.h"

namespace {

// The page background colour: red sits in the low byte of the 0x00BBGGRR packing.
constexpr uint32_t kRed = 0x0000FF;

// The title picture the template makes for its style, for comparing pages against.
std::unique_ptr<CxImage> TitlePicture(const char* text, int size, uint32_t colour, uint32_t shadow) {
    // Colours arrive packed as 0x00BBGGRR and are unpacked low byte first into red, green, blue.
    // The caller owns the picture, which is null if CreateImage fails.
    CEffectTextShadow effect(text);
    effect.SetFontHeight(size);
    effect.SetTextColour(wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    effect.SetShadowColour(wxColour(shadow & 0xFF, (shadow >> 8) & 0xFF, (shadow >> 16) & 0xFF));
    return std::unique_ptr<CxImage>(effect.CreateImage());
}

// Whether each channel of `page` lies between the background's and the title's (one step
// of rounding either way): what a blend of the two gives, whatever the title's alpha.
bool BlendOf(uint32_t page, uint32_t background, uint32_t title) {
    // Only the three low bytes (red, green, blue) are compared. For example, with background
    // 0x0000FF and title 0x00FFFF, red must be 254 to 256 and green anything from -1 to 256.
    for (int shift = 0; shift < 24; shift += 8) {
        const int p = (page >> shift) & 0xFF, b = (background >> shift) & 0xFF, t = (title >> shift) & 0xFF;
        if (p < std::min(b, t) - 1 || p > std::max(b, t) + 1) return false;
    }
    return true;
}

// Titles are placed by their anchor and alignment: the page holds the title picture at
// the expected corner, its opaque pixels as they are, its transparent ones leaving the
// background, and its smoothed edges a blend of the two.
TEST(MenuTitle, PlacedByAlignmentOnTheRenderedPage) {
    struct Case {
        const char* align;
        int x;
        const char* text;
    };
    // "centre" and an empty alignment both use x - width / 2. In the last case the title is wider
    // than 40, so that value is negative and is clamped to 0.
    const Case cases[] = {
        {"right", 700, "Right"},
        {"left", 40, "Left"},
        {"centre", 360, "Centred title"},
        {"", 20, "Wide centred title"},  // wider than twice x: starts at 0
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("t.menu");
        // bg.png is only 72 x 58 red pixels. The checks at (5, 575) and beside the title still
        // expect red, so the background must cover the whole page.
        WriteTemplateFolder(path, {{"Menu.xml", std::string("<M><PAL><BACKGROUND file='bg.png'/><TITLE_A align='") +
                                                     c.align + "' x='" + std::to_string(c.x) +
                                                     "' y='30' fontsize='32' clr='255,255,0' effect='shadow'"
                                                     " shadow_clr='0,0,0'/></PAL></M>"},
                                   {"bg.png", PngBytes(72, 58, kRed)}});
        CMenuTpl tpl;
        SELFDEF_MENU_STYLE style;
        tpl.SetTitleText(c.text);
        ASSERT_TRUE(tpl.LoadMenu(path.c_str(), "", PAL, true, &style, true)) << c.align;
        // clr='255,255,0' packs to 0x00FFFF, and shadow_clr='0,0,0' packs to 0. The size matches
        // the element's fontsize.
        std::unique_ptr<CxImage> title = TitlePicture(c.text, 32, 0x00FFFF, 0);
        ASSERT_TRUE(title);
        const long width = title->GetWidth();
        // This mirrors the alignment rule. For "Right" at x 700 the picture ends at 700, and for
        // "left" it starts at x.
        long left = c.x - width / 2;
        if (std::string(c.align) == "right") left = c.x - width;
        if (std::string(c.align) == "left") left = c.x;
        if (left < 0) left = 0;
        if (std::string(c.text) == "Wide centred title") {
            EXPECT_EQ(left, 0);
        }

        const CxImage& page = *tpl.GetPageImage();
        int titlePixels = 0;
        int mismatches = 0;
        for (long y = 0; y < title->GetHeight(); ++y) {
            // Columns past 720 are skipped, so a title running off the right edge is compared only
            // where it lands on the page.
            for (long x = 0; x < width && left + x < 720; ++x) {
                const uint32_t drawn = PixelAt(*title, x, y);
                const uint8_t alpha = title->AlphaGet(x, title->GetHeight() - 1 - y);
                const uint32_t onPage = PixelAt(page, left + x, 30 + y);
                // Transparent pixels must show the red background, opaque ones the exact title
                // pixel, and partly transparent ones a blend of the two.
                if (alpha == 0 ? onPage != kRed : alpha == 255 ? onPage != drawn : !BlendOf(onPage, kRed, drawn))
                    ++mismatches;
                // Counting opaque pixels of exactly the text colour shows that the text itself was
                // drawn, not just its shadow.
                if (drawn == 0x00FFFF && alpha == 255) ++titlePixels;
            }
        }
        EXPECT_EQ(mismatches, 0) << c.align;
        EXPECT_GT(titlePixels, 20) << "the title colour is drawn as asked: " << c.align;
        // (5, 575) is near the bottom-left corner, far below the title band that starts at y 30.
        EXPECT_EQ(PixelAt(page, 5, 575), kRed) << "background beside the title";
        if (left > 0) {
            // The column just left of the title, at a row inside its band, must still be
            // background, so the title did not start early.
            EXPECT_EQ(PixelAt(page, left - 1, 40), kRed);
        }
    }
}

TEST(MenuTitle, CustomFontOnlyWithATitleElement) {
    // The same CMenuTpl and style are reused for three loads, so the order matters. The first load
    // shows the defaults without TITLE_A. The second shows the custom style overriding the
    // element's 20 points and 1,2,3 colour. The third shows that a later load without TITLE_A
    // keeps the size it had.
    TempDir dir;
    const std::string with = dir.file("with.menu");
    const std::string without = dir.file("without.menu");
    WriteTemplateFolder(with, {{"Menu.xml", "<M><PAL><TITLE_A fontsize='20' clr='1,2,3' effect='shadow'/></PAL></M>"}});
    WriteTemplateFolder(without, {{"Menu.xml", "<M><PAL/></M>"}});
    SELFDEF_MENU_STYLE style;
    style.customFont = true;
    style.fontSize = 50;
    style.fontColour = 0x00FF00;
    CMenuTpl tpl;
    ASSERT_TRUE(tpl.LoadMenu(without.c_str(), "", PAL, true, &style, false));
    EXPECT_EQ(tpl.m_fontSize, 40) << "the initial size stays without TITLE_A";
    EXPECT_EQ(tpl.m_titleColour, 0xFFFFFFu);
    ASSERT_TRUE(tpl.LoadMenu(with.c_str(), "", PAL, true, &style, false));
    EXPECT_EQ(tpl.m_fontSize, 50);
    EXPECT_EQ(tpl.m_titleColour, 0x00FF00u);
    ASSERT_TRUE(tpl.LoadMenu(without.c_str(), "", PAL, true, &style, false));
    EXPECT_EQ(tpl.m_fontSize, 50) << "no TITLE_A leaves the style as it was";
}

// Every template we ship loads for both standards, draws a page with its title, and has
// a preview; the no-menu picture and the silent track are there too.
TEST(ShippedTemplates, LoadForPalAndNtscWithPreviews) {
    TestBundle bundle;
    const std::string folder = bundle.menuTplDir();
    std::vector<std::string> templates;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/menus")) {
        if (entry.path().extension() == ".menu") templates.push_back(entry.path().string());
    }
    ASSERT_GE(templates.size(), 3u);
    int zips = 0, folders = 0, withoutVideo = 0, withNavigation = 0;
    // A snapshot of the templates folder taken before any load, compared after all templates and
    // previews are done.
    const auto before = Snapshot(folder);
    for (const std::string& path : templates) {
        (std::filesystem::is_directory(path) ? folders : zips)++;
        for (VideoFormat format : {PAL, NTSC}) {
            CMenuTpl tpl;
            SELFDEF_MENU_STYLE style;
            tpl.SetTitleText("My Holiday");
            ASSERT_TRUE(tpl.LoadMenu(path.c_str(), "", format, true, &style, true)) << path;
            // The page height follows the standard (480 for NTSC, 576 for PAL), and the background
            // must match it.
            EXPECT_EQ(tpl.GetHeight(), format == NTSC ? 480 : 576);
            ASSERT_NE(tpl.GetBackgroundImage(), nullptr) << path;
            EXPECT_EQ(tpl.GetBackgroundImage()->GetHeight(), tpl.GetHeight());
            EXPECT_STREQ(tpl.m_effect.c_str(), "shadow") << path;
            EXPECT_STRNE(tpl.GetName(), "") << path;
            // Every video button must lie inside the 720-wide page, show video, and have a video
            // rectangle with a positive width.
            for (int i = 0; i < tpl.GetVideoButtonCount(); ++i) {
                const CMenuTplItemImgBt* b = tpl.GetVideoButton(i);
                EXPECT_LE(b->left + b->GetWidth(), 720) << path;
                EXPECT_LE(b->top + b->GetHeight(), tpl.GetHeight()) << path;
                EXPECT_EQ(b->showvideo, 1) << path;
                EXPECT_GT(b->v_right, b->v_left) << path;
            }
            bool first = false, last = false, play = false;
            for (int i = 0; i < tpl.GetNavButtonCount(); ++i) {
                const CMenuTplItemImgBt* b = tpl.GetNavButton(i);
                EXPECT_LE(b->top + b->GetHeight(), tpl.GetHeight()) << path;
                // first, last and play are collected over all navigation buttons of one load. They
                // must all be set, alongside more than two video buttons, for a template to count
                // as navigable.
                first |= b->autohide.c_str() == std::string("first");
                last |= b->autohide.c_str() == std::string("last");
                play |= b->action.c_str() == std::string("PLAY");
            }
            // Counting happens only on the PAL pass, so each template is counted once.
            if (format == PAL) {
                if (tpl.GetVideoButtonCount() == 0) ++withoutVideo;
                if (tpl.GetVideoButtonCount() > 2 && first && last && play) ++withNavigation;
            }
        }
        TempDir scratch;
        // GetPreviewImage writes the template's name into this buffer, and it must come back
        // non-empty.
        char name[1024] = "";
        std::unique_ptr<wxImage> preview(CMenuTpl::GetPreviewImage(wxString::FromUTF8(scratch.path()), path.c_str(),
                                                                   name, sizeof name, nullptr, 0));
        ASSERT_TRUE(preview && preview->IsOk()) << path;
        EXPECT_GT(preview->GetWidth(), 0);
        EXPECT_STRNE(name, "");
    }
    EXPECT_GE(zips, 1);
    EXPECT_GE(folders, 1);
    EXPECT_EQ(withoutVideo, 0) << "a template without video buttons gives a disc without a menu";
    EXPECT_GE(withNavigation, 1);
    EXPECT_EQ(Snapshot(folder), before) << "loading wrote nothing into the templates folder";

    wxImage none;
    EXPECT_TRUE(none.LoadFile(wxString::FromUTF8(folder + "/menus/000_nonemenu.jpg")));
    // The check is skipped when ffprobe is not installed. Otherwise the CSV line must be exactly
    // codec, rate and channel count.
    if (ProgramAvailable("ffprobe")) {
        const CommandResult probe = RunCommand({"ffprobe", "-v", "error", "-show_entries",
                                                "stream=codec_name,sample_rate,channels", "-of", "csv=p=0",
                                                folder + "/silence.ac3"});
        EXPECT_EQ(probe.exitCode, 0);
        EXPECT_EQ(probe.output, "ac3,48000,2\n");
    }
}

// On every template we ship, the title leaves no pixel tinted by the magenta key: where
// the title changed the page, no pixel has both red and blue well above green unless the
// page without the title had it already. None of the templates' colours blend to that.
TEST(ShippedTemplates, TitlesLeaveNoKeyTintedPixel) {
    TestBundle bundle;
    // Both red and blue must exceed green by more than 40. For example, 0xC040C0 has red 192,
    // green 64 and blue 192, so it counts as tinted.
    auto magentaTinted = [](uint32_t p) {
        const int red = p & 0xFF, green = (p >> 8) & 0xFF, blue = (p >> 16) & 0xFF;
        return red - green > 40 && blue - green > 40;
    };
    int templates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(bundle.menuTplDir() + "/menus")) {
        if (entry.path().extension() != ".menu") continue;
        ++templates;
        const std::string path = entry.path().string();
        for (VideoFormat format : {PAL, NTSC}) {
            SELFDEF_MENU_STYLE style;
            CMenuTpl plain, titled;
            // The two templates differ only in the title text, so the empty-title page is the
            // baseline.
            plain.SetTitleText("");
            titled.SetTitleText("Summer Holiday 2026");
            ASSERT_TRUE(plain.LoadMenu(path.c_str(), "", format, true, &style, true)) << path;
            ASSERT_TRUE(titled.LoadMenu(path.c_str(), "", format, true, &style, true)) << path;
            const CxImage& before = *plain.GetPageImage();
            const CxImage& after = *titled.GetPageImage();
            int changed = 0, tinted = 0;
            for (long y = 0; y < after.GetHeight(); ++y) {
                for (long x = 0; x < after.GetWidth(); ++x) {
                    const uint32_t was = PixelAt(before, x, y), is = PixelAt(after, x, y);
                    // Only pixels the title changed are counted, and a pixel counts as tinted only
                    // if the baseline pixel was not tinted already.
                    if (was == is) continue;
                    ++changed;
                    if (magentaTinted(is) && !magentaTinted(was)) ++tinted;
                }
            }
            // More than 500 changed pixels shows that a title was drawn at all, which keeps the
            // zero-tint check from passing on an empty page.
            EXPECT_GT(changed, 500) << path << ": the title is drawn";
            EXPECT_EQ(tinted, 0) << path << (format == PAL ? " PAL" : " NTSC");
        }
    }
    // At least four shipped templates must have been checked.
    EXPECT_GE(templates, 4);
}

}  // namespace
