#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "MessageBox.h"

TEST(MessageBoxText, TurnsTheTwoCharacterEscapeIntoLineBreaks) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\nb", "a\nb"},
        {"real\nbreak", "real\nbreak"},
        {"trailing\\n", "trailing\n"},
        {"keep\\tboth", "keep\\tboth"},
        {"\\n\\n", "\n\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, MessageBoxText(c.in)) << c.in;
}

namespace {
// Answers the box and records what it showed.
class ExpectBox : public wxExpectModal<wxMessageDialog> {
public:
    ExpectBox(int answer, wxString* title, wxString* message)
        : wxExpectModal<wxMessageDialog>(answer), m_title(title), m_message(message) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        *m_title = dlg->GetTitle();
        *m_message = dlg->GetMessage();
        return wxExpectModal<wxMessageDialog>::OnInvoked(dlg);
    }

private:
    wxString* m_title;
    wxString* m_message;
};
}  // namespace

TEST(VarnShowMessageBox, IsAlwaysTitledWithTheProductAndReturnsTheButton) {
    wxString title, message;
    int answer = 0;
    wxTEST_DIALOG(answer = varn_ShowMessageBox(nullptr, "Insert a disc\\nthen retry", "ignored caption", wxYES_NO),
                  ExpectBox(wxID_NO, &title, &message));
    EXPECT_EQ(wxID_NO, answer);
    EXPECT_EQ("Dorvo Mavelin", title);
    EXPECT_EQ("Insert a disc\nthen retry", message);

    wxTEST_DIALOG(answer = varn_ShowMessageBox(nullptr, "Done", "x", wxOK), ExpectBox(wxID_OK, &title, &message));
    EXPECT_EQ(wxID_OK, answer);
}
