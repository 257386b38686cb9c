// A menu made to the user's taste through the main window: a template from the panel, then
// in the menu editor a background picture of our own, a title colour and a title text;
// Burn into a DVD folder, and the menu's picture read back from VIDEO_TS shows the title
// in that colour where the template puts its title and our picture everywhere else.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/colourdata.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "MenuEditDialog.h"
#include "MenuTpl.h"
#include "burn_window_fixture.h"
#include "run_command.h"

namespace {

struct Rgb {
    int r, g, b;
};

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The background: four quarters in colours no template uses, so every point tells which
// part of our picture (and not the template's own) lies there.
const Rgb kQuarters[2][2] = {{{255, 128, 0}, {128, 0, 255}},    // top: orange, violet
                             {{0, 160, 160}, {255, 255, 128}}};  // bottom: teal, pale yellow
const Rgb kTitleGreen = {0, 255, 0};
constexpr int kPageWidth = 720, kPageHeight = 576;

bool MakeQuarteredPicture(const std::string& path) {
    wxImage picture(kPageWidth, kPageHeight);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            const Rgb c = kQuarters[row][column];
            picture.SetRGB(wxRect(column * kPageWidth / 2, row * kPageHeight / 2, kPageWidth / 2, kPageHeight / 2),
                           c.r, c.g, c.b);
        }
    return picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

// The first picture of the menu's video as RGB rows of the PAL frame.
class MenuFrame {
public:
    explicit MenuFrame(const std::string& vob) {
        const CommandResult r = RunCommand({"ffmpeg", "-v", "error", "-nostdin", "-i", "file:" + vob, "-frames:v", "1",
                                            "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "720x576", "pipe:1"});
        if (r.exitCode == 0 && r.output.size() == static_cast<size_t>(kPageWidth) * kPageHeight * 3) m_rgb = r.output;
    }
    bool ok() const { return !m_rgb.empty(); }
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kPageWidth + x) * 3;
        return {static_cast<unsigned char>(m_rgb[i]), static_cast<unsigned char>(m_rgb[i + 1]),
                static_cast<unsigned char>(m_rgb[i + 2])};
    }

private:
    std::string m_rgb;
};

// The choosers of the menu editor answer with the test's picture and colour.
struct EditorChoosers {
    static wxString picture;
    static bool Colour(wxWindow*, wxColourData& data) {
        data.SetColour(wxColour(kTitleGreen.r, kTitleGreen.g, kTitleGreen.b));
        return true;
    }
    static bool File(wxWindow*, const wxString&, const wxString&, wxString* path) {
        *path = picture;
        return true;
    }
    EditorChoosers() {
        CMenuEditDialog::s_askColour = Colour;
        CMenuEditDialog::s_askFile = File;
    }
    ~EditorChoosers() {
        CMenuEditDialog::s_askColour = CMenuEditDialog::AskColourWithChooser;
        CMenuEditDialog::s_askFile = CMenuEditDialog::AskFileWithChooser;
    }
};
wxString EditorChoosers::picture;

// Acts on the menu editor as the user does and leaves it with OK, without showing it.
class MenuEditorUser : public wxModalDialogHook {
public:
    explicit MenuEditorUser(wxString title) : m_title(std::move(title)) { Register(); }
    ~MenuEditorUser() override { Unregister(); }
    int edited = 0;

protected:
    int Enter(wxDialog* dialog) override {
        if (!dynamic_cast<CMenuEditDialog*>(dialog)) return wxID_NONE;
        ++edited;
        auto click = [dialog](int id) {
            wxCommandEvent event(wxEVT_BUTTON, id);
            dialog->ProcessWindowEvent(event);
        };
        auto* pictureBox = dynamic_cast<wxCheckBox*>(dialog->FindWindow(CMenuEditDialog::ID_CHECK_PICTURE));
        pictureBox->SetValue(true);
        wxCommandEvent checked(wxEVT_CHECKBOX, CMenuEditDialog::ID_CHECK_PICTURE);
        checked.SetInt(1);
        dialog->ProcessWindowEvent(checked);
        click(CMenuEditDialog::ID_BUTTON_PICTURE);
        click(CMenuEditDialog::ID_BUTTON_TOPIC);
        dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CMenuEditDialog::ID_TEXT_TOPIC))->SetValue(m_title);
        return wxID_OK;  // the OK button
    }
    void Exit(wxDialog*) override {}

