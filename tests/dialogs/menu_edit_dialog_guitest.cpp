// The menu editor on the shipped skin, templates and language: its template rows, the
// options it edits, what it hands back on OK and what it leaves alone otherwise.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/cmndata.h>
#include <wx/colourdata.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <deque>
#include <memory>

#include "AButton.h"
#include "dialog_test_fixture.h"
#include "AppPref.h"
#include "Language.h"
#include "MenuEditDialog.h"
#include "MenuEditSession.h"
#include "MenuTemplateCatalog.h"
#include "Skin.h"
#include "VarnListCtrl.h"
#include "media_fixtures.h"
#include "run_command.h"
#include "test_bundle.h"

namespace {

// The choosers answer as a user would: the next colour or file of the script, or
// Cancel when the script has none. What they were asked is kept for the checks.
struct ChooserScript {
    // Answers for the colour chooser, taken from the front one per call, so the order of this
    // deque is the order in which successive clicks are answered.
    static std::deque<wxColour> colours;
    // Answers for the file chooser, in the same one-per-call order; loading {music, background}
    // makes the first file click get the music and the second get the picture.
    static std::deque<wxString> files;
    // Every filter the dialog passed, in call order, including calls answered with Cancel, so a
    // test can see how many file requests were made and of which kind.
    static std::vector<wxString> filtersAsked;
    // The colour data as the dialog set it up, copied before the scripted answer is written into
    // it, so checks see the dialog's request rather than the reply.
    static std::vector<wxColourData> coloursAsked;

    // The request is recorded before the script is looked at. An empty script returns false with
    // `data` untouched, which the dialog must treat as a Cancel.
    static bool Colour(wxWindow*, wxColourData& data) {
        coloursAsked.push_back(data);
        if (colours.empty()) return false;
        data.SetColour(colours.front());
        colours.pop_front();
        return true;
    }
    // As with Colour, an empty script returns false and leaves `*path` unwritten, which stands for
    // a chooser the user left.
    static bool File(wxWindow*, const wxString&, const wxString& filter, wxString* path) {
        filtersAsked.push_back(filter);
        if (files.empty()) return false;
        *path = files.front();
        files.pop_front();
        return true;
    }
    // The containers are static and shared by every test in the process, so they are emptied here
    // before the hooks are swapped in; otherwise leftover answers would leak from one test into
    // the next.
    static void Install() {
        colours.clear();
        files.clear();
        filtersAsked.clear();
        coloursAsked.clear();
        // These hooks are static members, so every editor built from here until Remove uses the
        // script and never opens a real chooser.
        CMenuEditDialog::s_askColour = Colour;
        CMenuEditDialog::s_askFile = File;
    }
    // Puts back the chooser-backed functions; TearDown calls this so that later suites get real
    // choosers again.
    static void Remove() {
        CMenuEditDialog::s_askColour = CMenuEditDialog::AskColourWithChooser;
        CMenuEditDialog::s_askFile = CMenuEditDialog::AskFileWithChooser;
    }
};
// Static data members declared in the struct need these out-of-class definitions.
std::deque<wxColour> ChooserScript::colours;
std::deque<wxString> ChooserScript::files;
std::vector<wxString> ChooserScript::filtersAsked;
std::vector<wxColourData> ChooserScript::coloursAsked;

struct Rgb {
    int r, g, b;
};

// Pixels of the bitmap within `tolerance` of the colour in every channel.
int CountNear(const wxBitmap& bitmap, Rgb c, int tolerance) {
    // An invalid bitmap counts as zero matches, so a check on a missing preview fails on the count
    // instead of reading an empty image.
    if (!bitmap.IsOk()) return 0;
    const wxImage image = bitmap.ConvertToImage();
    int count = 0;
    // Each channel is tested on its own. With the colour (0x20, 0xA0, 0x40) and a tolerance of 24,
    // red 8..56, green 136..184 and blue 40..88 all count.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (std::abs(image.GetRed(x, y) - c.r) <= tolerance && std::abs(image.GetGreen(x, y) - c.g) <= tolerance &&
                std::abs(image.GetBlue(x, y) - c.b) <= tolerance)
                ++count;
    return count;
}

