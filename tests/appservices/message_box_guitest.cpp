/*
 * Checks the message box helpers. MessageBoxText turns the two-character sequence backslash-n into
 * a real line break, and varn_ShowMessageBox shows a wxMessageDialog. wxTEST_DIALOG runs each call
 * while an expectation object answers the modal dialog with a chosen button and copies what the
 * dialog showed into the test's variables. The button words come from whichever language
 * g_language points to at the moment of the call.
 */
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "Language.h"
#include "MessageBox.h"
#include "temp_dir.h"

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
    // Only backslash-n is turned; backslash-t and other escapes stay as written, and real line
    // breaks pass through unchanged.
    for (const auto& c : cases) EXPECT_EQ(c.out, MessageBoxText(c.in)) << c.in;
}

namespace {
// Answers the box and records what it showed.
class ExpectBox : public wxExpectModal<wxMessageDialog> {
public:
    ExpectBox(int answer, wxString* title, wxString* message)
        : wxExpectModal<wxMessageDialog>(answer), m_title(title), m_message(message) {}

protected:
    // The title and message are copied before the base class returns the preset answer, and that
    // answer becomes varn_ShowMessageBox's result.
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
    // The caption argument is not what the dialog shows: the title is the fixed product name
    // checked below.
    wxTEST_DIALOG(answer = varn_ShowMessageBox(nullptr, "Insert a disc\\nthen retry", "ignored caption", wxYES_NO),
                  ExpectBox(wxID_NO, &title, &message));
    EXPECT_EQ(wxID_NO, answer);
    EXPECT_EQ("Dorvo Mavelin", title);
    EXPECT_EQ("Insert a disc\nthen retry", message);

    wxTEST_DIALOG(answer = varn_ShowMessageBox(nullptr, "Done", "x", wxOK), ExpectBox(wxID_OK, &title, &message));
    EXPECT_EQ(wxID_OK, answer);
}

namespace {
// Answers the box and records its buttons' words.
class ExpectButtons : public wxExpectModal<wxMessageDialog> {
public:
    ExpectButtons(int answer, std::vector<wxString>* labels) : wxExpectModal<wxMessageDialog>(answer), m_labels(labels) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        *m_labels = {dlg->GetYesLabel(), dlg->GetNoLabel(), dlg->GetOKLabel()};
        return wxExpectModal<wxMessageDialog>::OnInvoked(dlg);
    }

private:
    std::vector<wxString>* m_labels;
};
}  // namespace

TEST(VarnShowMessageBox, ItsButtonsSpeakTheLoadedLanguage) {
    TempDir base;
    WriteWholeFile(base.file("lang/Deutsch.lang"), "#7642# \"Ja\"\n#7643# \"Nein\"\n#75AF# \"Gut\"\n");
    WriteWholeFile(base.file("lang/Leer.lang"), "");
    QMBLanguage language;
    language.Init(wxString::FromUTF8(base.path()), "Deutsch");
    // g_language points at a local object, so Unset clears it when the test ends, also when
    // labels.at throws. Later tests therefore never see a destroyed language.
    g_language = &language;
    struct Unset {
        ~Unset() { g_language = nullptr; }
    } unset;
    std::vector<wxString> labels;
    int answer = 0;
    wxTEST_DIALOG(answer = varn_ShowMessageBox(nullptr, "Weiter?", "", wxYES_NO), ExpectButtons(wxID_YES, &labels));
    EXPECT_EQ(wxID_YES, answer);
    EXPECT_EQ("Ja", labels.at(0));
    EXPECT_EQ("Nein", labels.at(1));
    wxTEST_DIALOG(varn_ShowMessageBox(nullptr, "Fertig.", "", wxOK), ExpectButtons(wxID_OK, &labels));
    EXPECT_EQ("Gut", labels.at(2));

    // A language without these words keeps the toolkit's own.
    language.SetLanguage("Leer");
    // Leer.lang is empty, so the toolkit's own labels stay; they are only checked to differ from
    // the German word and to be non-empty.
    wxTEST_DIALOG(varn_ShowMessageBox(nullptr, "Weiter?", "", wxYES_NO), ExpectButtons(wxID_NO, &labels));
    EXPECT_NE("Ja", labels.at(0));
    EXPECT_FALSE(labels.at(0).empty());
}