private:
    wxString m_title;
};

}  // namespace

TEST_F(BurnWindowTest, CustomBackgroundTitleColourAndTextReachTheBuiltMenu) {
    Config("videoquality=Low\nvideoformat=PAL\naspectration=4:3\nvideominiature=0\ndeletetemp=0\n");
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    ClipSpec spec;
    spec.seconds = 1;
    AddTitle(window, "clip.mkv", spec);

    const std::string picture = work.file("quarters.png");
    ASSERT_TRUE(MakeQuarteredPicture(picture));
    EditorChoosers choosers;
    EditorChoosers::picture = wxString::FromUTF8(picture);
    ASSERT_TRUE(window->ChooseTemplate("Aurora"));
    {
        MenuEditorUser user("Green Days");
        window->Command(ID_BUTTON_MENU_EDIT);
        ASSERT_EQ(1, user.edited);
    }
    const MenuChoices& menu = ui.Choices();
    ASSERT_TRUE(menu.templateChosen);
    EXPECT_TRUE(menu.backgroundOn);
    EXPECT_TRUE(menu.titleColourOn);
    EXPECT_EQ(0x00FF00u, menu.titleColour);
    EXPECT_EQ("Green Days", menu.titleText);

    std::filesystem::create_directories(work.file("out"));
    window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
    Choose(window, ui.FolderEntry());
    JobWatcher watcher(window);
    PressBurn(window);
    ASSERT_TRUE(watcher.finished) << watcher.message;

    const std::string videoTs = work.file("out/My DVD/VIDEO_TS");
    std::string vob = videoTs + "/VIDEO_TS.VOB";
    if (!std::filesystem::exists(vob)) vob = videoTs + "/VTS_01_0.VOB";
    const MenuFrame frame(vob);
    ASSERT_TRUE(frame.ok()) << "no menu picture in " << vob;

    // Where the template draws its title, read from its own store.
    CMenuTpl tpl;
    ASSERT_TRUE(tpl.LoadMenu(menu.templatePath.utf8_str(), "", PAL, false, nullptr, false));
    ASSERT_EQ(0, tpl.m_align) << "the check below expects a centred title";
    const int titleTop = tpl.m_titleY;
    const int titleBottom = titleTop + 2 * CMenuEditDialog::TITLE_FONT_SIZE;
    // The video buttons show the title's own picture, which may hold green too.
    auto onAVideoButton = [&tpl](int x, int y) {
        for (int i = 0; i < tpl.GetVideoButtonCount(); ++i) {
            const CMenuTplItem* b = tpl.GetVideoButton(i);
            if (x >= b->left && x < b->right && y >= b->top && y < b->bottom) return true;
        }
        return false;
    };
    int green = 0, greenOutside = 0;
    long greenColumns = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            if (!Near(frame.at(x, y), kTitleGreen, 60) || onAVideoButton(x, y)) continue;
            if (y >= titleTop && y < titleBottom) {
                ++green;
                greenColumns += x;
            } else {
                ++greenOutside;
            }
        }
    EXPECT_GT(green, 500) << "the title is drawn in the chosen green";
    EXPECT_LT(greenOutside, 20) << "green only where the title is";
    if (green > 0) {
        EXPECT_NEAR(tpl.m_titleX, greenColumns / green, 40) << "centred where the template says";
    }

    // Our picture behind the page, in the title's band beside the text and in each quarter
    // away from the buttons (the one title's frame is at 100..300 x 130..280).
    struct Point {
        int x, y, row, column;
    };
    const Point points[] = {{30, titleTop + 20, 0, 0},  {690, titleTop + 20, 0, 1}, {40, 200, 0, 0},
                            {680, 200, 0, 1},           {40, 400, 1, 0},            {680, 400, 1, 1},
                            {360 - 40, 470, 1, 0},      {360 + 40, 470, 1, 1}};
    for (const Point& p : points) {
        const Rgb seen = frame.at(p.x, p.y);
        const Rgb wanted = kQuarters[p.row][p.column];
        EXPECT_TRUE(Near(seen, wanted, 40)) << "at " << p.x << "," << p.y << ": " << seen.r << "," << seen.g << ","
                                            << seen.b << " instead of " << wanted.r << "," << wanted.g << ","
                                            << wanted.b;
    }
}
