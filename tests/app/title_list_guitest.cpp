// The title list with real media made by ffmpeg: rows and cells, the total size, moving,
// removing and clearing rows, the enabling rules, the re-estimate on a quality change and
// the 99-title limit of one command.
#include <filesystem>
#include <set>

#include <wx/menu.h>

#include "AButton.h"
#include "ListDataTile.h"
#include "main_window_fixture.h"
#include "media_fixtures.h"
#include "run_command.h"

namespace fs = std::filesystem;

namespace {

// The main window with its choosers and reports answered by the test.
class ScriptedWindow : public CMainDialog {
public:
    using CMainDialog::CMainDialog;
    // These overrides stand in for the file and folder choosers and the two reports, so that
    // commands run without dialogs and each report's arguments can be checked afterwards.
    wxArrayString ChooseFiles() override { return chosen; }
    wxString ChooseFolder() override { return folder; }
    void ShowTitleLimit(int notAdded) override { limitShown.push_back(notAdded); }
    void ShowAddFailures(const wxArrayString& lines) override { reported.push_back(lines); }

    // The ids from ID_MENU_ADD_FILE to ID_MENU_BURN_FOLDER are sent as menu commands and all
    // others as button clicks, so this split depends on the order of those ids.
    void Command(int id, int integer = 0) {
        const MainDialogDriver ui(this);
        if (id >= ID_MENU_ADD_FILE && id <= ID_MENU_BURN_FOLDER)
            ui.Menu(id, integer);
        else
            ui.Click(id, integer);
    }
    // Replaces the earlier choice, unlike adding to `chosen` directly.
    void Choose(std::initializer_list<wxString> paths) {
        chosen.clear();
        for (const wxString& path : paths) chosen.Add(path);
    }
    std::vector<wxTreeItemId> Rows() { return MainDialogDriver(this).Rows(); }
    // Whether the update-UI rules enable the command now.
    bool Enabled(int id) { return MainDialogDriver(this).Enabled(id); }

    wxArrayString chosen;
    wxString folder;
    std::vector<int> limitShown;
    std::vector<wxArrayString> reported;
};

class TitleListTest : public MainWindowTest {
protected:
    // The probe tool is linked into the bundle because probing looks for it beside the executable.
    void SetUp() override {
        MainWindowTest::SetUp();
        // Probing runs the real probe tool beside the executable.
        fs::create_symlink(BuildBundleDir() + "/Contents/MacOS/probethumb", bundle.appDir() + "/Contents/MacOS/probethumb");
    }

    // A failed MakeClip is recorded without stopping the test, and the path is returned anyway.
    std::string Clip(const std::string& name, int width, int height, double seconds, bool audio) {
        ClipSpec spec;
        spec.width = width;
        spec.height = height;
        spec.seconds = seconds;
        spec.audio = audio;
        const std::string path = media.file(name);
        std::string log;
        EXPECT_TRUE(MakeClip(path, spec, &log)) << log;
        return path;
    }

    // Share repeats the window's own size estimate for one file at one quality, so totals can be
    // checked exactly; it returns -1 when the file cannot be opened as a title, and releases the
    // title it opened.
    static double Share(const std::string& path, int quality) {
        TitleFile* title = dvdSimpleProject::OpenTitle(path.c_str());
        if (!title) return -1;
        const double share = CMainDialog::CalcGByteSize(
            dvdSimpleProject::CaculateTitleSize(static_cast<_VIDEO_QUALITY>(quality), title));
        title->Release();
        return share;
    }

    TempDir media;
};

}  // namespace

