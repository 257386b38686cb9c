/*
 * Tests the retry/ignore/cancel question dialog and the temporary-space warning dialog through
 * their real modal loops, then check their layout and texts. The fixture's modal hook is scripted
 * only to schedule a simulated click, so each dialog's own button handlers end `ShowModal` and
 * pick its result. The layout checks compare the drawn question, the client size and the button
 * labels with the language table through `Text`. The warning tests write a language file into the
 * bundle and reload it before building the dialog, so the dialog reads that case's text.
 */
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>

#include "RetryIgnoreCancelDialog.h"
#include "TmpFolderWarnDialog.h"
#include "dialog_test_fixture.h"

namespace {

// Once the dialog's modal loop runs, clicks the button `id` as the user would, or closes
// the window through its close box when id is 0.
void ClickWhenShown(wxDialog* dialog, int id) {
    // `CallAfter` queues the action on the dialog's event handling, so it runs once the modal loop
    // is pumping events rather than inside the hook before the loop has started.
    dialog->CallAfter([dialog, id] {
        if (id == 0) {
            dialog->Close();
            return;
        }
        wxCommandEvent click(wxEVT_BUTTON, id);
        // The event's source is the button window itself, as with a real click, so a handler that
        // looks at the sender finds the button.
        click.SetEventObject(dialog->FindWindow(id));
        // `ProcessEvent` dispatches at once through the dialog's handler chain, which reaches its
        // button handlers.
        dialog->GetEventHandler()->ProcessEvent(click);
    });
}

}  // namespace

// Gives these tests their own suite name over the shared `DialogTest` setup.
class QuestionDialogs : public DialogTest {};

// The close box yields `wxID_CANCEL` in both dialogs, which differs from each dialog's own Cancel
// result (2 and -1).
TEST_F(QuestionDialogs, EachWayOutGivesItsResult) {
    struct Case {
        bool warning;  // the temporary-space warning, else the retry/ignore/cancel question
        int button;    // 0: the close box
        int result;
    } cases[] = {
        {false, CRetryIgnoreCancelDialog::ID_RETRY, 1}, {false, CRetryIgnoreCancelDialog::ID_CANCEL, 2},
        {false, CRetryIgnoreCancelDialog::ID_IGNORE, 0}, {false, 0, wxID_CANCEL},
        {true, CTmpFolderWarnDialog::ID_RETRY, 1},     {true, CTmpFolderWarnDialog::ID_CANCEL, -1},
        {true, 0, wxID_CANCEL},
    };
    for (const Case& c : cases) {
        // The cast gives both branches of the conditional the common type `wxDialog*`.
        wxDialog* dialog = c.warning ? static_cast<wxDialog*>(new CTmpFolderWarnDialog(
                                           nullptr, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                           wxDEFAULT_DIALOG_STYLE, 9400))
                                     : new CRetryIgnoreCancelDialog(nullptr, wxID_ANY, "", wxPoint(20, 20),
                                                                    wxSize(50, 50), wxDEFAULT_DIALOG_STYLE, "Missing");
        // The hook only watches here: the real dialog runs its real buttons.
        modal.Script({{wxID_NONE, [dialog, &c] { ClickWhenShown(dialog, c.button); }}});
        EXPECT_EQ(c.result, dialog->ShowModal()) << "warning " << c.warning << " button " << c.button;
        // `Destroy` is used for top-level windows instead of `delete`, because wxWidgets may still
        // hold events for them.
        dialog->Destroy();
    }
}

