// The preferences dialog over a test bundle: every control writes its key at once with
// the exact text, a reopened dialog shows what is stored, the pages, the language and
// quality notices, the temporary-folder refusals, and damaged settings files.
#include <csignal>
#include <functional>
#include <sys/resource.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AButton.h"
#include "DVDCopyConfig.h"
#include "PathChoosers.h"
#include "PreferencesDialog.h"
#include "TempFolderCheck.h"
#include "settings_dialog_fixture.h"
#include "temp_dir.h"
#include "file_size_limit.h"

namespace {

using Dialog = CPreferencesDialog;

template <typename T>
T* Control(Dialog& dialog, int id) {
    // A missing control, or one of another type, is reported with its id so that a failed lookup
    // names the control.
    T* control = dynamic_cast<T*>(dialog.FindWindow(id));
    EXPECT_NE(nullptr, control) << "control " << id;
    return control;
}

// What the toolkit sends when the user changes a control.
void Send(wxWindow* control, wxEventType type, int value, const wxString& text = wxString()) {
    // A command event with the control's id, its object, an int and a string, run through the
    // control's own handler chain as the toolkit would deliver a user change.
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(value);
    event.SetString(text);
    control->GetEventHandler()->ProcessEvent(event);
}

void Choose(Dialog& dialog, int id, const wxString& entry) {
    auto* choice = Control<wxChoice>(dialog, id);
    // A failure here means the entry is not in the choice. The event then carries both the index
    // and the text, so either way of reading the change sees the same value.
    ASSERT_TRUE(choice->SetStringSelection(entry)) << entry;
    Send(choice, wxEVT_CHOICE, choice->GetSelection(), entry);
}

void Check(Dialog& dialog, int id, bool on) {
    auto* box = Control<wxCheckBox>(dialog, id);
    box->SetValue(on);
    Send(box, wxEVT_CHECKBOX, on ? 1 : 0);
}

void PickQuality(Dialog& dialog, int index) {
    auto* radio = Control<wxRadioBox>(dialog, Dialog::ID_QUALITY);
    radio->SetSelection(index);
    Send(radio, wxEVT_RADIOBOX, index);
}

// The event position is read back from the control after SetValue, so if the control clamps the
// value, the clamped number is what is sent.
void SpinTo(Dialog& dialog, int minutes) {
    auto* spin = Control<wxSpinCtrl>(dialog, Dialog::ID_CHAPTER_MINUTES);
    spin->SetValue(minutes);
    wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
    event.SetEventObject(spin);
    event.SetPosition(spin->GetValue());
    spin->GetEventHandler()->ProcessEvent(event);
}

void ClickTab(Dialog& dialog, int id) { Send(dialog.FindWindow(id), wxEVT_BUTTON, 0); }

// `key` is the config key the control writes and `written` is the exact text expected under it.
struct ControlCase {
    const char* name;
    std::function<void(Dialog&)> change;
    const char* key;
    const char* written;
    // What the reopened dialog must show for it.
    std::function<bool(Dialog&)> shows;
};

bool ChoiceShows(Dialog& d, int id, const char* text) { return Control<wxChoice>(d, id)->GetStringSelection() == text; }
bool Checked(Dialog& d, int id) { return Control<wxCheckBox>(d, id)->GetValue(); }

// Choices write their entry's own text, boxes write "1" or "0", quality writes a word chosen by
// position, and the spin writes its minutes in decimal.
std::vector<ControlCase> Cases() {
    auto choice = [](const char* name, int id, const char* entry, const char* key) {
        return ControlCase{name, [=](Dialog& d) { Choose(d, id, entry); }, key, entry,
                           [=](Dialog& d) { return ChoiceShows(d, id, entry); }};
    };
    auto check = [](const char* name, int id, bool on, const char* key) {
        return ControlCase{name, [=](Dialog& d) { Check(d, id, on); }, key, on ? "1" : "0",
                           [=](Dialog& d) { return Checked(d, id) == on; }};
    };
    // Positions 0, 1 and 2 are written as High, Medium and Low.
    auto quality = [](const char* name, int index, const char* word) {
        return ControlCase{name, [=](Dialog& d) { PickQuality(d, index); }, "videoquality", word,
                           [=](Dialog& d) { return Control<wxRadioBox>(d, Dialog::ID_QUALITY)->GetSelection() == index; }};
    };
    // Alongside a plain 7, 1 and 120 are tried as the least and the most.
    auto spin = [](const char* name, int minutes, const char* text) {
        return ControlCase{name, [=](Dialog& d) { SpinTo(d, minutes); }, "chapterminutes", text,
                           [=](Dialog& d) {
                               return Control<wxSpinCtrl>(d, Dialog::ID_CHAPTER_MINUTES)->GetValue() == minutes;
                           }};
    };
    return {
        choice("TvStandardNtsc", Dialog::ID_TV_STANDARD, "NTSC", "videoformat"),
        choice("TvStandardPal", Dialog::ID_TV_STANDARD, "PAL", "videoformat"),
        choice("AspectFourThree", Dialog::ID_ASPECT, "4:3", "aspectration"),
        choice("AspectWide", Dialog::ID_ASPECT, "16:9", "aspectration"),
        choice("ResizeLetterbox", Dialog::ID_RESIZE, "Letterbox", "resizemethod"),
        choice("ResizePanAndScan", Dialog::ID_RESIZE, "Pan and Scan", "resizemethod"),
        choice("ResizeFullScreen", Dialog::ID_RESIZE, "Full Screen", "resizemethod"),
        choice("MenuSecondsZero", Dialog::ID_MENU_SECONDS, "0", "durationseconds"),
        choice("MenuSecondsTwenty", Dialog::ID_MENU_SECONDS, "20", "durationseconds"),
        check("DeleteTempOn", Dialog::ID_DELETE_TEMP, true, "deletetemp"),
        check("DeleteTempOff", Dialog::ID_DELETE_TEMP, false, "deletetemp"),
        check("SkipMenuOn", Dialog::ID_SKIP_MENU, true, "skipmenu"),
        check("SkipMenuOff", Dialog::ID_SKIP_MENU, false, "skipmenu"),
        check("AddChaptersOn", Dialog::ID_ADD_CHAPTERS, true, "addchapter"),
        check("AddChaptersOff", Dialog::ID_ADD_CHAPTERS, false, "addchapter"),
        check("ThumbnailsOn", Dialog::ID_THUMBNAILS, true, "videominiature"),
        check("ThumbnailsOff", Dialog::ID_THUMBNAILS, false, "videominiature"),
        quality("QualityHigh", 0, "High"),
        quality("QualityMedium", 1, "Medium"),
        quality("QualityLow", 2, "Low"),
        spin("ChapterSeven", 7, "7"),
        spin("ChapterMost", 120, "120"),
        spin("ChapterLeast", 1, "1"),
    };
}

class Preferences : public DialogFixture {};

class PreferencesControl : public DialogFixture, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(PreferencesControl, WritesItsKeyAtOnceAndAReopenedDialogShowsIt) {
    const ControlCase& c = GetParam();
    // Start from the opposite of each value so that every case changes something.
    bundle.writeConfig("[DVDConfig]\nvideoformat=x\naspectration=x\nresizemethod=x\ndurationseconds=x\n"
                       "deletetemp=2\nskipmenu=2\naddchapter=2\nvideominiature=2\nvideoquality=x\n"
                       "chapterminutes=60\n");
    {
        Dialog dialog(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
        // `Stored` is read while the dialog is still open, which shows the write happens at the
        // change and not on close.
        c.change(dialog);
        EXPECT_EQ(c.written, Stored(c.key));
    }
    // The first dialog is destroyed before this one reads the file, so the value must come from
    // disk.
    Dialog reopened(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
    EXPECT_TRUE(c.shows(reopened));
}

// Every value a dialog shows, as text, in one line.
std::string ShownValues(Dialog& d) {
    wxString shown;
    for (int id : {Dialog::ID_TV_STANDARD, Dialog::ID_ASPECT, Dialog::ID_RESIZE, Dialog::ID_MENU_SECONDS,
                   Dialog::ID_LANGUAGE})
        shown += Control<wxChoice>(d, id)->GetStringSelection() + "|";
    for (int id : {Dialog::ID_DELETE_TEMP, Dialog::ID_SKIP_MENU, Dialog::ID_ADD_CHAPTERS, Dialog::ID_THUMBNAILS})
        shown += Checked(d, id) ? "1|" : "0|";
    shown += wxString::Format("%d|%d|", Control<wxRadioBox>(d, Dialog::ID_QUALITY)->GetSelection(),
                              Control<wxSpinCtrl>(d, Dialog::ID_CHAPTER_MINUTES)->GetValue());
    return shown.utf8_string() + Control<wxTextCtrl>(d, Dialog::ID_TEMP_FOLDER)->GetValue().utf8_string();
}

// config.ini cannot be written (a file-size limit stands in for a full or read-only
// volume, and holds for root as well): the user is told, the file stays as it was and
// the control shows the stored value again, which is what a build reads.
TEST_P(PreferencesControl, AWriteThatFailsIsToldAndTheControlShowsTheStoredValue) {
    const ControlCase& c = GetParam();
    const std::string file = "[DVDConfig]\nvideoformat=x\naspectration=x\nresizemethod=x\ndurationseconds=x\n"
                             "deletetemp=2\nskipmenu=2\naddchapter=2\nvideominiature=2\nvideoquality=x\n"
                             "chapterminutes=60\nLanguage=English\n";
    // Language=English is included so that the language choice also reads a stored value.
    bundle.writeConfig(file);
    MessageBoxRecorder boxes;
    Dialog dialog(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
    const std::string before = ShownValues(dialog);
    {
        // The size limit applies only inside this block, around the change; writes after it are
        // not limited.
        FileSizeLimit limit(1);
        c.change(dialog);
    }
    // Posted events, the message box among them, are delivered here so that they can be counted.
    HandlePosted();
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ(MessageBoxText(Text(Dialog::NOT_SAVED_TEXT)), boxes.boxes[0].text);
    // The file is unchanged byte for byte.
    EXPECT_EQ(file, ReadWholeFile(bundle.configPath()));
    EXPECT_EQ(before, ShownValues(dialog));
    Dialog reopened(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
    // After reverting, the open dialog and a freshly opened one show the same values.
    EXPECT_EQ(ShownValues(reopened), ShownValues(dialog));
    EXPECT_EQ(0, PostedCount(EVT_QUALITY_CHANGED)) << "nothing changed that a title's size depends on";
}

INSTANTIATE_TEST_SUITE_P(Table, PreferencesControl, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ControlCase>& i) { return std::string(i.param.name); });

// A bare section opens with English, an empty folder, clear boxes, no choice selected and quality
// 0, and opening writes none of these defaults.
TEST_F(Preferences, AnEmptySectionShowsNothingChosenAndWritesNothing) {
    bundle.writeConfig("[DVDConfig]\n");
    Dialog dialog(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
    EXPECT_EQ("English", Control<wxChoice>(dialog, Dialog::ID_LANGUAGE)->GetStringSelection());
    EXPECT_EQ("", Control<wxTextCtrl>(dialog, Dialog::ID_TEMP_FOLDER)->GetValue());
    for (int id : {Dialog::ID_DELETE_TEMP, Dialog::ID_SKIP_MENU, Dialog::ID_ADD_CHAPTERS, Dialog::ID_THUMBNAILS})
        EXPECT_FALSE(Checked(dialog, id)) << id;
    for (int id : {Dialog::ID_TV_STANDARD, Dialog::ID_ASPECT, Dialog::ID_RESIZE, Dialog::ID_MENU_SECONDS})
        EXPECT_EQ(wxNOT_FOUND, Control<wxChoice>(dialog, id)->GetSelection()) << id;
    EXPECT_EQ(0, Control<wxRadioBox>(dialog, Dialog::ID_QUALITY)->GetSelection());
    EXPECT_EQ("[DVDConfig]\n", ReadWholeFile(bundle.configPath()));
}

TEST_F(Preferences, StoredFlagsAndWordsAreReadExactly) {
    // deletetemp=1 is on, 0 and 2 are off, "1x" counts as on by its leading number, and Medium is
    // position 1.
    bundle.writeConfig("[DVDConfig]\ndeletetemp=1\nskipmenu=0\naddchapter=2\nvideominiature=1x\n"
                       "videoquality=Medium\ntemp=/data/work\nchapterminutes=15\n");
    Dialog dialog(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
    EXPECT_TRUE(Checked(dialog, Dialog::ID_DELETE_TEMP));
    EXPECT_FALSE(Checked(dialog, Dialog::ID_SKIP_MENU));
    EXPECT_FALSE(Checked(dialog, Dialog::ID_ADD_CHAPTERS));
    EXPECT_TRUE(Checked(dialog, Dialog::ID_THUMBNAILS)) << "the leading number counts";
    EXPECT_EQ(1, Control<wxRadioBox>(dialog, Dialog::ID_QUALITY)->GetSelection());
    EXPECT_EQ("/data/work", Control<wxTextCtrl>(dialog, Dialog::ID_TEMP_FOLDER)->GetValue());
    EXPECT_EQ(15, Control<wxSpinCtrl>(dialog, Dialog::ID_CHAPTER_MINUTES)->GetValue());
    auto* seconds = Control<wxChoice>(dialog, Dialog::ID_MENU_SECONDS);
    // The seconds list has 21 entries running from "20" at index 0 down to "0" at index 20.
    ASSERT_EQ(21u, seconds->GetCount());
    EXPECT_EQ("20", seconds->GetString(0));
    EXPECT_EQ("0", seconds->GetString(20));
}

TEST_F(Preferences, QualityIsWrittenByPositionAndAnnouncedOnce) {
    Dialog dialog(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
    // Position 2 is written as "Low" and posts one quality event and no language event.
    PickQuality(dialog, 2);
    HandlePosted();
    EXPECT_EQ("Low", Stored("videoquality"));
    EXPECT_EQ(1, PostedCount(EVT_QUALITY_CHANGED));
    EXPECT_EQ(0, PostedCount(EVT_LANGUAGE_CHANGED));
}

// The tab's id, its page index, its title text id, and the skin keys for the page's width and
// height in the Preferences section.
struct PageCase {
    const char* name;
    int tab;
    int page;
    int title;
    const char* widthKey;
    const char* heightKey;
};

class PreferencesPage : public DialogFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PreferencesPage, ATabShowsItsPageOnlyWithItsTitleAndSize) {
    const PageCase& c = GetParam();
    Dialog dialog(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
    // Clicking the tab of the page already shown must give the same title, size and visibility
    // again.
    for (int repeat = 0; repeat < 2; ++repeat) {  // the page already shown is laid out again alike
        ClickTab(dialog, c.tab);
        EXPECT_EQ(c.page, dialog.CurrentPage());
        EXPECT_EQ(Text(c.title), dialog.GetTitle());
        // Width and height come from the skin, with 0 when a key is missing.
        EXPECT_EQ(wxSize(g_skinInfo->GetInt(c.widthKey, 0, "Preferences"),
                         g_skinInfo->GetInt(c.heightKey, 0, "Preferences")),
                  dialog.GetClientSize());
        for (int page = 0; page < 3; ++page)
            for (wxWindow* control : dialog.PageControls(page))
                EXPECT_EQ(page == c.page, control->IsShown()) << "page " << page << " " << control->GetName();
        const int tabs[] = {Dialog::ID_TAB_GENERAL, Dialog::ID_TAB_VIDEO, Dialog::ID_TAB_MENU};
        // Exactly one tab, the clicked one, stays latched.
        for (int tab : tabs) EXPECT_EQ(tab == c.tab, Control<AButton>(dialog, tab)->IsLatched()) << tab;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreferencesPage,
    ::testing::Values(PageCase{"General", Dialog::ID_TAB_GENERAL, 0, 30150, "Preferences_Dlg_Width_1",
                               "Preferences_Dlg_Height_1"},
                      PageCase{"Video", Dialog::ID_TAB_VIDEO, 1, 30151, "Preferences_Dlg_Width", "Preferences_Dlg_Height"},
                      PageCase{"Menu", Dialog::ID_TAB_MENU, 2, 30152, "Preferences_Dlg_Width_1",
                               "Preferences_Dlg_Height_1"}),
    [](const ::testing::TestParamInfo<PageCase>& i) { return std::string(i.param.name); });

TEST_F(Preferences, ALanguageChangeRelabelsKeepsTheValuesAndIsAnnounced) {
    bundle.writeLanguage("Testish", "LANGCODE=TS\n#75C6# \"Allgemein-T\"\n#757B# \"Papierkorb-T\"\n"
                                    "#7580# \"Qualitaet-T\"\n#7581# \"Hoch-T\"\n");
    bundle.writeConfig("[DVDConfig]\nLanguage=English\nvideoformat=NTSC\nskipmenu=1\nvideoquality=Low\n");
    // A fresh language object on English, so the relabelling below starts from a known language
    // whatever ran before.
    delete g_language;
    g_language = new QMBLanguage;
    g_language->Init(wxString::FromUTF8(bundle.resourcesDir()), "English");
    Dialog dialog(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
    // The Video tab is opened first, so that the switch back to General after the change can be
    // seen.
    ClickTab(dialog, Dialog::ID_TAB_VIDEO);
    Choose(dialog, Dialog::ID_LANGUAGE, "Testish");
    HandlePosted();
    EXPECT_EQ("Testish", Stored("Language"));
    EXPECT_EQ("Testish", g_language->GetLanguage());
    EXPECT_EQ("Allgemein-T", dialog.GetTitle());
    EXPECT_EQ("Allgemein-T", Control<AButton>(dialog, Dialog::ID_TAB_GENERAL)->GetLabel());
    EXPECT_TRUE(Control<AButton>(dialog, Dialog::ID_TAB_GENERAL)->IsLatched());
    EXPECT_EQ(Dialog::kGeneral, dialog.CurrentPage());
    for (int page = 0; page < 3; ++page)
        for (wxWindow* control : dialog.PageControls(page)) EXPECT_EQ(page == 0, control->IsShown()) << page;
    EXPECT_FALSE(Control<AButton>(dialog, Dialog::ID_TAB_VIDEO)->IsLatched());
    EXPECT_EQ("Papierkorb-T", Control<wxCheckBox>(dialog, Dialog::ID_DELETE_TEMP)->GetLabel());
    auto* quality = Control<wxRadioBox>(dialog, Dialog::ID_QUALITY);
    EXPECT_EQ("Hoch-T", quality->GetString(0));
    // The stored quality, Low at position 2, stays selected across the rebuild.
    EXPECT_EQ(2, quality->GetSelection());
    EXPECT_EQ("NTSC", Control<wxChoice>(dialog, Dialog::ID_TV_STANDARD)->GetStringSelection());
    EXPECT_TRUE(Checked(dialog, Dialog::ID_SKIP_MENU));
    EXPECT_EQ("Testish", Control<wxChoice>(dialog, Dialog::ID_LANGUAGE)->GetStringSelection());
    EXPECT_EQ(1, PostedCount(EVT_LANGUAGE_CHANGED));
    // The language already shown: written, rebuilt and announced all the same.
    Choose(dialog, Dialog::ID_LANGUAGE, "Testish");
    HandlePosted();
    EXPECT_EQ(2, PostedCount(EVT_LANGUAGE_CHANGED));
    EXPECT_EQ(0, PostedCount(EVT_QUALITY_CHANGED));
}

struct TempCase {
    const char* name;
    std::string chosen;  // "<dir>" stands for a real folder of the test
    bool accessible;
    // A non-zero value is the text id of the message expected when the folder is refused.
    int refusal;  // 0: stored
};

class PreferencesTempFolder : public DialogFixture, public ::testing::WithParamInterface<TempCase> {};

TEST_P(PreferencesTempFolder, IsStoredOnlyWhenUsable) {
    const TempCase& c = GetParam();
    TempDir folder;
    // "<dir>" is replaced by a real folder made for this test.
    const std::string chosen = c.chosen == "<dir>" ? folder.path() : c.chosen;
    bundle.writeConfig("[DVDConfig]\ntemp=/old/place\n");
    std::vector<std::string> checked;
    // The access check records each path and answers with the case's flag; the previous check is
    // put back after the click.
    FolderAccessCheck previousCheck = SetFolderAccessCheck([&](const std::string& path) {
        checked.push_back(path);
        return c.accessible;
    });
    wxString prompt;
    // The chooser always reports success with the chosen path and records the prompt it was given.
    FolderChooser previousChooser = SetFolderChooser([&](wxWindow*, const wxString& p, long, wxString* path) {
        prompt = p;
        *path = wxString::FromUTF8(chosen);
        return true;
    });
    Dialog dialog(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
    Send(dialog.FindWindow(Dialog::ID_CHANGE_FOLDER), wxEVT_BUTTON, 0);
    SetFolderChooser(previousChooser);
    SetFolderAccessCheck(previousCheck);

    EXPECT_EQ("Floder", prompt);
    // A refused choice leaves /old/place in both the file and the text field.
    const std::string expected = c.refusal == 0 ? chosen : "/old/place";
    EXPECT_EQ(expected, Stored("temp"));
    EXPECT_EQ(expected, std::string(Control<wxTextCtrl>(dialog, Dialog::ID_TEMP_FOLDER)->GetValue().utf8_str()));
    if (c.refusal == 0) {
        EXPECT_TRUE(boxes.boxes.empty());
    } else {
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ("Message", boxes.boxes[0].caption);
        EXPECT_EQ(MessageBoxText(Text(c.refusal)), boxes.boxes[0].text);
        EXPECT_FALSE(boxes.boxes[0].text.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreferencesTempFolder,
    ::testing::Values(TempCase{"Usable", "<dir>", true, 0},
                      TempCase{"NotWritable", "<dir>", false, TEMP_FOLDER_NO_ACCESS},
                      TempCase{"Empty", "", true, CDVDCopyConfig::MISSING_TEMP_FOLDER_MESSAGE},
                      TempCase{"Relative", "work/tmp", true, CDVDCopyConfig::MISSING_TEMP_FOLDER_MESSAGE},
                      TempCase{"Root", "/", true, CDVDCopyConfig::MISSING_TEMP_FOLDER_MESSAGE},
                      TempCase{"RootInDisguise", "/./", true, CDVDCopyConfig::MISSING_TEMP_FOLDER_MESSAGE}),
    [](const ::testing::TestParamInfo<TempCase>& i) { return std::string(i.param.name); });

TEST_F(Preferences, ALeftFolderChooserChangesNothing) {
    bundle.writeConfig("[DVDConfig]\ntemp=/old/place\n");
    // A chooser returning false means the user left it: nothing is stored and no box appears.
    FolderChooser previous = SetFolderChooser([](wxWindow*, const wxString&, long, wxString*) { return false; });
    Dialog dialog(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
    Send(dialog.FindWindow(Dialog::ID_CHANGE_FOLDER), wxEVT_BUTTON, 0);
    SetFolderChooser(previous);
    EXPECT_EQ("/old/place", Stored("temp"));
    EXPECT_TRUE(boxes.boxes.empty());
}

// Damaged settings files (the settings reader's own fixtures): the dialog opens without
// a toolkit assertion (the test's assert handler would fail it) and still writes.
TEST_F(Preferences, DamagedSettingsFilesOpenAndStillTakeWrites) {
    std::vector<std::string> files = {
        "garbage line without equals\n[DVDConfig\ntemp=/keep/me\n[LinkStuff]\nCopyRight=(C) me\n\xff\xfe\n",
        std::string("[DVDConfig]\n!videoformat=PAL\n!videoformat=PAL\ntemp=/keep/me\nvideoformat=\0\0x\n", 76),
        "[DVDConfig]\nchapterminutes=99999999999999999999\nvideoquality=\nLanguage=\xc3\x28\ndurationseconds=-5\n"
        "deletetemp=-1\nresizemethod=Letterbox\nresizemethod=Full Screen\n",
    };
    // Files from the settings reader's fuzz corpus are added to the inline ones.
    for (const char* name : {"crash-key-hidden-behind-repeats", "crash-repeated-unchangeable-key",
                             "crash-unchangeable-key", "edges.ini"})
        files.push_back(ReadWholeFile(SourceDir() + "/fuzz/corpus/settings/" + name));
    for (const std::string& file : files) {
        bundle.writeConfig(file);
        Dialog dialog(parent, wxID_ANY, Text(Dialog::TITLE_TEXT));
        // Every tab is visited so that each page is built and laid out over the damaged values.
        for (int tab : {Dialog::ID_TAB_VIDEO, Dialog::ID_TAB_MENU, Dialog::ID_TAB_GENERAL}) ClickTab(dialog, tab);
        // However damaged the file, a change to the TV standard must still land under videoformat.
        Choose(dialog, Dialog::ID_TV_STANDARD, "NTSC");
        EXPECT_EQ("NTSC", Stored("videoformat")) << file;
    }
}

}  // namespace