TEST_F(TitleListTest, AddingGivesOneRowPerReadableFileWithItsCellsAndTheTotal) {
    const std::string standard = Clip("standard clip.mp4", 320, 240, 2.0, true);
    const std::string wide = Clip("wide.mkv", 640, 360, 3.0, false);
    const std::string text = media.file("notes.avi");
    WriteWholeFile(text, "this is not a video");
    auto* window = Open<ScriptedWindow>();
    const MainDialogDriver ui(window);
    // The unreadable file lies between the two clips, so the rows show that it is skipped and that
    // the other files keep their order.
    window->Choose({wxString::FromUTF8(standard), wxString::FromUTF8(text), wxString::FromUTF8(wide)});
    window->Command(ID_BUTTON_ADD_FILE);

    struct Row {
        std::string path, title, size, duration;
    } expected[] = {
        {standard, "standard clip", "320*240", "00:00:02"},
        {wide, "wide", "640*360", "00:00:03"},
    };
    const std::vector<wxTreeItemId> rows = window->Rows();
    ASSERT_EQ(2u, rows.size());
    wxTreeListCtrl* list = ui.TitleList();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each row's picture index is its position plus one, so three pictures in all: the skin's
        // picture and one per row.
        EXPECT_EQ(static_cast<int>(i) + 1, list->GetItemImage(rows[i], 0)) << "entry 0 is the skin's picture";
        EXPECT_EQ(expected[i].title, list->GetItemText(rows[i], 1).utf8_string());
        EXPECT_EQ(expected[i].size, list->GetItemText(rows[i], 2).utf8_string());
        EXPECT_EQ(expected[i].duration, list->GetItemText(rows[i], 4).utf8_string());
        EXPECT_EQ(expected[i].path, list->GetItemText(rows[i], 5).utf8_string());
        EXPECT_EQ("Letterbox", list->GetItemLabelText(rows[i]));
        auto* data = dynamic_cast<ListDataTile*>(list->GetItemData(rows[i]));
        ASSERT_NE(nullptr, data);
        EXPECT_EQ(expected[i].path, data->m_title->path.c_str());
    }
    EXPECT_EQ(3, ui.TitlePictureCount());
    // The total is the sum of the two files' quality-1 estimates.
    EXPECT_DOUBLE_EQ(Share(standard, 1) + Share(wide, 1), window->TotalSize());
    EXPECT_GT(window->TotalSize(), 0);
    // The file that is no video is reported once, alone, with why; no limit was reached.
    ASSERT_EQ(1u, window->reported.size());
    // The report holds one line: language text 0x7652 filled in with the file's path.
    EXPECT_EQ(wxArrayString(1, LangFormat(LangText(0x7652), wxString::FromUTF8(text))), window->reported[0]);
    EXPECT_TRUE(window->limitShown.empty());
}

// A row's thumbnail keeps the shape the video is shown in: it fits inside the list's
// picture cell, centred, with the cell's rest left clear, and a round thing stays round.
struct ThumbnailShapeCase {
    const char* name;
    const char* drawnSize;  // the circle is drawn on square pixels of this size...
    const char* storedAs;   // ...and stored at this size with this pixel shape
    const char* pixelShape;
    int width, height;      // the picture in the 40 x 30 cell
};

// The expected boxes are the 40 x 30 cell scaled to the shown shape: 640x360 gives 40 x 22.5 → 23;
// 320x240 fills 40 x 30; 720x576 with pixel shape 64/45 is shown as 1024x576, which also gives 40
// x 23; 360x640 gives 30 x 30·360/640 = 16.9 → 17.
const ThumbnailShapeCase kThumbnailShapes[] = {
    {"Wide", "640x360", "640:360", "1", 40, 23},
    {"Standard", "320x240", "320:240", "1", 40, 30},
    {"AnamorphicWide", "1024x576", "720:576", "64/45", 40, 23},
    {"Upright", "360x640", "360:640", "1", 17, 30},
};

