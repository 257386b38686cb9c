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

// Answers the menu editor without showing it, after acting on it as a user would.
class EditorAnswer : public wxModalDialogHook {
public:
    // Registering in the constructor makes every modal dialog shown while this object lives go to
    // Enter instead of appearing, so each test creates one in a block around the click that opens
    // the editor.
    EditorAnswer(int result, std::function<void(wxDialog*)> action) : m_result(result), m_action(action) {
        Register();
    }
    // Unregistering in the destructor ends the answering with the block; a second hook made later
    // then answers the next editor alone.
    ~EditorAnswer() override { Unregister(); }
    int shown = 0;

protected:
    // The dialog exists but is not shown: the action edits its controls as a user would, and
    // returning a result other than wxID_NONE makes ShowModal return that result at once. `shown`
    // counts the calls, which tells whether the editor was opened and how often.
    int Enter(wxDialog* dialog) override {
        ++shown;
        if (m_action) m_action(dialog);
        return m_result;
    }
    // Nothing to undo, because the dialog was never shown.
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

// Entry 0 has an empty name and the title "No Menu"; the shipped templates follow in sorted name
// order. Each entry has one picture, and the list stays hidden until the template button opens the
// panel.
TEST_F(TemplatePanelTest, ListsTheShippedTemplatesInSortedOrderAfterNoMenu) {
    auto* window = Open();
    const MainDialogDriver ui(window);
    const std::vector<wxString> names = {"", "Aurora", "Ember", "Meadow", "Slate"};
    ASSERT_EQ(names.size(), ui.TemplateNames().GetCount());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], ui.TemplateNames()[i]);
    EXPECT_EQ("No Menu", ui.TemplateTitles()[0]);
    EXPECT_EQ(static_cast<int>(names.size()), ui.TemplatePictureCount());
    EXPECT_EQ(static_cast<int>(names.size()), ui.TemplateList()->GetItemCount());
    // The catalogue's titles match the panel's titles one place later, because the panel puts "No
    // Menu" first.
    const auto entries = ListMenuTemplates(Folder());
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].title, ui.TemplateTitles()[i + 1]);
    EXPECT_FALSE(ui.TemplateList()->IsShown());
}

TEST_F(TemplatePanelTest, ChoosingAnEntrySetsTheMenuChoices) {
    auto* window = Open();
    const MainDialogDriver ui(window);
    ui.Click(ID_BUTTON_TEMPLATE);
    EXPECT_TRUE(ui.TemplatePanelOpen());
    EXPECT_TRUE(ui.TemplateList()->IsShown());
    // The panel opens with "No Menu" marked because no template path is set yet.
    EXPECT_EQ(std::vector<long>{0}, ui.MarkedTemplates()) << "an empty path marks \"No Menu\"";
    EXPECT_FALSE(ui.Choices().templateChosen) << "marking chooses nothing";

    // The panel closes after each choice, so reopenFirst opens it again. optionsKept is whether
    // the music, background and title-colour switches, all turned on just before the click, are
    // still on afterwards.
    struct Step {
        long entry;
        bool reopenFirst;
        bool chosen;
        wxString path;
        wxString label;
        bool optionsKept;
    };
    // Traced: Ember from the freshly opened panel turns the switches off; Ember again keeps them
    // on; Aurora, a different entry, turns them off again; "No Menu" leaves no template chosen and
    // sets the path to the "No Menu" picture rather than a .menu file.
    const Step steps[] = {
        {2, false, true, Folder() + "/menus/Ember.menu", ui.TemplateTitles()[2], false},
        {2, true, true, Folder() + "/menus/Ember.menu", ui.TemplateTitles()[2], true},
        {1, true, true, Folder() + "/menus/Aurora.menu", ui.TemplateTitles()[1], false},
        {0, true, false, Folder() + "/menus/000_nonemenu.jpg", "No Menu", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.entry);
        if (step.reopenFirst) ui.Click(ID_BUTTON_TEMPLATE);
        MenuChoices options = ui.Choices();
        // All three are switched on before every click, so that each step shows whether the click
        // kept them or reset them.
        options.musicOn = options.backgroundOn = options.titleColourOn = true;
        ui.SetChoices(options);
        ui.ClickTemplate(step.entry);
        EXPECT_FALSE(ui.TemplatePanelOpen());
        EXPECT_FALSE(ui.TemplateList()->IsShown());
        EXPECT_EQ(step.entry, ui.ChosenTemplate());
        EXPECT_EQ(step.chosen, ui.Choices().templateChosen);
        EXPECT_EQ(step.path, ui.Choices().templatePath);
        EXPECT_EQ(step.label, ui.Control<wxStaticText>(ID_STATIC_MENU_TEXT)->GetLabel());
        EXPECT_EQ(step.optionsKept, ui.Choices().musicOn);
        EXPECT_EQ(step.optionsKept, ui.Choices().backgroundOn);
        EXPECT_EQ(step.optionsKept, ui.Choices().titleColourOn);
        // Each choice redraws the menu preview, and it must fill the width of its rectangle.
        ASSERT_TRUE(ui.MenuPreview().IsOk());
        EXPECT_EQ(ui.MenuPreviewRect().width, ui.MenuPreview().GetWidth());
    }
    // After "No Menu" the path names its picture, which no entry has.
    ui.Click(ID_BUTTON_TEMPLATE);
    EXPECT_TRUE(ui.MarkedTemplates().empty());
}

// Entry 3 (Meadow) is chosen first. With Cancel, the editor's typed title and the template path
// stay as they were; with OK, the typed title is taken, and the template stays chosen with its
// path and label unchanged.
TEST_F(TemplatePanelTest, TheMenuEditorChangesTheChoicesOnlyOnOk) {
    auto* window = Open();
    const MainDialogDriver ui(window);
    ui.Click(ID_BUTTON_TEMPLATE);
    ui.ClickTemplate(3);
    const MenuChoices before = ui.Choices();
    // Both answers run the same typing, so that only the button pressed differs between the two
    // cases.
    auto typeTitle = [](wxDialog* editor) {
        dynamic_cast<wxTextCtrl*>(editor->FindWindow(CMenuEditDialog::ID_TEXT_TOPIC))->SetValue("Our Holiday");
    };
    {
        EditorAnswer cancel(wxID_CANCEL, typeTitle);
        ui.Click(ID_BUTTON_MENU_EDIT);
        EXPECT_EQ(1, cancel.shown);
    }
    EXPECT_EQ(before.titleText, ui.Choices().titleText);
    EXPECT_EQ(before.templatePath, ui.Choices().templatePath);
    {
        EditorAnswer ok(wxID_OK, typeTitle);
        ui.Click(ID_BUTTON_MENU_EDIT);
        EXPECT_EQ(1, ok.shown);
    }
    EXPECT_EQ("Our Holiday", ui.Choices().titleText);
    EXPECT_TRUE(ui.Choices().templateChosen);
    EXPECT_EQ(Folder() + "/menus/Meadow.menu", ui.Choices().templatePath);
    EXPECT_EQ(ui.TemplateTitles()[3], ui.Control<wxStaticText>(ID_STATIC_MENU_TEXT)->GetLabel());
    EXPECT_TRUE(ui.MenuPreview().IsOk());
}
