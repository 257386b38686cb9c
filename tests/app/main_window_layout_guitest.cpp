// The main window takes its size, every control's place and size and its pictures from
// the skin's layout file.
#include <filesystem>

#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AButton.h"
#include "MainDialogSkin.h"
#include "VarnListCtrl.h"
#include "main_window_fixture.h"
#include "temp_dir.h"

namespace {

// The test skin's layout: each control somewhere else than the shipped skin puts it.
const char* const kTestSkin =
    "[Main]\nName=Test\nMainDialog_Width=700\nMainDialog_Height=500\n"
    "MainDialog_Width_Region=700\nMainDialog_Height_Region=500\n"
    "ListCtrl_Left=10\nListCtrl_Top=40\nListCtrl_Width=400\nListCtrl_Height=200\n"
    "Button_Delete_Left=10\nButton_Delete_Top=5\nButton_Delete_Width=99\nButton_Delete_Height=99\n"
    "Button_Clear_Left=50\nButton_Clear_Top=5\n"
    "Button_Up_Left=90\nButton_Up_Top=5\n"
    "Button_Down_Left=130\nButton_Down_Top=5\n"
    "Button_AddFile_Left=170\nButton_AddFile_Top=5\n"
    "Button_Burn_Left=300\nButton_Burn_Top=440\n"
    "Button_Model_Left=210\nButton_Model_Top=5\n"
    "Button_FileModel_Left=250\nButton_FileModel_Top=5\n"
    "Static_Dst_Left=10\nStatic_Dst_Top=260\nStatic_Dst_Width=80\nStatic_Dst_Height=18\n"
    "Static_DVDName_Left=10\nStatic_DVDName_Top=300\nStatic_DVDName_Width=70\nStatic_DVDName_Height=19\n"
    "ComboBox_Dst_Left=100\nComboBox_Dst_Top=255\nComboBox_Dst_Width=200\nComboBox_Dst_Height=34\n"
    "ComboBox_Size_Left=320\nComboBox_Size_Top=255\nComboBox_Size_Width=120\nComboBox_Size_Height=34\n"
    "Text_DVDName_Left=100\nText_DVDName_Top=295\nText_DVDName_Width=150\nText_DVDName_Height=34\n"
    "Static_Menu_Left=450\nStatic_Menu_Top=250\nStatic_Menu_Width=50\nStatic_Menu_Height=17\n"
    "Static_PlayText_Left=450\nStatic_PlayText_Top=10\nStatic_PlayText_Width=90\nStatic_PlayText_Height=16\n"
    "Static_MenuText_Left=510\nStatic_MenuText_Top=250\nStatic_MenuText_Width=150\nStatic_MenuText_Height=15\n"
    "Button_MenuEdit_Left=450\nButton_MenuEdit_Top=330\n"
    "Button_Template_Left=450\nButton_Template_Top=280\n"
    "Slider_Left=450\nSlider_Top=180\nSlider_Width=220\nSlider_Height=30\n"
    "Button_StartView_Left=490\nButton_StartView_Top=215\n"
    "Button_StopView_Left=530\nButton_StopView_Top=215\n"
    "Button_Previous_Left=450\nButton_Previous_Top=215\n"
    "Button_Next_Left=570\nButton_Next_Top=215\n"
    "Static_MedieTime_Left=610\nStatic_MedieTime_Top=222\nStatic_MedieTime_Width=80\nStatic_MedieTime_Height=20\n"
    "closebutton_left=660\nclosebutton_top=4\n"
    "minbutton_left=600\nminbutton_top=4\n"
    "maxbutton_left=630\nmaxbutton_top=4\n"
    "ListMenu_left=10\nListMenu_top=400\nListMenu_width=600\nListMenu_higth=90\n";

// Searches the window and all its descendants for the id and returns null when none has it, so the
// id check at the end of the first test asks the window itself and not the driver.
wxWindow* Child(wxWindow* window, int id) { return window->FindWindow(id); }

}  // namespace