TEST_F(TitleListTest, ThumbnailsKeepTheShapeTheVideoIsShownIn) {
    auto* window = Open<ScriptedWindow>();
    const MainDialogDriver ui(window);
    for (const ThumbnailShapeCase& c : kThumbnailShapes) {
        SCOPED_TRACE(c.name);
        const std::string path = media.file(std::string(c.name) + ".mkv");
        // The filters draw a black disc of radius min(W,H)/2.5 on a white frame of drawnSize, then
        // scale the frame to storedAs and tag it with pixelShape. In the anamorphic case the
        // stored disc is squashed, and it becomes round again only if the pixel shape is honoured.
        const CommandResult made = RunCommand(
            {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
             std::string("color=c=white:d=1:s=") + c.drawnSize +
                 ",format=gray,geq=lum='if(lt(hypot(X-W/2\\,Y-H/2)\\,min(W\\,H)/2.5)\\,0\\,255)'" +
                 ",scale=" + c.storedAs + ",setsar=" + c.pixelShape + ",format=yuv420p",
             "-c:v", "mpeg4", "-q:v", "2", path});
        ASSERT_EQ(0, made.exitCode) << made.output;
        window->Choose({wxString::FromUTF8(path)});
        window->Command(ID_BUTTON_ADD_FILE);
        // Rows build up over the cases, so the row just added is the last one.
        const wxTreeItemId row = window->Rows().back();
        wxImageList* pictures = ui.TitleList()->GetImageList();
        const wxImage shown = pictures->GetBitmap(ui.TitleList()->GetItemImage(row, 0)).ConvertToImage();
        ASSERT_EQ(wxSize(40, 30), shown.GetSize());

        // The picture's box: every pixel that is not left clear; the circle's box: the dark ones.
        const auto clear = [&](int x, int y) {
            // With alpha, only fully transparent pixels count as clear; without alpha or a mask,
            // no pixel counts, and the picture's box becomes the whole cell.
            if (shown.HasAlpha()) return shown.GetAlpha(x, y) == 0;
            return shown.HasMask() && shown.GetRed(x, y) == shown.GetMaskRed() &&
                   shown.GetGreen(x, y) == shown.GetMaskGreen() && shown.GetBlue(x, y) == shown.GetMaskBlue();
        };
        // Both boxes start empty, and each Union with a one-pixel rectangle grows them to the
        // bounding box.
        wxRect picture, circle;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                if (clear(x, y)) continue;
                picture.Union(wxRect(x, y, 1, 1));
                // The disc is black on white, so a low red value marks one of its pixels.
                if (shown.GetRed(x, y) < 128) circle.Union(wxRect(x, y, 1, 1));
            }
        EXPECT_NEAR(c.width, picture.width, 1);
        EXPECT_NEAR(c.height, picture.height, 1);
        // The left and right margins must match within a pixel: for the upright case, (40 − 17) /
        // 2 = 11.5, so x is 11 or 12.
        EXPECT_NEAR(40 - picture.GetRight() - 1, picture.x, 1) << "centred across";
        EXPECT_NEAR(30 - picture.GetBottom() - 1, picture.y, 1) << "centred down";
        // A disc at least 5 pixels tall makes the width-to-height ratio meaningful, and a ratio
        // within 0.2 of 1 means it was not stretched.
        ASSERT_GT(circle.height, 4);
        EXPECT_NEAR(1.0, static_cast<double>(circle.width) / circle.height, 0.2) << circle.width << "x" << circle.height;
    }
}

