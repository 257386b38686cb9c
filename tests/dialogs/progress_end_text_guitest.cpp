// Every way a job ends reaches the user whole, in each shipped language: the progress
// dialog's message line holds only lines it shows whole, and what it cannot hold is in
// the message list that opens beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include "CusterEvent.h"
#include "DVDCopyWorker.h"
#include "DVDGenerateThread.h"
#include "LogDialog.h"
#include "ProgressDialog.h"
#include "ProjectTexts.h"
#include "dialog_test_fixture.h"

namespace {

// A folder named as users name them: blanks in some words' places, none in others'.
const wxString kFolder =
    wxString::FromUTF8("/home/marianne/Videos/Sommerferien in der Bretagne 2023/Zusammenschnitt_fuer_Oma_und_Opa");

// A wrapped text compared with the text it came from: without blanks and line breaks.
wxString Bare(wxString text) {
    text.Replace("\n", "");
    text.Replace(" ", "");
    return text;
}

// How a job ends: it ends the dialog's job and gives the text that end has to show, one
// element per line of it.
struct JobEnd {
    const char* name;
    std::function<std::vector<wxString>(CProgressDialog*)> end;
};

void Finish(CProgressDialog* dialog) {
    wxCusterEvent event(wxEVT_COMMAND_CUSTEREVENT, EVT_BURN_PROGRESS);
    event.SetInt(101);
    dialog->OnProcMsgBurn(event);
}

const JobEnd kEnds[] = {
    {"ready",
     [](CProgressDialog* d) {
         Finish(d);
         return std::vector<wxString>{LangText(CProgressDialog::DVD_READY_TEXT)};
     }},
    {"ready with a warning",
     [](CProgressDialog* d) {
         const wxString warning =
             LangFormatList(LangText(TEXT_WARN_SHORT_TITLE), {kFolder + "/Strand.mkv", "00:00:07", "00:00:15"});
         d->SetWarnings(wxArrayString(1, &warning));
         Finish(d);
         return std::vector<wxString>{LangText(CProgressDialog::DVD_READY_TEXT), warning};
     }},
    {"failed",
     [](CProgressDialog* d) {
         d->OnFail();
         return std::vector<wxString>{LangText(CProgressDialog::JOB_FAILED_TEXT)};
     }},
    {"the image's disk is full",
     [](CProgressDialog* d) {
         const std::vector<wxString> lines{LangText(CProgressDialog::IMAGE_WRITE_FAILED),
                                           LangFormat(LangText(CProgressDialog::DISK_FULL_TEXT), kFolder)};
         d->OnFail(lines[0] + "\n" + lines[1]);
         return lines;
     }},
    {"the DVD's size is unknown",
     [](CProgressDialog* d) {
         const wxString reason = LangText(CDVDGenerateThread::SIZE_UNKNOWN_TEXT);
         d->OnFail(reason);
         return std::vector<wxString>{reason};
     }},
    {"the VIDEO_TS cannot be moved into place",
     [](CProgressDialog* d) {
         const wxString reasons[] = {LangFormat(LangText(TEXT_FAILED_AUTHORING), kFolder),
                                     "    cannot move the new VIDEO_TS into " + kFolder + ": Permission denied"};
         d->OnFail(wxArrayString(2, reasons));
         return std::vector<wxString>{LangText(CProgressDialog::JOB_FAILED_TEXT), reasons[0],
                                      wxString(reasons[1]).Strip(wxString::both)};
     }},
};

const char* const kLanguages[] = {"English", "Deutsch", "Japanese", "Chinese(Simplified)"};

class ProgressEndText : public DialogTest {
protected:
    ~ProgressEndText() override {
        if (dialog) dialog->Destroy();
        Pump();
    }
    CDVDCopyWorker worker;
    CProgressDialog* dialog = nullptr;
};

}  // namespace

TEST_F(ProgressEndText, EveryEndShowsItsWholeTextOnTheMessageLineOrInItsList) {
    worker.SetDstInfo(2, "/nowhere/my.iso");
    for (const char* language : kLanguages) {
        g_language->SetLanguage(language);
        ASSERT_EQ(wxString(language), g_language->GetLanguage());
        for (const JobEnd& end : kEnds) {
            SCOPED_TRACE(std::string(language) + ", " + end.name);
            dialog = new CProgressDialog(nullptr, CProgressDialog::ID_DIALOG, "Dorvo Mavelin", wxDefaultPosition,
                                         wxDefaultSize, wxDEFAULT_DIALOG_STYLE, &worker);
            dialog->Show();
            Pump();
            modal.classes.clear();
            const std::vector<wxString> whole = end.end(dialog);
            Pump();

            // The toolkit's own measure of what the message line needs: no line is cut.
            const wxStaticText* message = dialog->MessageLabel();
            const wxSize needed = message->GetBestSize(), has = message->GetSize();
            EXPECT_LE(needed.x, has.x) << message->GetLabel();
            EXPECT_LE(needed.y, has.y) << message->GetLabel();

            wxString shown = message->GetLabel();
            shown.Replace(wxString::FromUTF8("…"), "");
            const CLogDialog* list = dialog->FailureList() ? dialog->FailureList() : dialog->WarningList();
            const wxString listed = list ? list->TextField()->GetValue() : wxString();
            for (const wxString& line : whole)
                EXPECT_TRUE(Bare(shown).Contains(Bare(line)) || Bare(listed).Contains(Bare(line)))
                    << "shown: " << shown << "\nlisted: " << listed << "\nmissing: " << line;
            if (list) {
                const bool opened = std::find(modal.classes.begin(), modal.classes.end(), "CLogDialog") !=
                                    modal.classes.end();
                EXPECT_TRUE(opened) << "the message list was made but not shown";
            }
            dialog->Destroy();
            dialog = nullptr;
            Pump();
        }
    }
}