// Lists the folder's files, descending into subfolders, as full paths.
std::vector<wxString> Listing(const wxString& folder) {
    wxArrayString names;
    wxDir::GetAllFiles(folder, &names, wxString(), wxDIR_FILES | wxDIR_DIRS);
    std::vector<wxString> sorted(names.begin(), names.end());
    // The listing is sorted so that two listings of an unchanged tree compare equal whatever order
    // the file system enumerates in.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

class MenuEditorTest : public DialogTest {
protected:
    // The template folder is recorded and the script is installed before any test builds a dialog,
    // so no test can reach a real chooser.
    void SetUp() override {
        menuTplDir = wxString::FromUTF8(bundle.menuTplDir().c_str());
        ChooserScript::Install();
    }
    void TearDown() override { ChooserScript::Remove(); }

    // The row is the last constructor argument, and -1 preselects nothing; Open(2) in
    // ThePreselectedRowIsTheFirstSelection shows a row here choosing that template.
    std::unique_ptr<CMenuEditDialog> Open(int row = -1) {
        return std::make_unique<CMenuEditDialog>(nullptr, wxID_ANY, "Edit", wxPoint(20, 20), wxSize(50, 50),
                                                 wxDEFAULT_DIALOG_STYLE, row);
    }
    static VARNHOLT::wxVarnListCtrl* List(wxDialog* d) {
        // A control that is absent, or that has another type, yields nullptr from the
        // dynamic_cast.
        return dynamic_cast<VARNHOLT::wxVarnListCtrl*>(d->FindWindow(CMenuEditDialog::ID_LIST_MENU));
    }
    static wxTextCtrl* Field(wxDialog* d, int id) { return dynamic_cast<wxTextCtrl*>(d->FindWindow(id)); }
    static wxCheckBox* Box(wxDialog* d, int id) { return dynamic_cast<wxCheckBox*>(d->FindWindow(id)); }
    static AButton* ImageButton(wxDialog* d, int id) { return dynamic_cast<AButton*>(d->FindWindow(id)); }
    // What a click on a control delivers to the dialog.
    static void Click(wxDialog* d, int id) {
        // A button command is sent straight to the dialog's handlers, so a hidden or unlaid-out
        // button is no obstacle.
        wxCommandEvent click(wxEVT_BUTTON, id);
        d->ProcessWindowEvent(click);
    }
    static void SetCheck(wxDialog* d, int id, bool on) {
        // The box is set first and then the event carries the same state, so a handler that reads
        // either the control or the event sees one value.
        Box(d, id)->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetInt(on);
        d->ProcessWindowEvent(event);
    }
    // Row numbers whose selected flag is set, in ascending order; an empty vector means nothing is
    // highlighted.
    static std::vector<long> SelectedRows(wxDialog* d) {
        std::vector<long> rows;
        auto* list = List(d);
        for (long i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemState(i, wxLIST_STATE_SELECTED)) rows.push_back(i);
        return rows;
    }
    // Returns -1 when no row has that file name. Callers assert a result above 0, which also rules
    // out row 0, the no-menu row.
    int RowOf(CMenuEditDialog* d, const wxString& fileName) {
        for (int i = 0; i < d->GetRowCount(); ++i)
            if (d->GetRowFileName(i) == fileName) return i;
        return -1;
    }
    // A folder template; an empty `background` gives a template whose page cannot be drawn.
    void WriteFolderTemplate(const std::string& name, const std::string& rootAttributes,
                             const std::string& background) {
        const std::string folder = bundle.menuTplDir() + "/menus/" + name;
        // With `-p`, a folder that already exists is no failure.
        ASSERT_EQ(0, RunCommand({"mkdir", "-p", folder}).exitCode);
        // p.png is always written, so a `preview="p.png"` attribute resolves to a real file.
        ASSERT_TRUE(MakePictureFile(folder + "/p.png"));
        // `rootAttributes` is spliced into the MENU tag verbatim, which lets tests plant names and
        // previews that look like paths.
        std::string xml = "<MENU " + rootAttributes + ">";
        // Only a non-empty background gets a picture and a PAL entry; without one the template
        // lists but its page cannot be drawn.
        if (!background.empty()) {
            ASSERT_TRUE(MakePictureFile(folder + "/" + background));
            xml += "<PAL><BACKGROUND file=\"" + background + "\"/></PAL>";
        }
        WriteWholeFile(folder + "/Menu.xml", xml + "</MENU>");
    }
    static bool MakePictureFile(const std::string& path, const std::string& colour = "0x405060") {
        // The ffmpeg lavfi colour source renders one 720x576 frame of the given colour, and
        // success is judged by exit code 0 alone.
        return RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                           "color=c=" + colour + ":s=720x576", "-frames:v", "1", path})
                   .exitCode == 0;
    }

    wxString menuTplDir;
};

