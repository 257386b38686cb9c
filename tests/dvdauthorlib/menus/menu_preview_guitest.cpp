// The menu editor's preview: a template page of the standard's size with the user's
// background, and its title drawn again on request.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <memory>
#include <string>

#include "dvdSimpleProject.h"
#include "menu_tpl_fixture.h"
#include "test_bundle.h"

namespace {

const std::string kSlate = SourceDir() + "/resources/MenuTpl/menus/Slate.menu";

// Packs red into the low byte, then green, then blue, so 0x00FF00 means pure green here.
uint32_t PixelOf(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) | image.GetGreen(x, y) << 8 | image.GetBlue(x, y) << 16;
}

// Pixels that differ between two images of the same size.
int Differences(const wxImage& a, const wxImage& b) {
    int n = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) n += PixelOf(a, x, y) != PixelOf(b, x, y);
    return n;
}

}  // namespace

TEST(MenuPreview, ThePreviewHasTheStandardsPageSizeAndTheTitleIsRedrawnOnRequest) {
    for (VideoFormat format : {PAL, NTSC}) {
        dvdSimpleProject project;
        project.SetVideoFormat(format);
        project.SetMenuTplPath(kSlate.c_str());
        // RefreshMenuTitle returns null until create_sefdef_bg has made the preview page.
        EXPECT_EQ(nullptr, project.RefreshMenuTitle("Too early")) << "no preview page yet";
        // Clearing the title gives a base page with no title drawn, so it can be compared against
        // the titled pages.
        project.SetMenuTitle("");
        std::unique_ptr<wxImage> page(project.create_sefdef_bg());
        ASSERT_TRUE(page && page->IsOk());
        EXPECT_EQ(720, page->GetWidth());
        EXPECT_EQ(format == NTSC ? 480 : 576, page->GetHeight());

        std::unique_ptr<wxImage> titled(project.RefreshMenuTitle("Summer"));
        std::unique_ptr<wxImage> again(project.RefreshMenuTitle("Summer"));
        std::unique_ptr<wxImage> other(project.RefreshMenuTitle("Winter holidays"));
        ASSERT_TRUE(titled && again && other);
        EXPECT_EQ(page->GetSize(), titled->GetSize());
        EXPECT_GT(Differences(*page, *titled), 100) << "the title is drawn";
        // Drawing the same title twice gives identical images, so each redraw starts from the
        // untitled page instead of the previous result.
        EXPECT_EQ(0, Differences(*titled, *again)) << "titles never pile up on the preview page";
        EXPECT_GT(Differences(*titled, *other), 100);
    }
}

TEST(MenuPreview, TheUsersBackgroundReplacesTheTemplates) {
    TempDir dir;
    const std::string picture = dir.file("own background.png");
    // The picture is only 80x60. The green found at 10,560 on the full page shows that it covers
    // far more than its own size.
    WriteWholeFile(picture, PngBytes(80, 60, 0x00FF00));
    dvdSimpleProject project;
    project.SetMenuTplPath(kSlate.c_str());
    std::unique_ptr<wxImage> plain(project.create_sefdef_bg());
    project.SetMenuBackPictureCustom(true, picture.c_str());
    std::unique_ptr<wxImage> own(project.create_sefdef_bg());
    ASSERT_TRUE(plain && own);
    EXPECT_NE(0x00FF00u, PixelOf(*plain, 10, 560));
    EXPECT_EQ(0x00FF00u, PixelOf(*own, 10, 560)) << "a corner no button covers";
}