// Every key in kTestSkin puts its control somewhere the shipped skin does not, so a control that
// ignores its key and keeps a built-in or shipped place fails its row below.
TEST_F(MainWindowTest, TakesItsSizeAndEveryControlsRectangleFromTheSkin) {
    // The layout file is written before Open because the window reads the skin while it builds its
    // controls; writing it afterwards would change nothing on screen.
    WriteWholeFile(bundle.skinDir() + "/skin.ini", kTestSkin);
    CMainDialog* window = Open();
    const MainDialogDriver ui(window);
    // The client area comes from MainDialog_Width and MainDialog_Height, 700 and 500 here.
    EXPECT_EQ(wxSize(700, 500), window->GetClientSize());

    // Image buttons take the size of their normal picture, whatever the skin's width and
    // height say; every other control takes the whole rectangle.
    const wxSize tool(36, 32), player(32, 32), labelled(144, 36), burn(276, 40), titleBar(28, 24);
    // Each row pairs a control with the rectangle it must end up with. For an image button only
    // the position comes from the skin: Button_Delete asks for 99 by 99 at 10,5, yet its expected
    // rectangle is 10,5 with the tool size of 36 by 32.
    struct Case {
        wxWindow* control;
        wxRect expected;
    } cases[] = {
        {ui.Control(ID_TITLE_LIST), {10, 40, 400, 200}},
        {ui.Control(ID_BUTTON_DELETE), {{10, 5}, tool}},
        {ui.Control(ID_BUTTON_CLEAR), {{50, 5}, tool}},
        {ui.Control(ID_BUTTON_UP), {{90, 5}, tool}},
        {ui.Control(ID_BUTTON_DOWN), {{130, 5}, tool}},
        {ui.Control(ID_BUTTON_ADD_FILE), {{170, 5}, tool}},
        {ui.Control(ID_BUTTON_BURN), {{300, 440}, burn}},
        {ui.Control(ID_BUTTON_NORMAL_VIEW), {{210, 5}, tool}},
        {ui.Control(ID_BUTTON_FILE_VIEW), {{250, 5}, tool}},
        {ui.Control(ID_STATIC_DST), {10, 260, 80, 18}},
        {ui.Control(ID_STATIC_DVD_NAME), {10, 300, 70, 19}},
        {ui.Control(ID_COMBO_DST), {100, 255, 200, 34}},
        {ui.Control(ID_COMBO_SIZE), {320, 255, 120, 34}},
        {ui.Control(ID_TEXT_DVD_NAME), {100, 295, 150, 34}},
        {ui.Control(ID_STATIC_MENU), {450, 250, 50, 17}},
        {ui.PreviewCaption(), {450, 10, 90, 16}},
        {ui.Control(ID_STATIC_MENU_TEXT), {510, 250, 150, 15}},
        {ui.Control(ID_BUTTON_MENU_EDIT), {{450, 330}, labelled}},
        {ui.Control(ID_BUTTON_TEMPLATE), {{450, 280}, labelled}},
        {ui.Control(ID_SLIDER), {450, 180, 220, 30}},
        {ui.Control(ID_BUTTON_START_VIEW), {{490, 215}, player}},
        {ui.Control(ID_BUTTON_STOP_VIEW), {{530, 215}, player}},
        {ui.Control(ID_BUTTON_PREVIOUS), {{450, 215}, player}},
        {ui.Control(ID_BUTTON_NEXT), {{570, 215}, player}},
        {ui.Control(ID_STATIC_MEDIA_TIME), {610, 222, 80, 20}},
        {ui.Control(ID_BUTTON_CLOSE), {{660, 4}, titleBar}},
        {ui.Control(ID_BUTTON_MINIMIZE), {{600, 4}, titleBar}},
        {ui.MaximizeButton(), {{630, 4}, titleBar}},
        {ui.Control(ID_TEMPLATE_LIST), {10, 400, 600, 90}},
    };
    // ASSERT_NE ends the test on a missing control, since GetRect on null would crash; the failure
    // message names the control and its id so the failing row is easy to find.
    for (const Case& c : cases) {
        ASSERT_NE(nullptr, c.control);
        EXPECT_EQ(c.expected, c.control->GetRect()) << c.control->GetName() << " id " << c.control->GetId();
    }

    // Ids are part of the contract: the event table routes by them.
    const int ids[] = {ID_TITLE_LIST, ID_BUTTON_DELETE, ID_BUTTON_CLEAR, ID_BUTTON_UP, ID_BUTTON_DOWN,
                       ID_BUTTON_ADD_FILE, ID_BUTTON_BURN, ID_BUTTON_NORMAL_VIEW, ID_BUTTON_FILE_VIEW,
                       ID_STATIC_DST, ID_STATIC_DVD_NAME, ID_COMBO_DST, ID_COMBO_SIZE, ID_TEXT_DVD_NAME,
                       ID_STATIC_MENU, ID_STATIC_MENU_TEXT, ID_BUTTON_MENU_EDIT, ID_BUTTON_TEMPLATE, ID_SLIDER,
                       ID_BUTTON_START_VIEW, ID_BUTTON_STOP_VIEW, ID_BUTTON_NEXT, ID_BUTTON_PREVIOUS,
                       ID_STATIC_MEDIA_TIME, ID_BUTTON_MINIMIZE, ID_BUTTON_CLOSE, ID_TEMPLATE_LIST};
    // Each id must still be found somewhere under the main window, so a control created under
    // another id fails here.
    for (int id : ids) EXPECT_NE(nullptr, Child(window, id)) << id;
}