TEST_F(TitleListTest, RowsMoveGoAndFollowTheEnablingRules) {
    std::vector<std::string> clips;
    for (const char* name : {"one.mp4", "two.mp4", "three.mp4"}) clips.push_back(Clip(name, 160, 120, 1.0, true));
    auto* window = Open<ScriptedWindow>();
    const MainDialogDriver ui(window);
    // The enabling state of these commands is compared as a whole set after each change to the
    // list.
    const int rules[] = {ID_MENU_SELECT_ALL, ID_MENU_INVERT, ID_MENU_CLEAR, ID_BUTTON_CLEAR, ID_BUTTON_UP, ID_MENU_UP,
                         ID_BUTTON_DOWN, ID_MENU_DOWN, ID_BUTTON_DELETE, ID_MENU_REMOVE, ID_BUTTON_START_VIEW,
                         ID_BUTTON_STOP_VIEW, ID_SLIDER, ID_BUTTON_NEXT, ID_BUTTON_PREVIOUS, ID_BUTTON_BURN,
                         ID_MENU_BURN, wxID_PREFERENCES};
    auto enabledSet = [&] {
        std::set<int> on;
        for (int id : rules)
            if (window->Enabled(id)) on.insert(id);
        return on;
    };
    // Burn and Preferences stay on even with an empty list.
    const std::set<int> always = {ID_BUTTON_BURN, ID_MENU_BURN, wxID_PREFERENCES};
    EXPECT_EQ(always, enabledSet()) << "an empty list";

    // Added straight to `chosen`, which keeps all three clips for the second Add File further
    // down.
    for (const std::string& clip : clips) window->chosen.Add(wxString::FromUTF8(clip));
    window->Command(ID_MENU_ADD_FILE);
    std::vector<wxTreeItemId> rows = window->Rows();
    ASSERT_EQ(3u, rows.size());
    wxTreeListCtrl* list = ui.TitleList();
    auto names = [&] {
        std::string out;
        for (const wxTreeItemId& row : window->Rows()) out += list->GetItemText(row, 1).utf8_string() + " ";
        return out;
    };

    // With rows but no selection, only select-all, invert and the two clears are added.
    std::set<int> listed = always;
    listed.insert({ID_MENU_SELECT_ALL, ID_MENU_INVERT, ID_MENU_CLEAR, ID_BUTTON_CLEAR});
    EXPECT_EQ(listed, enabledSet()) << "rows, none selected";

    // The first two selected: the second's previous row is selected too, so Up has
    // nothing to do; Down has.
    list->SelectItem(rows[0], wxTreeItemId(), true);
    // Passing false here keeps the first row selected too.
    list->SelectItem(rows[1], wxTreeItemId(), false);
    // Stop, the slider and next/previous stay off, because no preview has been started.
    std::set<int> twoSelected = listed;
    twoSelected.insert({ID_BUTTON_DOWN, ID_MENU_DOWN, ID_BUTTON_DELETE, ID_MENU_REMOVE, ID_BUTTON_START_VIEW});
    EXPECT_EQ(twoSelected, enabledSet()) << "first two selected";

    // Down moves both selected rows past "three"; Up brings them back, and both rows stay
    // selected.
    window->Command(ID_BUTTON_DOWN);
    EXPECT_EQ("three one two ", names());
    window->Command(ID_MENU_UP);
    EXPECT_EQ("one two three ", names());

    // Invert selects exactly the others.
    window->Command(ID_MENU_INVERT);
    // Since "one" and "two" are still selected, the invert leaves only "three" selected.
    wxArrayTreeItemIds selected;
    ASSERT_EQ(1u, list->GetSelections(selected));
    EXPECT_EQ("three", list->GetItemText(selected[0], 1));

    // Removing the selected row takes its share off the total; removing the rest one by
    // one brings it back to exactly 0.
    const double before = window->TotalSize();
    window->Command(ID_BUTTON_DELETE);
    EXPECT_EQ("one two ", names());
    // Exactly one share is taken off the total, with no estimate made again.
    EXPECT_DOUBLE_EQ(before - Share(clips[2], 1), window->TotalSize());
    window->Command(ID_MENU_SELECT_ALL);
    window->Command(ID_MENU_REMOVE);
    EXPECT_TRUE(window->Rows().empty());
    EXPECT_EQ(0.0, window->TotalSize());

    // Clear empties the list; the image list keeps its pictures so indexes stay valid.
    window->Command(ID_BUTTON_ADD_FILE);
    // The chooser still holds the three clips from before.
    EXPECT_EQ(3u, window->Rows().size());
    window->Command(ID_BUTTON_CLEAR);
    EXPECT_TRUE(window->Rows().empty());
    EXPECT_EQ(0.0, window->TotalSize());
    // The pictures count 1 + 3 + 3: the skin's picture, then one per row from each of the two
    // adds.
    EXPECT_EQ(7, ui.TitlePictureCount());
    EXPECT_EQ(always, enabledSet()) << "cleared";
}