// The expected file names in sorted order; editor row i + 1 must carry SHIPPED[i].
const std::vector<wxString> SHIPPED = {"Aurora", "Ember", "Meadow", "Slate"};

TEST_F(MenuEditorTest, ListsNoMenuThenEveryShippedTemplateInSortedOrder) {
    auto editor = Open();
    // Row 0 is the no-menu row with an empty file name, and each shipped template follows it.
    ASSERT_EQ(1 + SHIPPED.size(), static_cast<size_t>(editor->GetRowCount()));
    EXPECT_EQ("no menu", editor->GetRowName(0));
    EXPECT_EQ("", editor->GetRowFileName(0));
    for (size_t i = 0; i < SHIPPED.size(); ++i) EXPECT_EQ(SHIPPED[i], editor->GetRowFileName(i + 1));
    EXPECT_EQ(editor->GetRowCount(), List(editor.get())->GetItemCount());
    // Each row has exactly one list item and one image, so image i belongs to row i.
    EXPECT_EQ(editor->GetRowCount(), List(editor.get())->GetImageList(wxIMAGE_LIST_NORMAL)->GetImageCount());
    // The catalog the main window's panel uses gives the same rows.
    const auto entries = ListMenuTemplates(menuTplDir);
    // The catalog has no no-menu entry, so catalog entry i lines up with editor row i + 1.
    ASSERT_EQ(SHIPPED.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(editor->GetRowFileName(i + 1), entries[i].fileName);
        EXPECT_EQ(editor->GetRowName(i + 1), entries[i].title);
    }
}

TEST_F(MenuEditorTest, NamesFromTheStoreNeverLeadOutsideTheTemplatesFolder) {
    // A preview that points outside its template, and a template name that looks like a path.
    ASSERT_TRUE(MakePictureFile(bundle.menuTplDir() + "/menus/outside.png"));
    // outside.png exists on disk one level above the template, so leaving "Escape" out depends on
    // where its preview points and not on the preview being missing.
    WriteFolderTemplate("Escape.menu", "name=\"Escape\" preview=\"../outside.png\"", "bg.png");
    WriteFolderTemplate("Named.menu", "name=\"../../../etc/passwd\" preview=\"p.png\"", "bg.png");
    auto editor = Open();
    EXPECT_EQ(-1, RowOf(editor.get(), "Escape")) << "its preview lies outside the template";
    const int named = RowOf(editor.get(), "Named");
    ASSERT_GT(named, 0);
    EXPECT_EQ("../../../etc/passwd", editor->GetRowName(named)) << "a name is only a label";
    // A template path from another folder is matched by its file name and rebased onto the
    // templates folder.
    editor->SetMenus(true, "/elsewhere/Named.menu", false, "", "", false, 0, false, "");
    EXPECT_EQ(menuTplDir + "/menus/Named.menu", editor->GetChoices().templatePath);

    const struct {
        const char* fileName;
        const char* path;
    } cases[] = {
        {"Aurora", "/menus/Aurora.menu"},
        {"../../etc/passwd", "/menus/passwd.menu"},
        {"a/b/../../../x", "/menus/x.menu"},
    };
    // Only the last path component survives: "a/b/../../../x" gives "x" and so menus/x.menu, and
    // "../../etc/passwd" gives menus/passwd.menu.
    for (const auto& c : cases) EXPECT_EQ(menuTplDir + c.path, MenuTemplatePath(menuTplDir, c.fileName)) << c.fileName;
}