// No layout file is written, so this checks the start-up state with the bundle's own skin.
TEST_F(MainWindowTest, StartsInTheStateTheLayoutLeaves) {
    CMainDialog* window = Open();
    const MainDialogDriver ui(window);
    EXPECT_EQ(ID_MAIN_DIALOG, window->GetId());
    // The two view buttons are checked as a pair: the normal view is latched at start and the file
    // view is not.
    EXPECT_TRUE(ui.Button(ID_BUTTON_NORMAL_VIEW)->IsLatched());
    EXPECT_FALSE(ui.Button(ID_BUTTON_FILE_VIEW)->IsLatched());
    EXPECT_FALSE(ui.Button(ID_BUTTON_START_VIEW)->IsButtonEnabled());
    EXPECT_FALSE(ui.Button(ID_BUTTON_STOP_VIEW)->IsButtonEnabled());
    EXPECT_FALSE(ui.TemplateList()->IsShown());
    // Nothing is shown in the destination box, although its list holds three entries and the first
    // of them is empty.
    EXPECT_EQ("", ui.DestinationShown());
    EXPECT_EQ("D5 4.7G", ui.Control<wxComboBox>(ID_COMBO_SIZE)->GetValue());
    EXPECT_EQ("My DVD", ui.Control<wxTextCtrl>(ID_TEXT_DVD_NAME)->GetValue());
    EXPECT_EQ("No Menu", ui.Control<wxStaticText>(ID_STATIC_MENU_TEXT)->GetLabel());
    EXPECT_EQ("00:00:00", ui.Control<wxStaticText>(ID_STATIC_MEDIA_TIME)->GetLabel());
    EXPECT_EQ(0, ui.Control<wxSlider>(ID_SLIDER)->GetValue());
    ASSERT_EQ(3u, ui.DestinationEntries().size());
    EXPECT_EQ("", ui.DestinationEntries()[0]);
    // The other two entries come from the language table, so they are compared with its strings
    // rather than with fixed text.
    EXPECT_EQ(g_language->GetString(30015), ui.DestinationEntries()[1]);
    EXPECT_EQ(g_language->GetString(30016), ui.DestinationEntries()[2]);
    // One template entry per shipped template, plus "no menu", all aligned.
    EXPECT_EQ("No Menu", ui.TemplateTitles()[0]);
    EXPECT_EQ("", ui.TemplateNames()[0]);
    // Five entries: index 0 is the "No Menu" entry with an empty template name, and the other four
    // are one per shipped template.
    EXPECT_EQ(5u, ui.TemplateTitles().size());
    EXPECT_EQ(ui.TemplateTitles().size(), ui.TemplateNames().size());
    // Titles, names and list rows must have the same length, since one row index picks the title
    // and the name at that same index.
    EXPECT_EQ(static_cast<int>(ui.TemplateTitles().size()), ui.TemplateList()->GetItemCount());
    EXPECT_TRUE(ui.MenuPreview().IsOk());
    // At start the title image list holds one entry and the title list has six columns.
    EXPECT_EQ(1, ui.TitlePictureCount());
    EXPECT_EQ(6, ui.TitleList()->GetColumnCount());
}

// Collects what would reach the user as a message box or log window.
class RecordingLog : public wxLog {
public:
    // Number of records at wxLOG_Message or a more severe level; in wxWidgets a lower level is
    // more severe, so errors, warnings and messages count while status, info and debug records do
    // not.
    int count = 0;

protected:
    // Replaces the default output entirely: records are counted and never shown, so no message box
    // can block the run.
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Message) ++count;
    }
};

// The removed pictures include the background, the capacity bar pictures and the delete and close
// buttons' pictures, so both the window's drawing and the buttons' sizing run without their
// images.
TEST_F(MainWindowTest, MissingPicturesDrawNothingAndOpenNoBox) {
    namespace fs = std::filesystem;
    // fs::remove returns false for a file that is already absent, so a skin lacking one of these
    // names does not stop the test.
    for (const char* name : {"bg.png", "capacity.png", "4700.png", "Del-normal.png", "Del-hover.png", "close-normal.png",
                             "cuted.png", "capacity_nor.png"})
        fs::remove(bundle.skinDir() + "/" + name);
    RecordingLog log;
    // SetActiveTarget returns the previous target, which is put back before the stack object log
    // goes out of scope; leaving log active past that point would leave wxLog pointing at a
    // destroyed object.
    wxLog* previous = wxLog::SetActiveTarget(&log);
    CMainDialog* window = Open();
    const MainDialogDriver ui(window);
    // Update handles pending paints now, so the window's own paint runs while RecordingLog is
    // still the target.
    window->Update();
    wxBitmap canvas(window->GetClientSize());
    {
        // The inner block destroys the memory DC, which lets go of canvas, before the log is
        // flushed and checked.
        wxMemoryDC dc(canvas);
        window->DrawWindow(dc);
    }
    // Flushing hands over records queued from other threads before the target is switched back, so
    // they are counted too.
    wxLog::FlushActive();
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(0, log.count);
    // With bg.png and capacity.png gone, both bitmaps stay invalid, and DrawWindow above has
    // already run with them in that state.
    EXPECT_FALSE(ui.Background().IsOk());
    EXPECT_FALSE(ui.CapacityBar().IsOk());
    // A button without its normal picture keeps the skin's size.
    const wxRect skin(g_skinInfo->GetInt("Button_Delete_Left", 0, "Main"), g_skinInfo->GetInt("Button_Delete_Top", 0, "Main"),
                      g_skinInfo->GetInt("Button_Delete_Width", 0, "Main"),
                      g_skinInfo->GetInt("Button_Delete_Height", 0, "Main"));
    // Read from the skin currently loaded, so the expectation follows whatever the bundle's layout
    // file gives Button_Delete.
    EXPECT_EQ(skin, ui.Button(ID_BUTTON_DELETE)->GetRect());
    // The title image list still holds its first entry, so every row index stays valid.
    EXPECT_EQ(1, ui.TitlePictureCount());
}