// The same clip is added twice, so after each change the total must be two shares at the new
// quality. The stored text "high" maps to the same quality as "High".
TEST_F(TitleListTest, AQualityChangeEstimatesEveryTitleAgain) {
    const std::string clip = Clip("q.mp4", 320, 240, 2.0, true);
    auto* window = Open<ScriptedWindow>();
    window->Choose({wxString::FromUTF8(clip), wxString::FromUTF8(clip)});
    window->Command(ID_BUTTON_ADD_FILE);
    const struct {
        const char* stored;
        int quality;
    } cases[] = {{"Low", 3}, {"Medium", 2}, {"high", 1}, {"High", 1}};
    for (const auto& c : cases) {
        g_pref->PutString("videoquality", c.stored, "DVDConfig");
        // Processing the event directly re-estimates synchronously, before the check that follows.
        wxCusterEvent changed(wxEVT_COMMAND_CUSTEREVENT, EVT_QUALITY_CHANGED);
        window->GetEventHandler()->ProcessEvent(changed);
        EXPECT_DOUBLE_EQ(2 * Share(clip, c.quality), window->TotalSize()) << c.stored;
    }
}

TEST_F(TitleListTest, OneCommandAddsAtMost99TitlesAndStillReportsFailuresAndLeftovers) {
    const std::string clip = Clip("base.mp4", 96, 64, 0.5, false);
    const std::string broken = media.file("broken.mp4");
    WriteWholeFile(broken, "not a video");
    wxArrayString paths;
    paths.Add(wxString::FromUTF8(broken));
    // paths[0] is the broken file and paths[1..102] are copies: the copies at paths[1..99] fill
    // the 99 titles, and paths[100..102] are the three left over, which is why the limit report
    // says 3. The broken file does not count toward the 99.
    for (int i = 0; i < 102; ++i) {
        const std::string copy = media.file("clip" + std::to_string(1000 + i) + ".mp4");
        fs::copy_file(clip, copy);
        paths.Add(wxString::FromUTF8(copy));
    }
    auto* window = Open<ScriptedWindow>();
    window->chosen = paths;
    window->Command(ID_BUTTON_ADD_FILE);
    EXPECT_EQ(99u, window->Rows().size());
    ASSERT_EQ(std::vector<int>{3}, window->limitShown);
    ASSERT_EQ(1u, window->reported.size());
    const wxArrayString& report = window->reported[0];
    ASSERT_EQ(4u, report.size()) << "the failure, then the three files after the 99th";
    EXPECT_EQ(LangFormat(LangText(0x7652), wxString::FromUTF8(broken)), report[0]);
    EXPECT_EQ(paths[100], report[1]);
    EXPECT_EQ(paths[102], report[3]);
    // Only the 99 added copies count toward the total.
    EXPECT_DOUBLE_EQ(99 * Share(clip, 1), window->TotalSize());

    // The limit counts per command.
    window->Choose({paths[1], paths[2]});
    // Two more rows are added after 99 already, reaching 101, so the limit applies to each
    // command, not to the whole list; adding files that are already listed is accepted.
    window->Command(ID_BUTTON_ADD_FILE);
    EXPECT_EQ(101u, window->Rows().size());
}

