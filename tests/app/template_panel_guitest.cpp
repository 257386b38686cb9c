// The template panel and the menu choices of the main window on the shipped templates:
// the panel's entries, choosing one or none, and the menu editor's OK and Cancel.
#include <functional>

#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "MenuEditDialog.h"
#include "MenuTemplateCatalog.h"
#include "VarnListCtrl.h"
#include "main_window_fixture.h"

namespace {

class PanelWindow : public CMainDialog {
public:
    using CMainDialog::CMainDialog;
    void Command(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        GetEventHandler()->ProcessEvent(event);
    }
    // A user's click on entry `row` of the open panel.
    void Choose(long row) {
        m_templateList->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        m_templateList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    std::vector<long> Marked() const {
        std::vector<long> rows;
        for (long i = 0; i < m_templateList->GetItemCount(); ++i)
            if (m_templateList->GetItemState(i, wxLIST_STATE_SELECTED)) rows.push_back(i);
        return rows;
    }
};

// Answers the menu editor without showing it, after acting on it as a user would.
class EditorAnswer : public wxModalDialogHook {
public:
    EditorAnswer(int result, std::function<void(wxDialog*)> action) : m_result(result), m_action(action) {
        Register();
    }
    ~EditorAnswer() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        ++shown;
        if (m_action) m_action(dialog);
        return m_result;
    }
    void Exit(wxDialog*) override {}

private:
    int m_result;
    std::function<void(wxDialog*)> m_action;
};

class TemplatePanelTest : public MainWindowTest {
protected:
    wxString Folder() const { return wxString::FromUTF8(bundle.menuTplDir().c_str()); }
};

}  // namespace

TEST_F(TemplatePanelTest, ListsTheShippedTemplatesInSortedOrderAfterNoMenu) {
    auto* window = Open<PanelWindow>();
    const std::vector<wxString> names = {"", "Aurora", "Ember", "Meadow", "Slate"};
    ASSERT_EQ(names.size(), window->m_templateNames.GetCount());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], window->m_templateNames[i]);
    EXPECT_EQ("No Menu", window->m_templateTitles[0]);
    EXPECT_EQ(static_cast<int>(names.size()), window->m_templateImages->GetImageCount());
    EXPECT_EQ(static_cast<int>(names.size()), window->m_templateList->GetItemCount());
    const auto entries = ListMenuTemplates(Folder());
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].title, window->m_templateTitles[i + 1]);
    EXPECT_FALSE(window->m_templateList->IsShown());
}

TEST_F(TemplatePanelTest, ChoosingAnEntrySetsTheMenuChoices) {
    auto* window = Open<PanelWindow>();
    window->Command(ID_BUTTON_TEMPLATE);
    EXPECT_TRUE(window->m_panelOpen);
    EXPECT_TRUE(window->m_templateList->IsShown());
    EXPECT_EQ(std::vector<long>{0}, window->Marked()) << "an empty path marks \"No Menu\"";
    EXPECT_FALSE(window->m_menuChoices.templateChosen) << "marking chooses nothing";

    struct Step {
        long entry;
        bool reopenFirst;
        bool chosen;
        wxString path;
        wxString label;
        bool optionsKept;
    };
    const Step steps[] = {
        {2, false, true, Folder() + "/menus/Ember.menu", window->m_templateTitles[2], false},
        {2, true, true, Folder() + "/menus/Ember.menu", window->m_templateTitles[2], true},
        {1, true, true, Folder() + "/menus/Aurora.menu", window->m_templateTitles[1], false},
        {0, true, false, Folder() + "/menus/000_nonemenu.jpg", "No Menu", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.entry);
        if (step.reopenFirst) window->Command(ID_BUTTON_TEMPLATE);
        window->m_menuChoices.musicOn = window->m_menuChoices.backgroundOn = window->m_menuChoices.titleColourOn = true;
        window->Choose(step.entry);
        EXPECT_FALSE(window->m_panelOpen);
        EXPECT_FALSE(window->m_templateList->IsShown());
        EXPECT_EQ(step.entry, window->m_selectedTemplate);
        EXPECT_EQ(step.chosen, window->m_menuChoices.templateChosen);
        EXPECT_EQ(step.path, window->m_menuChoices.templatePath);
        EXPECT_EQ(step.label, window->m_staticMenuText->GetLabel());
        EXPECT_EQ(step.optionsKept, window->m_menuChoices.musicOn);
        EXPECT_EQ(step.optionsKept, window->m_menuChoices.backgroundOn);
        EXPECT_EQ(step.optionsKept, window->m_menuChoices.titleColourOn);
        ASSERT_TRUE(window->m_menuPreview.IsOk());
        EXPECT_EQ(window->m_menuViewRect[2], window->m_menuPreview.GetWidth());
    }
    // After "No Menu" the path names its picture, which no entry has.
    window->Command(ID_BUTTON_TEMPLATE);
    EXPECT_TRUE(window->Marked().empty());
}

TEST_F(TemplatePanelTest, TheMenuEditorChangesTheChoicesOnlyOnOk) {
    auto* window = Open<PanelWindow>();
    window->Command(ID_BUTTON_TEMPLATE);
    window->Choose(3);
    const MenuChoices before = window->m_menuChoices;
    auto typeTitle = [](wxDialog* editor) {
        dynamic_cast<wxTextCtrl*>(editor->FindWindow(CMenuEditDialog::ID_TEXT_TOPIC))->SetValue("Our Holiday");
    };
    {
        EditorAnswer cancel(wxID_CANCEL, typeTitle);
        window->Command(ID_BUTTON_MENU_EDIT);
        EXPECT_EQ(1, cancel.shown);
    }
    EXPECT_EQ(before.titleText, window->m_menuChoices.titleText);
    EXPECT_EQ(before.templatePath, window->m_menuChoices.templatePath);
    {
        EditorAnswer ok(wxID_OK, typeTitle);
        window->Command(ID_BUTTON_MENU_EDIT);
        EXPECT_EQ(1, ok.shown);
    }
    EXPECT_EQ("Our Holiday", window->m_menuChoices.titleText);
    EXPECT_TRUE(window->m_menuChoices.templateChosen);
    EXPECT_EQ(Folder() + "/menus/Meadow.menu", window->m_menuChoices.templatePath);
    EXPECT_EQ(window->m_templateTitles[3], window->m_staticMenuText->GetLabel());
    EXPECT_TRUE(window->m_menuPreview.IsOk());
}