// The file keeps only its section and name, so every size and place falls back to the values the
// window uses when a key is absent.
TEST_F(MainWindowTest, ASkinWithoutKeysGivesDefaultsAndAnEmptyWindowThatStillOpens) {
    WriteWholeFile(bundle.skinDir() + "/skin.ini", "[Main]\nName=Empty\n");
    CMainDialog* window = Open();
    const MainDialogDriver ui(window);
    // Close and minimize share the same point, 300,365, when their keys are missing; the window
    // must still be shown with its controls stacked that way.
    EXPECT_EQ(wxPoint(300, 365), ui.Button(ID_BUTTON_CLOSE)->GetPosition());
    EXPECT_EQ(wxPoint(300, 365), ui.Button(ID_BUTTON_MINIMIZE)->GetPosition());
    EXPECT_EQ(wxRect(0, 0, 420, 306), ui.TitleList()->GetRect());
    EXPECT_TRUE(window->IsShown());
}

// A layout file that is missing, or gives negative or huge sizes, once left a window that
// was only a menu bar: the default skin's values lay it out and the start-up says why.
TEST_F(MainWindowTest, AnUnusableSkinLaysTheWindowOutByTheDefaultSkinAndSaysWhy) {
    // The shipped default skin is read straight from the source tree to give the expected size;
    // requiring more than 100 makes sure a failed read, which yields the default 0, cannot make
    // the size comparison pass trivially.
    CSkinInfo shipped(wxString::FromUTF8(SourceDir() + "/resources/Skin/Default"));
    const wxSize size(shipped.GetInt("MainDialog_Width", 0, "Main"), shipped.GetInt("MainDialog_Height", 0, "Main"));
    ASSERT_GT(size.x, 100);
    const std::string file = bundle.skinDir() + "/skin.ini";
    // reason is a piece of text the start-up message must contain: "=-" matches the negative width
    // line and "=1000000" the huge height line.
    struct Case {
        const char* name;
        const char* layout;  // null: no skin.ini
        const char* reason;
    } cases[] = {
        {"Missing", nullptr, "skin.ini is missing"},
        {"Negative", "[Main]\nName=Bad\nMainDialog_Width=-900\nMainDialog_Height=-720\n", "=-"},
        {"Huge", "[Main]\nName=Bad\nMainDialog_Width=900\nListCtrl_Height=1000000\n", "=1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts by deleting skin.ini, so a null layout leaves the file missing and the
        // other cases write their broken layout in its place.
        std::filesystem::remove(file);
        if (c.layout) WriteWholeFile(file, c.layout);
        CMainDialog* window = Open();
        const MainDialogDriver ui(window);
        // Size and title list rectangle must match the default skin; the height check above 100
        // catches a list squeezed to nothing.
        EXPECT_EQ(size, window->GetClientSize());
        EXPECT_EQ(wxRect(ControlRect("ListCtrl")), ui.TitleList()->GetRect());
        EXPECT_GT(ui.TitleList()->GetRect().height, 100);
        const wxString message = UnusableSkinMessage();
        EXPECT_TRUE(message.Contains(c.reason)) << message;
        // The message must also name the skin folder that was read.
        EXPECT_TRUE(message.Contains(wxString::FromUTF8(bundle.skinDir()))) << message;
        // Each case closes its window so the next Open builds one afresh from the changed file.
        TearDown();
    }
    // Restoring the shipped layout and opening once more shows the message is empty for a usable
    // skin rather than left over from the last case.
    WriteWholeFile(file, ReadWholeFile(SourceDir() + "/resources/Skin/Default/skin.ini"));
    Open();
    EXPECT_TRUE(UnusableSkinMessage().empty());
}