// Only files whose names contain a dot are listed: "clip", the folder "sub.dir" and the name
// starting with a dot are left out. "C.avi" comes before "a.b.mov", so the ordering puts capitals
// first. An empty path and a missing folder both give an empty list.
TEST(TitleListFolder, ListsTheFilesWithADotInNameOrder) {
    TempDir folder;
    for (const char* name : {"b.mp4", "clip", "a.b.mov", ".hidden.mp4", "C.avi"}) WriteWholeFile(folder.file(name), "x");
    fs::create_directory(folder.file("sub.dir"));
    const wxArrayString files = CMainDialog::ListFolderFiles(wxString::FromUTF8(folder.path()));
    std::vector<std::string> names;
    for (const wxString& path : files) names.push_back(fs::path(path.utf8_string()).filename().string());
    EXPECT_EQ((std::vector<std::string>{"C.avi", "a.b.mov", "b.mp4"}), names);
    EXPECT_TRUE(CMainDialog::ListFolderFiles("").empty());
    EXPECT_TRUE(CMainDialog::ListFolderFiles(wxString::FromUTF8(folder.file("missing"))).empty());
}

// "b.mp4" is copied before "a.mp4", yet the rows come out a then b: the order follows the names,
// not the order the files were made.
TEST_F(TitleListTest, AddFolderAddsItsFilesInNameOrder) {
    TempDir folder;
    Clip("z.mp4", 160, 120, 1.0, true);
    fs::copy_file(media.file("z.mp4"), folder.file("b.mp4"));
    fs::copy_file(media.file("z.mp4"), folder.file("a.mp4"));
    auto* window = Open<ScriptedWindow>();
    const MainDialogDriver ui(window);
    window->folder = wxString::FromUTF8(folder.path());
    window->Command(ID_MENU_ADD_FOLDER);
    const std::vector<wxTreeItemId> rows = window->Rows();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("a", ui.TitleList()->GetItemText(rows[0], 1));
    EXPECT_EQ("b", ui.TitleList()->GetItemText(rows[1], 1));
}

// What is no title is refused when it is added, each file listed with why: a picture,
// sound alone, and a file whose name is not UTF-8 (the folder listing reads its name the
// toolkit's way); the video beside them is added.
TEST_F(TitleListTest, FilesThatAreNoTitlesAreListedWithWhy) {
    TempDir folder;
    Clip("clip.mp4", 160, 120, 1.0, true);
    fs::copy_file(media.file("clip.mp4"), folder.file("a clip.mp4"));
    // The name holds bytes that are not UTF-8, so the report line for this file can only be
    // checked by its start and end.
    const std::string notUtf8 = folder.file("holiday \xE9t\xE9.mp4");
    fs::copy_file(media.file("clip.mp4"), notUtf8);
    ASSERT_TRUE(MakePicture(folder.file("b picture.png"), 160, 120));
    ASSERT_EQ(0, RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                             "sine=duration=1", "-c:a", "ac3", folder.file("c sound.ac3")})
                     .exitCode);
    auto* window = Open<ScriptedWindow>();
    const MainDialogDriver ui(window);
    window->folder = wxString::FromUTF8(folder.path());
    window->Command(ID_MENU_ADD_FOLDER);

    const std::vector<wxTreeItemId> rows = window->Rows();
    // The picture, the sound file and the non-UTF-8 name are all refused, leaving only "a clip".
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("a clip", ui.TitleList()->GetItemText(rows[0], 1));
    ASSERT_EQ(1u, window->reported.size());
    const wxArrayString& lines = window->reported[0];
    // The lines follow name order: "b picture", "c sound", then "holiday…". The first two share
    // language text 0x7653; the third uses 0x7651.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(LangFormat(LangText(0x7653), wxString::FromUTF8(folder.file("b picture.png"))), lines[0]);
    EXPECT_EQ(LangFormat(LangText(0x7653), wxString::FromUTF8(folder.file("c sound.ac3"))), lines[1]);
    EXPECT_TRUE(lines[2].StartsWith(wxString::FromUTF8(folder.file("holiday ")))) << lines[2];
    EXPECT_TRUE(lines[2].EndsWith(LangFormat(LangText(0x7651), ""))) << lines[2];
    // An empty reason would make the EndsWith check above pass on any line.
    EXPECT_FALSE(LangText(0x7651).empty() || LangText(0x7653).empty()) << "the reasons are language texts";
}
