// Closing the main window: the job dialogs are asked in order to close by force, the
// first refusal keeps the window open, and the menu commands reach their handlers.
#include <string>
#include <vector>

#include <memory>

#include <wx/menu.h>

#include "ForceClose.h"
#include "main_window_fixture.h"

namespace {

// A job dialog that answers the close request as told and notes that it was asked.
class FakeJobDialog : public IForceClose {
public:
    FakeJobDialog(std::string name, bool lets, std::vector<std::string>* asked)
        : m_name(std::move(name)), m_lets(lets), m_asked(asked) {}
    bool ForceClose() override {
        m_asked->push_back(m_name);
        return m_lets;
    }

private:
    std::string m_name;
    bool m_lets;
    std::vector<std::string>* m_asked;
};

// The main window with stand-ins for the progress, burn-image and burn-folder dialogs.
class WindowWithJobDialogs : public CMainDialog {
public:
    using CMainDialog::CMainDialog;
    IForceClose* ProgressCloser() override { return progress; }
    IForceClose* BurnImageCloser() override { return image; }
    IForceClose* BurnFolderCloser() override { return folder; }

    IForceClose* progress = nullptr;
    IForceClose* image = nullptr;
    IForceClose* folder = nullptr;
};

}  // namespace

TEST_F(MainWindowTest, CloseAsksTheJobDialogsInOrderAndTheFirstRefusalKeepsTheWindowOpen) {
    // Each dialog: 0 none, 1 lets the window close, 2 refuses.
    struct Case {
        int jobFlag;
        int progress, image, folder;
        bool closes;
        std::vector<std::string> asked;
    } cases[] = {
        {0, 0, 0, 0, true, {}},
        {1, 1, 1, 1, true, {"progress", "image", "folder"}},
        {1, 2, 1, 1, false, {"progress"}},
        {1, 1, 2, 1, false, {"progress", "image"}},
        {1, 1, 1, 2, false, {"progress", "image", "folder"}},
        {0, 2, 1, 1, true, {"image", "folder"}},  // the progress dialog counts only while Burn's job runs
        {0, 0, 2, 1, false, {"image"}},
        {0, 0, 0, 2, false, {"folder"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        auto make = [&](int answer, const char* name) -> FakeJobDialog* {
            return answer ? new FakeJobDialog(name, answer == 1, &asked) : nullptr;
        };
        std::unique_ptr<FakeJobDialog> progress(make(c.progress, "progress")), image(make(c.image, "image")),
            folder(make(c.folder, "folder"));
        auto* window = Open<WindowWithJobDialogs>();
        MainDialogDriver(window).MarkBurnJobShown(c.jobFlag != 0);
        window->progress = progress.get();
        window->image = image.get();
        window->folder = folder.get();
        window->Close(false);
        EXPECT_EQ(c.closes, WindowClosed()) << "case " << &c - cases;
        EXPECT_EQ(c.asked, asked) << "case " << &c - cases;
        TearDown();
    }
}

TEST_F(MainWindowTest, MenuCommandsUseTheToolkitsStandardIdsAndReachTheirHandlers) {
    CMainDialog* window = Open();
    wxMenuBar* bar = window->GetMenuBar();
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(5u, bar->GetMenuCount());
    const int items[] = {ID_MENU_ADD_FILE, ID_MENU_ADD_FOLDER, ID_MENU_UP, ID_MENU_DOWN, ID_MENU_REMOVE,
                         ID_MENU_CLEAR, ID_MENU_SELECT_ALL, ID_MENU_INVERT, ID_MENU_BURN, ID_MENU_BURN_ISO,
                         ID_MENU_BURN_FOLDER, ID_MENU_LANGUAGE, ID_MENU_HELP, ID_MENU_FEEDBACK, wxID_PREFERENCES,
                         wxID_ABOUT, wxID_EXIT};
    for (int id : items) EXPECT_NE(nullptr, bar->FindItem(id)) << id;
    EXPECT_EQ("About Dorvo Mavelin", bar->FindItem(wxID_ABOUT)->GetItemLabelText());
    // The language submenu lists every language file, the configured one checked.
    const char* const shipped[] = {"Chinese(Simplified)", "Deutsch", "English", "Japanese"};
    ASSERT_EQ(4u, g_language->m_languages.size());
    for (int i = 0; i < 4; ++i) {
        wxMenuItem* item = bar->FindItem(ID_LANGUAGE_FIRST_ITEM + i);
        ASSERT_NE(nullptr, item) << shipped[i];
        EXPECT_EQ(shipped[i], item->GetItemLabelText());
        EXPECT_EQ(i == 2, item->IsChecked()) << shipped[i];
    }

    // Quit makes the same close request as the close button.
    EXPECT_FALSE(WindowClosed());
    MainDialogDriver(window).Menu(wxID_EXIT);
    EXPECT_TRUE(WindowClosed());
}

TEST_F(MainWindowTest, TheCloseButtonClosesTheWindow) {
    CMainDialog* window = Open();
    MainDialogDriver(window).Click(ID_BUTTON_CLOSE);
    EXPECT_TRUE(WindowClosed());
}