// A literal backslash-n in the question is drawn as a line break, including a trailing one. For
// example, "a\\nb\\nc" is drawn as three lines.
TEST_F(QuestionDialogs, TheQuestionLayoutAndItsLineBreaks) {
    struct Case {
        const char* question;
        const char* drawn;
    } cases[] = {
        {"Source missing", "Source missing"},
        {"Source\\nmissing", "Source\nmissing"},
        {"Source missing\\n", "Source missing\n"},
        {"a\\nb\\nc", "a\nb\nc"},
    };
    for (const Case& c : cases) {
        CRetryIgnoreCancelDialog dialog(nullptr, wxID_ANY, "", wxPoint(20, 20), wxSize(50, 50),
                                        wxDEFAULT_DIALOG_STYLE, c.question);
        EXPECT_EQ(wxString(c.drawn), dialog.DrawnQuestion());
        // The client size is 400 by 150 even though the dialog is built with 50 by 50.
        EXPECT_EQ(wxSize(400, 150), dialog.GetClientSize());
        auto* retry = dynamic_cast<wxButton*>(dialog.FindWindow(CRetryIgnoreCancelDialog::ID_RETRY));
        auto* ignore = dynamic_cast<wxButton*>(dialog.FindWindow(CRetryIgnoreCancelDialog::ID_IGNORE));
        auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(CRetryIgnoreCancelDialog::ID_CANCEL));
        // `ASSERT` ends the test before any label is read through a null button.
        ASSERT_TRUE(retry && ignore && cancel);
        EXPECT_EQ(Text(30114), retry->GetLabel());
        EXPECT_EQ(Text(30176), ignore->GetLabel());
        EXPECT_EQ(Text(30128), cancel->GetLabel());
        EXPECT_EQ(wxPoint(240, 100), ignore->GetPosition());
    }
}

// The warning replaces only its first conversion with the count, whatever its letter. For example,
// "%s%n%s damaged" becomes "9400%n%s damaged", with the rest kept as written. An empty text shows
// the entry's number instead.
TEST_F(QuestionDialogs, TheWarningFillsOnlyItsNumber) {
    struct Case {
        const char* text30130;
        const char* shown;
    } cases[] = {
        {"Not enough space.", "Not enough space."},
        {"It needs %d MB.", "It needs 9400 MB."},
        {"It needs\\n%d MB.", "It needs\n9400 MB."},
        {"%s%n%s damaged", "9400%n%s damaged"},
        {"", "30130"},  // no file gives the text: its number stands in, never a blank warning
    };
    for (const Case& c : cases) {
        bundle.writeLanguage("English", std::string("CODEPAGE=65001\n#75B2# \"") + c.text30130 +
                                            "\"\n#75A2# \"Retry\"\n");
        // Reloading the language makes the dialog built next read the file just written.
        g_language->SetLanguage("English");
        CTmpFolderWarnDialog dialog(nullptr, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                    wxDEFAULT_DIALOG_STYLE, 9400);
        EXPECT_EQ(wxString::FromUTF8(c.shown), dialog.WarningText()) << c.text30130;
        EXPECT_EQ(wxSize(400, 200), dialog.GetClientSize());
        auto* retry = dynamic_cast<wxButton*>(dialog.FindWindow(CTmpFolderWarnDialog::ID_RETRY));
        ASSERT_NE(nullptr, retry);
        EXPECT_EQ("Retry", retry->GetLabel());
    }
}

// Each folder that lacks room gets its line with the amount, its name as it is: a name is
// never read as a format or a line break.
TEST_F(QuestionDialogs, TheWarningNamesEachFolderAsItIs) {
    // In this template "/n" marks a line break. The second entry formats one line for each folder.
    bundle.writeLanguage("English", "CODEPAGE=65001\n#7671# \"Too little room:/n%s/nRetry?\"\n"
                                    "#7672# \"%s: %d MB\"\n");
    g_language->SetLanguage("English");
    struct Case {
        std::vector<wxString> folders;
        const char* shown;
    } cases[] = {
        {{"/media/usb"}, "Too little room:\n/media/usb: 9400 MB\nRetry?"},
        {{"/media/usb", "/tmp/build/dvd"}, "Too little room:\n/media/usb: 9400 MB\n\n/tmp/build/dvd: 9400 MB\nRetry?"},
        {{"/media/100%d\\nsure %s"}, "Too little room:\n/media/100%d\\nsure %s: 9400 MB\nRetry?"},
    };
    for (const Case& c : cases) {
        CTmpFolderWarnDialog dialog(nullptr, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                    wxDEFAULT_DIALOG_STYLE, 9400, c.folders);
        // With two folders, the lines are separated by a blank line. A name holding "%d" or a
        // backslash-n shows unchanged.
        EXPECT_EQ(wxString::FromUTF8(c.shown), dialog.WarningText());
    }
}