TEST_F(MenuEditorTest, WritesNothingIntoTheTemplatesFolder) {
    // A snapshot of the tree taken before anything opens.
    const auto before = Listing(menuTplDir);
    {
        // The editor lives in this block so that it is destroyed, together with anything it does
        // on destruction, before the second listing is taken.
        auto editor = Open(1);
        editor->SetMenus(true, menuTplDir + "/menus/Slate.menu", false, "", "Title", false, 0, false, "");
        EXPECT_TRUE(editor->GetResultPicture().IsOk());
    }
    ListMenuTemplates(menuTplDir);
    EXPECT_EQ(before, Listing(menuTplDir));
}

TEST_F(MenuEditorTest, MissingPicturesShowNothingAndKeepRowsAligned) {
    // Deleting the no-menu picture leaves row 0, where the editor opens, with nothing to draw.
    ASSERT_EQ(0, std::remove((bundle.menuTplDir() + "/menus/000_nonemenu.jpg").c_str()));
    WriteFolderTemplate("Undrawable.menu", "name=\"Undrawable\" preview=\"p.png\"", "");
    auto editor = Open();
    EXPECT_FALSE(editor->GetViewPicture().IsOk());
    EXPECT_FALSE(editor->GetResultPicture().IsOk());
    // Missing pictures still take an image slot each, so every row keeps its image aligned.
    EXPECT_EQ(editor->GetRowCount(), List(editor.get())->GetImageList(wxIMAGE_LIST_NORMAL)->GetImageCount());
    const int undrawable = RowOf(editor.get(), "Undrawable");
    ASSERT_GT(undrawable, 0);
    auto* list = List(editor.get());
    // Selecting through the list control is what drives the dialog's choice of template.
    list->SetItemState(undrawable, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(editor->GetChoices().templateChosen);
    EXPECT_FALSE(editor->GetViewPicture().IsOk()) << "a template without a page";
    EXPECT_FALSE(editor->GetResultPicture().IsOk());
    // Update forces a paint while both bitmaps are invalid.
    editor->Update();  // paints with nothing to draw

    // A template that went away after the list was made shows nothing either, not the
    // page of the template shown before it.
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(editor->GetViewPicture().IsOk());
    ASSERT_EQ(0, RunCommand({"rm", "-r", bundle.menuTplDir() + "/menus/Undrawable.menu"}).exitCode);
    // Clearing the state first makes the next set a fresh selection of the same row, so the dialog
    // reloads it from disk.
    list->SetItemState(undrawable, 0, wxLIST_STATE_SELECTED);
    list->SetItemState(undrawable, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_FALSE(editor->GetViewPicture().IsOk());
    EXPECT_FALSE(editor->GetResultPicture().IsOk());
    editor->Update();  // paints with nothing to draw
}

// NoMenu highlights row 0. A Slate path from elsewhere is rebased and highlights row 4, Slate
// being fourth in SHIPPED. An unknown template highlights nothing, keeps its path, disables the
// controls and has no picture.
TEST_F(MenuEditorTest, OpeningTakesTheCallersChoices) {
    struct Case {
        const char* name;
        bool chosen;
        wxString path;
        std::vector<long> highlighted;
        bool chosenAfter;
        wxString pathAfter;
        bool controlsOn;
        bool picture;  // an unknown template cannot be drawn
    };
    const wxString slate = menuTplDir + "/menus/Slate.menu";
    const Case cases[] = {
        {"NoMenu", false, "", {0}, false, "", false, true},
        {"TemplateInAnotherFolder", true, "/old/place/Slate.menu", {4}, true, slate, true, true},
        {"UnknownTemplate", true, "/old/place/Gone.menu", {}, true, "/old/place/Gone.menu", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = Open();
        editor->SetMenus(c.chosen, c.path, false, "", "", false, 0, false, "");
        // Update-UI handlers are run so that the enabled states are current before they are
        // checked.
        editor->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(c.highlighted, SelectedRows(editor.get()));
        EXPECT_EQ(c.chosenAfter, editor->GetChoices().templateChosen);
        EXPECT_EQ(c.pathAfter, editor->GetChoices().templatePath);
        EXPECT_EQ(c.controlsOn, Box(editor.get(), CMenuEditDialog::ID_CHECK_MUSIC)->IsEnabled());
        EXPECT_EQ(c.controlsOn, Field(editor.get(), CMenuEditDialog::ID_TEXT_TOPIC)->IsEnabled());
        EXPECT_EQ(c.controlsOn, ImageButton(editor.get(), CMenuEditDialog::ID_BUTTON_TOPIC)->IsButtonEnabled());
        // The music browse button follows its box, and SetMenus passed false for music, so it is
        // off in every case.
        EXPECT_FALSE(ImageButton(editor.get(), CMenuEditDialog::ID_BUTTON_MUSIC)->IsButtonEnabled())
            << "browse follows its box, which is clear";
        EXPECT_EQ(c.picture, editor->GetResultPicture().IsOk());
        if (c.picture) {
            EXPECT_EQ(CMenuEditDialog::RESULT_WIDTH, editor->GetResultPicture().GetWidth());
        }
    }
}

// Row 2 is SHIPPED[1], Ember, because row 0 is the no-menu row.
TEST_F(MenuEditorTest, ThePreselectedRowIsTheFirstSelection) {
    auto editor = Open(2);
    EXPECT_TRUE(editor->GetChoices().templateChosen);
    EXPECT_EQ(menuTplDir + "/menus/" + SHIPPED[1] + ".menu", editor->GetChoices().templatePath);
    EXPECT_TRUE(SelectedRows(editor.get()).empty()) << "the first selection highlights nothing";
}

TEST_F(MenuEditorTest, EditsMusicBackgroundColourAndTitle) {
    TempDir media;
    const std::string background = media.file("green.png");
    ASSERT_TRUE(MakePictureFile(background, "0x20A040"));
    const std::string music = media.file("tune.mp3");
    auto editor = Open();
    editor->SetMenus(true, menuTplDir + "/menus/Aurora.menu", false, "", "", false, 0, false, "");
    wxDialog* d = editor.get();

    SetCheck(d, CMenuEditDialog::ID_CHECK_MUSIC, true);
    // Both files are scripted before any click, so the music button takes `music` and the picture
    // button takes `background`.
    ChooserScript::files = {music, background};
    Click(d, CMenuEditDialog::ID_BUTTON_MUSIC);
    SetCheck(d, CMenuEditDialog::ID_CHECK_PICTURE, true);
    Click(d, CMenuEditDialog::ID_BUTTON_PICTURE);
    ChooserScript::colours = {wxColour(250, 20, 10)};
    Click(d, CMenuEditDialog::ID_BUTTON_TOPIC);
    // The colour chooser opens in full mode with the greys as custom colours.
    ASSERT_EQ(1u, ChooserScript::coloursAsked.size());
    EXPECT_TRUE(ChooserScript::coloursAsked[0].GetChooseFull());
    // The custom colours are greys in steps of 16: slot 0 is black and slot 15 is (240, 240, 240).
    for (int i = 0; i < 16; ++i) EXPECT_EQ(wxColour(16 * i, 16 * i, 16 * i), ChooserScript::coloursAsked[0].GetCustomColour(i));
    // A chooser ended otherwise changes nothing.
    Click(d, CMenuEditDialog::ID_BUTTON_TOPIC);
    Click(d, CMenuEditDialog::ID_BUTTON_PICTURE);
    // Three file requests in all: music, picture, and the cancelled picture.
    EXPECT_EQ((std::vector<wxString>{CMenuEditDialog::MUSIC_FILTER, CMenuEditDialog::PICTURE_FILTER,
                                     CMenuEditDialog::PICTURE_FILTER}),
              ChooserScript::filtersAsked);
    // The typed title is picked up by GetChoices without any further event.
    Field(d, CMenuEditDialog::ID_TEXT_TOPIC)->SetValue("Holiday");

    // `c` is a reference that is read again below, after more edits, so those later checks rely on
    // GetChoices returning storage that the dialog keeps updating.
    const MenuChoices& c = editor->GetChoices();
    EXPECT_TRUE(c.musicOn);
    EXPECT_EQ(music, c.musicPath.ToStdString());
    EXPECT_EQ(music, Field(d, CMenuEditDialog::ID_TEXT_MUSIC)->GetValue().ToStdString());
    EXPECT_TRUE(c.backgroundOn);
    EXPECT_EQ(background, c.backgroundPath.ToStdString());
    EXPECT_TRUE(c.titleColourOn);
    // The colour is packed with red in the low byte: 250 | 20<<8 | 10<<16 = 0x0A14FA.
    EXPECT_EQ(250u | 20u << 8 | 10u << 16, c.titleColour);
    EXPECT_EQ("Holiday", c.titleText);
    // The preview shows the chosen picture behind a title in the chosen colour.
    const wxBitmap& view = editor->GetViewPicture();
    const int area = view.GetWidth() * view.GetHeight();
    // The green picture must fill more than a third of the preview, and more than 20 pixels within
    // 40 of the chosen red must show the title.
    EXPECT_GT(CountNear(view, {0x20, 0xA0, 0x40}, 24), area / 3);
    EXPECT_GT(CountNear(view, {250, 20, 10}, 40), 20);

    // Clearing the boxes takes the music and the picture away again; checking a box
    // alone brings nothing back.
    SetCheck(d, CMenuEditDialog::ID_CHECK_MUSIC, false);
    // Checking the box again after clearing it brings back neither the music path nor the music
    // option.
    SetCheck(d, CMenuEditDialog::ID_CHECK_MUSIC, true);
    SetCheck(d, CMenuEditDialog::ID_CHECK_PICTURE, false);
    EXPECT_FALSE(c.musicOn);
    EXPECT_EQ("", c.musicPath);
    EXPECT_FALSE(c.backgroundOn);
    EXPECT_EQ("", c.backgroundPath);
    // Once the background is gone, under a tenth of the preview may still be near the picture's
    // green.
    EXPECT_LT(CountNear(editor->GetViewPicture(), {0x20, 0xA0, 0x40}, 24), area / 10);
}

struct PictureShape {
    const char* name;
    int width, height;  // square pixels
};

// Lets gtest print a case by its name instead of dumping raw bytes.
void PrintTo(const PictureShape& c, std::ostream* out) { *out << c.name; }

class EditorBackgroundShapes : public MenuEditorTest, public testing::WithParamInterface<PictureShape> {};

// The preview shows the user's own background as the disc will: filling the page at its
// own shape (the page is shown at 4:3, as the preview area is), not stretched over it.
TEST_P(EditorBackgroundShapes, ThePreviewKeepsThePicturesShape) {
    const PictureShape& c = GetParam();
    TempDir media;
    const std::string own = media.file("circle.png");
    std::string log;
    // On failure, the assertion prints the log that MakeCirclePicture filled in.
    ASSERT_TRUE(MakeCirclePicture(own, c.width, c.height, 0.3, &log)) << log;
    WriteFolderTemplate("Plain.menu", "name=\"Plain\" preview=\"p.png\"", "bg.png");
    auto editor = Open();
    editor->SetMenus(true, menuTplDir + "/menus/Plain.menu", false, "", "", false, 0, false, "");
    wxDialog* d = editor.get();
    SetCheck(d, CMenuEditDialog::ID_CHECK_PICTURE, true);
    ChooserScript::files = {wxString::FromUTF8(own)};
    Click(d, CMenuEditDialog::ID_BUTTON_PICTURE);

    const wxImage view = editor->GetViewPicture().ConvertToImage();
    ASSERT_TRUE(view.IsOk());
    // Whatever the picture's own shape, the preview is 4:3 to within 0.01.
    ASSERT_NEAR(4.0 / 3.0, static_cast<double>(view.GetWidth()) / view.GetHeight(), 0.01)
        << "the preview area has the menu's display shape";
    // The bounding box starts inverted, so if no pixel passes the green test, right stays below
    // left and the next assertion fails.
    int left = view.GetWidth(), right = -1, top = view.GetHeight(), bottom = -1;
    for (int y = 0; y < view.GetHeight(); ++y)
        for (int x = 0; x < view.GetWidth(); ++x)
            if (view.GetGreen(x, y) > 150 && view.GetRed(x, y) < 100 && view.GetBlue(x, y) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "the circle is shown";
    // The circle's box must be square to within 5%. Stretching the 1920x1080 picture to 4:3 would
    // give (4/3)/(1920/1080) = 0.75 and fail.
    EXPECT_NEAR(1.0, static_cast<double>(right - left + 1) / (bottom - top + 1), 0.05)
        << "circle (" << left << "," << top << ")-(" << right << "," << bottom << ")";
}

INSTANTIATE_TEST_SUITE_P(Pictures, EditorBackgroundShapes,
                         testing::Values(PictureShape{"Wide", 1920, 1080}, PictureShape{"Standard", 1024, 768},
                                         PictureShape{"Portrait", 1080, 1920}),
                         [](const testing::TestParamInfo<PictureShape>& i) { return std::string(i.param.name); });

TEST_F(MenuEditorTest, TheTitleSurvivesAChangeOfTemplate) {
    auto editor = Open();
    // The packed 0x0000FF is red, its low byte, which is why red pixels are counted below.
    editor->SetMenus(true, menuTplDir + "/menus/Aurora.menu", false, "", "", true, 0x0000FF, false, "");
    Field(editor.get(), CMenuEditDialog::ID_TEXT_TOPIC)->SetValue("Summer");
    auto* list = List(editor.get());
    // Row 0, no menu, clears the template choice before another template is picked.
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_FALSE(editor->GetChoices().templateChosen);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(editor->GetChoices().templateChosen);
    EXPECT_EQ("Summer", Field(editor.get(), CMenuEditDialog::ID_TEXT_TOPIC)->GetValue());
    EXPECT_EQ("Summer", editor->GetChoices().titleText);
    // The title must be drawn on Ember's page in red, more than 20 pixels within 40.
    EXPECT_GT(CountNear(editor->GetViewPicture(), {255, 0, 0}, 40), 20) << "the title is drawn on the new page";
}

// The main window's road: the editor runs modally; OK hands the edits over, any other
// end leaves the caller's choices exactly as they were.
TEST_F(MenuEditorTest, OnlyOkHandsTheEditsBack) {
    MenuChoices original;
    original.templateChosen = true;
    original.templatePath = menuTplDir + "/menus/Ember.menu";
    original.musicOn = true;
    original.musicPath = "/music/old.mp3";
    original.titleText = "Old title";
    original.titleColourOn = true;
    // Packed, this is green; OK must replace it with the blue picked in `edit`.
    original.titleColour = 0x00FF00;

    enum End { OK_BUTTON, CANCEL_BUTTON, CLOSE_BOX };
    for (End end : {CANCEL_BUTTON, CLOSE_BOX, OK_BUTTON}) {
        SCOPED_TRACE(end);
        MenuChoices choices = original;
        wxBitmap picture;
        auto edit = [&] {
            // Modal dialogs are reached by the toolkit's default dialog name, since the dialog is
            // made inside EditMenuChoices.
            auto* d = dynamic_cast<wxDialog*>(wxWindow::FindWindowByName("dialog"));
            ASSERT_NE(nullptr, d);
            // Three edits per run (title, music off, colour), so each way of ending has something
            // to keep or drop.
            Field(d, CMenuEditDialog::ID_TEXT_TOPIC)->SetValue("New title");
            SetCheck(d, CMenuEditDialog::ID_CHECK_MUSIC, false);
            ChooserScript::colours = {wxColour(0, 0, 255)};
            Click(d, CMenuEditDialog::ID_BUTTON_TOPIC);
            if (end == CLOSE_BOX) d->Close();
        };
        if (end == CLOSE_BOX) {
            // The close box needs the toolkit's own modal run.
            modal.Unregister();
            wxTheApp->CallAfter(edit);
        } else {
            // The scripted modal run performs `edit` and then ends the dialog with the given id.
            modal.Script({{end == OK_BUTTON ? wxID_OK : wxID_CANCEL, edit}});
        }
        const bool ok = EditMenuChoices(nullptr, 3, choices, &picture);
        // The script is registered again so that the later runs in this loop are scripted.
        if (end == CLOSE_BOX) modal.Register();
        EXPECT_EQ(end == OK_BUTTON, ok);
        if (end != OK_BUTTON) {
            EXPECT_EQ(original.titleText, choices.titleText);
            EXPECT_TRUE(choices.musicOn);
            EXPECT_EQ(original.musicPath, choices.musicPath);
            EXPECT_EQ(original.titleColour, choices.titleColour);
            // On any end but OK, the picture out-parameter stays unset.
            EXPECT_FALSE(picture.IsOk());
        } else {
            EXPECT_EQ("New title", choices.titleText);
            EXPECT_FALSE(choices.musicOn);
            // The music is switched off, but its old path is not overwritten.
            EXPECT_EQ(original.musicPath, choices.musicPath) << "a path is taken only while its option is on";
            // (0, 0, 255) packed with red in the low byte gives 0xFF0000.
            EXPECT_EQ(0xFF0000u, choices.titleColour);
            EXPECT_EQ(original.templatePath, choices.templatePath);
            ASSERT_TRUE(picture.IsOk());
            EXPECT_EQ(CMenuEditDialog::RESULT_HEIGHT, picture.GetHeight());
        }
    }
}

TEST_F(MenuEditorTest, OkWithNoMenuNamesTheNoMenuPicture) {
    MenuChoices choices;
    // A script with no action just presses OK.
    modal.Script({{wxID_OK, nullptr}});
    // Row -1 preselects nothing, and a null picture pointer is accepted.
    ASSERT_TRUE(EditMenuChoices(nullptr, -1, choices, nullptr));
    // Exactly one modal dialog ran, and it was the menu editor.
    EXPECT_EQ((std::vector<wxString>{"CMenuEditDialog"}), modal.classes);
    EXPECT_FALSE(choices.templateChosen);
    // OK on no menu fills the path with the no-menu picture, even though templateChosen is false.
    EXPECT_EQ(NoMenuPicturePath(menuTplDir), choices.templatePath);
    EXPECT_EQ("", choices.titleText);
}

TEST(MenuEditorFilters, OfferTheFilesTheirEntriesName) {
    struct {
        const char* filter;
        const char* description;
        const char* patterns;
    } cases[] = {
        {CMenuEditDialog::MUSIC_FILTER, "Music Files(*.mp3,*.wma,*.ac3)", "*.mp3;*.wma;*.ac3"},
        {CMenuEditDialog::MUSIC_FILTER, "FLAC Files(*.flac)", "*.flac"},
        {CMenuEditDialog::MUSIC_FILTER, "WAV Files(*.wav,*.au)", "*.au;*wav"},
        {CMenuEditDialog::MUSIC_FILTER, "MP2 Files(*.mp2)", "*.mp2"},
        {CMenuEditDialog::PICTURE_FILTER, "Image Files(*.png,*.jpg,*.bmp)", "*.png;*.jpg;*.bmp"},
    };
    for (const auto& c : cases) {
        wxArrayString descriptions, patterns;
        // The filter is split into parallel arrays of descriptions and patterns, so the index of a
        // description also selects its pattern string.
        wxParseCommonDialogsFilter(c.filter, descriptions, patterns);
        const int at = descriptions.Index(c.description);
        ASSERT_NE(wxNOT_FOUND, at) << c.description;
        EXPECT_EQ(c.patterns, patterns[at]) << c.description;
    }
}

}  // namespace
