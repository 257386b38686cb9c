// Pictures keep their shape on the disc. A phone's video stored turned (landscape frames
// with a display matrix) builds into the same picture as a true portrait clip, on a 16:9
// and on a 4:3 disc; a round circle drawn in every clip stays round in a decoded picture
// of the authored title. Menu buttons show their titles' pictures at the pictures' own
// shape, a long menu title in a custom colour stays on the page, and the user's own menu
// background of any shape fills the page without being stretched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "dvd_checker.h"
#include "menu_tpl_fixture.h"
#include "title_pipeline_fixture.h"

namespace {

// The circle is drawn at most 640 pixels high and scaled up from there: drawing it
// sample by sample at a phone's full size would cost the test seconds.
ClipSpec CircleClip(int width, int height) {
    const int divisor = std::max(1, height / 640);
    ClipSpec spec;
    spec.width = width / divisor;
    spec.height = height / divisor;
    spec.seconds = 0.6;
    spec.audio = false;
    spec.videoCodec = "libx264";
    spec.pictureFilter = CircleFilter();
    if (divisor > 1) spec.pictureFilter += ",scale=" + std::to_string(width) + ":" + std::to_string(height);
    return spec;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inside
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    void Add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// One decoded picture of a DVD VOB at the frame's own size, packed RGB.
struct Picture {
    int width = 720, height = 576;
    std::string rgb;
    const unsigned char* At(int x, int y) const {
        return reinterpret_cast<const unsigned char*>(rgb.data()) + (static_cast<size_t>(y) * width + x) * 3;
    }
    bool Green(int x, int y) const {
        const unsigned char* p = At(x, y);
        return p[1] > 150 && p[0] < 100 && p[2] < 100;
    }
    bool Lit(int x, int y) const {
        const unsigned char* p = At(x, y);
        return std::max({p[0], p[1], p[2]}) > 60;
    }
    // The box of the pixels inside `area` that pass `test`.
    template <typename Test>
    Box Find(const Box& area, Test test) const {
        Box found;
        for (int y = std::max(0, area.top); y <= std::min(height - 1, area.bottom); ++y)
            for (int x = std::max(0, area.left); x <= std::min(width - 1, area.right); ++x)
                if ((this->*test)(x, y)) found.Add(x, y);
        return found;
    }
    Box Whole() const { return Box{0, 0, width - 1, height - 1}; }
};

Picture DecodePicture(const std::string& vob, int frameHeight, int index) {
    Picture picture;
    picture.height = frameHeight;
    const CommandResult r =
        RunCommand({"ffmpeg", "-v", "error", "-nostdin", "-i", "file:" + vob, "-vf",
                    "select=gte(n\\," + std::to_string(index) + ")", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt",
                    "rgb24", "pipe:1"});
    picture.rgb = r.output;
    if (picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3) picture.rgb.clear();
    return picture;
}

// Shown width over height of a box of frame pixels, each pixel `pixelAspect` wide.
double ShownShape(const Box& box, double pixelAspect) { return box.Width() * pixelAspect / box.Height(); }

class PictureShapeE2E : public TitlePipelineTest {
protected:
    void SetUp() override {
        TitlePipelineTest::SetUp();
        project.SetSilenceFile((BuildBundleDir() + "/Contents/Resources/MenuTpl/silence.ac3").c_str());
        project.SetBurnPercent(0);
        project.SetVideoFormat(PAL);
        project.SetChapterMinutes(0);
    }

    // A clip opened as a title and added to the project.
    void Add(const std::string& name, const ClipSpec& spec, int turned) {
        const std::string path = work.file(name);
        std::string log;
        ASSERT_TRUE(turned ? MakeTurnedClip(path, spec, turned, &log) : MakeClip(path, spec, &log)) << log;
        TitleFile* title = dvdSimpleProject::OpenTitle(path.c_str());
        ASSERT_NE(nullptr, title) << name;
        title->zoomMode = VIDEO_ZOOM_LETTERBOX;
        AddAll({title});
    }

    void Build() {
        RecordingSink buildSink;
        testing::internal::CaptureStdout();
        const int rc = project.Generate(&buildSink, nullptr);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(0, rc) << out;
    }
};

struct ShapeCase {
    const char* name;
    unsigned aspect;  // 0 4:3, 1 16:9
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class TitleShapes : public PictureShapeE2E, public testing::WithParamInterface<ShapeCase> {};

TEST_P(TitleShapes, PhoneVideoBuildsLikeATruePortraitClipAndCirclesStayRound) {
    const ShapeCase& c = GetParam();
    struct Clip {
        const char* name;
        int width, height;  // as shown
        int turned;         // stored turned, shown after this clockwise turn
    } const clips[] = {
        {"portrait.mp4", 360, 640, 0},
        {"phone.mp4", 1080, 1920, 90},  // a phone's 1920x1080 frames
        {"phone turned back.mp4", 360, 640, 270},
        {"upside down.mov", 640, 360, 180},
    };
    for (const Clip& clip : clips) ASSERT_NO_FATAL_FAILURE(Add(clip.name, CircleClip(clip.width, clip.height), clip.turned));
    project.SetAspect(c.aspect);
    project.SetHasMenu(false);
    ASSERT_NO_FATAL_FAILURE(Build());

    const DvdContents dvd = ReadDvd(work.file("dvd"));
    ASSERT_TRUE(dvd.ok) << dvd.error;
    ASSERT_EQ(4u, dvd.titles.size());
    const double pixelAspect = (c.aspect ? 16.0 / 9.0 : 4.0 / 3.0) * 576 / 720;
    Box portraitPicture;
    for (size_t i = 0; i < dvd.titles.size(); ++i) {
        SCOPED_TRACE(clips[i].name);
        const std::string vob = work.file("title" + std::to_string(i + 1) + ".vob");
        ASSERT_TRUE(CopyTitleVob(work.file("dvd"), static_cast<int>(i) + 1, vob));
        const Picture picture = DecodePicture(vob, 576, 8);
        ASSERT_FALSE(picture.rgb.empty());
        const Box circle = picture.Find(picture.Whole(), &Picture::Green);
        const Box shown = picture.Find(picture.Whole(), &Picture::Lit);
        ASSERT_FALSE(circle.Empty());
        EXPECT_NEAR(1.0, ShownShape(circle, pixelAspect), 0.03) << "circle " << circle;
        const double clipShape = static_cast<double>(clips[i].width) / clips[i].height;
        EXPECT_NEAR(clipShape, ShownShape(shown, pixelAspect), clipShape * 0.03) << "picture " << shown;
        if (i == 0) portraitPicture = shown;
        if (clips[i].turned % 180 != 0) {
            // Pillarboxed exactly like the portrait clip.
            EXPECT_NEAR(portraitPicture.left, shown.left, 4) << shown;
            EXPECT_NEAR(portraitPicture.right, shown.right, 4) << shown;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Discs, TitleShapes, testing::Values(ShapeCase{"Wide", 1}, ShapeCase{"Standard", 0}),
                         [](const testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

// The menu's buttons show a 16:9 title and a phone's portrait title each at its own shape,
// and a long title in a custom colour at the editor's 60 points stays within the page's
// safe width instead of running off it.
TEST_F(PictureShapeE2E, MenuButtonsKeepTheirPicturesShapeAndALongTitleFitsThePage) {
    ASSERT_NO_FATAL_FAILURE(Add("wide.mp4", CircleClip(640, 360), 0));
    ASSERT_NO_FATAL_FAILURE(Add("phone.mp4", CircleClip(360, 640), 90));
    project.SetAspect(1);
    project.SetHasMenu(true);
    project.SetMenuSeconds(0);
    project.SetMenuTplPath((SourceDir() + "/resources/MenuTpl/menus/Ember.menu").c_str());
    project.SetMenuTitle("Summer holidays 2024 by the sea, with the whole family");
    const unsigned long blue = 0xFF0000;  // 0x00BBGGRR
    project.SetMenuFontCustom(true, blue, 60);
    ASSERT_NO_FATAL_FAILURE(Build());

    const DvdContents dvd = ReadDvd(work.file("dvd"));
    ASSERT_TRUE(dvd.ok) << dvd.error;
    const std::string vob = work.file("menu.vob");
    ASSERT_TRUE(CopyMainMenuVob(work.file("dvd"), vob));
    const Picture menu = DecodePicture(vob, 576, 0);
    ASSERT_FALSE(menu.rgb.empty());
    // Menus are 4:3 pictures.
    const double pixelAspect = 4.0 / 3.0 * 576 / 720;
    int videoButtons = 0;
    for (const DvdButton& b : dvd.firstMenuButtons) {
        const std::string command = b.Command();
        if (command != "jump title 1" && command != "jump title 2") continue;
        SCOPED_TRACE(command);
        ++videoButtons;
        const Box circle = menu.Find(Box{b.x0, b.y0, b.x1, b.y1}, &Picture::Green);
        ASSERT_FALSE(circle.Empty());
        EXPECT_NEAR(1.0, ShownShape(circle, pixelAspect), 0.03) << "circle " << circle;
    }
    EXPECT_EQ(2, videoButtons);

    int blueLeft = menu.width, blueRight = -1;
    for (int y = 0; y < menu.height; ++y)
        for (int x = 0; x < menu.width; ++x) {
            const unsigned char* p = menu.At(x, y);
            if (p[2] > 170 && p[0] < 90 && p[1] < 90) {
                blueLeft = std::min(blueLeft, x);
                blueRight = std::max(blueRight, x);
            }
        }
    // The template places the title; its size keeps it within nine tenths of the page's
    // width, so its end stays on the page.
    ASSERT_GE(blueRight, 0) << "the title is drawn";
    EXPECT_LE(blueRight - blueLeft + 1, menu.width * 9 / 10);
    EXPECT_LT(blueRight, menu.width - 4) << "the title's end is on the page";
    EXPECT_GT(blueRight - blueLeft, menu.width * 3 / 4) << "drawn as large as fits, not shrunk";
}

struct BackgroundCase {
    const char* name;
    int width, height;  // of the user's picture, square pixels
    VideoFormat format;
    unsigned aspect;  // of the disc's titles: 0 4:3, 1 16:9
};

void PrintTo(const BackgroundCase& c, std::ostream* out) { *out << c.name; }

class OwnMenuBackgrounds : public PictureShapeE2E, public testing::WithParamInterface<BackgroundCase> {};

// The picture the user chose fills the menu page at its own shape: what lies beyond the
// page's shape on its long side is cut off equally on both sides, with no stretch and no
// bars. Judged on the built disc's menu, seen at the menu's display shape (4:3).
TEST_P(OwnMenuBackgrounds, FillTheMenuPageWithoutStretching) {
    const BackgroundCase& c = GetParam();
    const double radius = 0.3;  // of the picture's shorter side: the circle stays inside the kept part
    const std::string own = work.file("own background.png");
    std::string log;
    ASSERT_TRUE(MakeCirclePicture(own, c.width, c.height, radius, &log)) << log;
    // The template's only button lies in a corner, away from the circle.
    const std::string page = "<BACKGROUND file='bg.png'/><VIDEOBTS><BUTTON name='v1' left='16' top='16' width='48' "
                             "height='32' file='b.png'/></VIDEOBTS>";
    WriteTemplateFolder(work.file("Plain.menu"),
                        {{"bg.png", PngBytes(720, 576, 0x402010)},
                         {"b.png", PngBytes(48, 32, 0xFFFFFF)},
                         {"Menu.xml", "<MENU name='Plain'><PAL>" + page + "</PAL><NTSC>" + page + "</NTSC></MENU>"}});
    ClipSpec clip;
    clip.seconds = 0.6;
    clip.audio = false;
    ASSERT_NO_FATAL_FAILURE(Add("clip.mp4", clip, 0));
    project.SetVideoFormat(c.format);
    project.SetAspect(c.aspect);
    project.SetHasMenu(true);
    project.SetMenuSeconds(0);
    project.SetMenuTplPath(work.file("Plain.menu").c_str());
    project.SetMenuBackPictureCustom(true, own.c_str());
    ASSERT_NO_FATAL_FAILURE(Build());

    const std::string vob = work.file("menu.vob");
    ASSERT_TRUE(CopyMainMenuVob(work.file("dvd"), vob));
    const int frameHeight = c.format == NTSC ? 480 : 576;
    const Picture menu = DecodePicture(vob, frameHeight, 0);
    ASSERT_FALSE(menu.rgb.empty());
    const double shown = 4.0 / 3.0;
    const Box circle = menu.Find(menu.Whole(), &Picture::Green);
    ASSERT_FALSE(circle.Empty());
    EXPECT_NEAR(1.0, ShownShape(circle, shown * frameHeight / menu.width), 0.05) << "circle " << circle;
    EXPECT_NEAR(menu.width / 2.0, (circle.left + circle.right + 1) / 2.0, 6) << "cut equally left and right";
    EXPECT_NEAR(frameHeight / 2.0, (circle.top + circle.bottom + 1) / 2.0, 6) << "cut equally above and below";
    // Only the long side is cut: the whole short side fills the page, so the circle takes the
    // same share of the page's height as of the kept part's.
    const double keptHeight = std::min<double>(c.height, c.width / shown);
    EXPECT_NEAR(2 * radius * std::min(c.width, c.height) / keptHeight,
                static_cast<double>(circle.Height()) / frameHeight, 0.03) << "circle " << circle;
    // No bars: the picture's grey reaches every edge of the page.
    const int edges[][2] = {{360, 1}, {360, frameHeight - 2}, {1, frameHeight / 2}, {718, frameHeight / 2}};
    for (const auto& e : edges) EXPECT_TRUE(menu.Lit(e[0], e[1])) << e[0] << "," << e[1];
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, OwnMenuBackgrounds,
    testing::Values(BackgroundCase{"Wide", 1920, 1080, PAL, 1}, BackgroundCase{"Standard", 1024, 768, PAL, 1},
                    BackgroundCase{"Portrait", 1080, 1920, PAL, 1}, BackgroundCase{"WideOnNtsc", 1920, 1080, NTSC, 0}),
    [](const testing::TestParamInfo<BackgroundCase>& i) { return std::string(i.param.name); });

}  // namespace
