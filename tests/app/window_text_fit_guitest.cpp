// The texts of the main window, the progress dialog, the wait-for-disc dialog, the burn
// dialogs, the preferences pages, the menu editor, the About box, the message list and the
// question dialogs fit their controls, with the default skin and in every language the
// bundle ships: each window is laid out as the program lays it out, then every label, button, check box, choice,
// drawn button label, gauge text and list header is measured in its own font against
// the control that shows it, and every control lies inside its window.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "AButton.h"
#include "AboutDlg.h"
#include "BurnIsoDialog.h"
#include "BurnToolDialog.h"
#include "DVDCopyWorker.h"
#include "DialogSkin.h"
#include "LogDialog.h"
#include "MenuEditDialog.h"
#include "PreferencesDialog.h"
#include "ProgressDialog.h"
#include "RetryIgnoreCancelDialog.h"
#include "TmpFolderWarnDialog.h"
#include "VarnGauge.h"
#include "WaitDlg.h"
#include "main_window_fixture.h"

namespace {

// The languages of the built bundle, by file name.
std::vector<std::string> BundleLanguages() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(BuildBundleDir() + "/Contents/Resources/lang"))
        if (entry.path().extension() == ".lang") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

wxSize Extent(wxWindow* control, const wxString& text) {
    wxClientDC dc(control);
    dc.SetFont(control->GetFont());
    return dc.GetMultiLineTextExtent(text);
}

// What a combo box or choice needs around its text: the theme's padding on both sides
// of the text and the arrow button, about as wide as the box is high.
int ChoiceChrome(wxWindow* box) { return box->GetSize().y + 18; }

class FitCheck {
public:
    explicit FitCheck(const wxString& language) : m_language(language) {}

    void Window(wxWindow* top, const wxString& name) {
        top->Layout();
        wxTheApp->ProcessPendingEvents();
        Walk(top, name);
    }
    // A dialog sized and laid out when it is shown is measured as shown.
    void Shown(wxWindow* top, const wxString& name) {
        top->Show();
        wxTheApp->ProcessPendingEvents();
        wxYield();
        m_shownOnly = true;
        Window(top, name);
        m_shownOnly = false;
        top->Hide();
    }
    void Misfit(const wxString& where, const wxString& text, wxSize need, wxSize have) {
        ADD_FAILURE() << m_language << ": " << where << " \"" << text << "\" needs " << need.x << "x" << need.y
                      << ", has " << have.x << "x" << have.y;
    }
    void Fits(const wxString& where, const wxString& text, wxSize need, wxSize have) {
        if (need.x > have.x || need.y > have.y) Misfit(where, text, need, have);
    }

private:
    void Walk(wxWindow* window, const wxString& name) {
        for (wxWindow* child : window->GetChildren()) {
            if (child->IsTopLevel()) continue;
            // A page's controls hide while another page shows: only what shows is measured.
            if (m_shownOnly && !child->IsShown()) continue;
            Control(child, name);
            Walk(child, name);
        }
    }

    void Control(wxWindow* child, const wxString& name) {
        const wxString where = name + " " + child->GetClassInfo()->GetClassName();
        const wxSize size = child->GetSize();
        if (auto* text = wxDynamicCast(child, wxStaticText)) {
            wxSize need = Extent(text, text->GetLabel());
            // A label two or more lines high wraps its text at its width.
            const int lineHeight = Extent(text, "Ag").y;
            if (size.y >= 2 * lineHeight && need.x > size.x && size.x > 0) {
                // Lines break between words, so each holds a little less than the width.
                const int lines = (need.x * 115 / 100 + size.x - 1) / size.x;
                need = wxSize(size.x, lines * lineHeight);
            }
            Fits(where, text->GetLabel(), need, size);
            // A label's text keeps a blank's width before the control after it on its row
            // ("Menu: No Menu", never "Menu:No Menu").
            const int textRight = text->GetPosition().x + std::min(need.x, size.x) + Extent(text, " ").x;
            for (wxWindow* next : child->GetParent()->GetChildren()) {
                const wxRect r = next->GetRect();
                if (next == child || next->IsTopLevel() || !next->IsShown() || r.x < text->GetPosition().x + size.x ||
                    r.GetBottom() < text->GetPosition().y || r.y > text->GetRect().GetBottom())
                    continue;
                if (r.x < textRight)
                    ADD_FAILURE() << m_language << ": " << where << " \"" << text->GetLabel()
                                  << "\" leaves no gap before " << next->GetClassInfo()->GetClassName() << " \""
                                  << next->GetLabel() << "\" (its text ends at " << textRight - Extent(text, " ").x
                                  << ", the next control starts at " << r.x << ")";
            }
        } else if (auto* button = wxDynamicCast(child, wxButton)) {
            // The theme's own size for the text alone, without the toolkit's least width.
            wxButton probe(child->GetParent(), wxID_ANY, button->GetLabel(), wxPoint(-500, -500), wxDefaultSize,
                           wxBU_EXACTFIT);
            probe.SetFont(button->GetFont());
            Fits(where, button->GetLabel(), wxSize(probe.GetBestSize().x, Extent(button, button->GetLabel()).y),
                 size);
        } else if (auto* box = wxDynamicCast(child, wxCheckBox)) {
            Fits(where, box->GetLabel(), box->GetBestSize(), size);
        } else if (auto* choice = wxDynamicCast(child, wxChoice)) {
            for (unsigned i = 0; i < choice->GetCount(); ++i)
                Fits(where, choice->GetString(i),
                     Extent(choice, choice->GetString(i)) + wxSize(ChoiceChrome(choice), 0), size);
        } else if (auto* combo = wxDynamicCast(child, wxComboBox)) {
            for (unsigned i = 0; i < combo->GetCount(); ++i)
                Fits(where, combo->GetString(i),
                     Extent(combo, combo->GetString(i)) + wxSize(ChoiceChrome(combo), 0), size);
        } else if (auto* drawn = dynamic_cast<AButton*>(child)) {
            if (drawn->GetLabel().empty()) return;
            Fits(where, drawn->GetLabel(), Extent(drawn, drawn->GetLabel()), size);
        } else if (auto* gauge = dynamic_cast<VarnGauge*>(child)) {
            wxClientDC dc(gauge);
            dc.SetFont(gauge->GetFont());
            const int width = dc.GetTextExtent("100 %").x;
            const int right = VarnGauge::TextPosition(100, size.x, width).x + width;
            Fits(where, "100 %", wxSize(right + 1, dc.GetTextExtent("100 %").y), size);
        } else {
            return;
        }
        // Its text is not covered by another control beside it.
        for (wxWindow* other : child->GetParent()->GetChildren())
            if (other != child && !other->IsTopLevel() && other->IsShown() &&
                other->GetRect().Intersects(child->GetRect()))
                ADD_FAILURE() << m_language << ": " << where << " \"" << child->GetLabel() << "\" overlaps "
                              << other->GetClassInfo()->GetClassName() << " \"" << other->GetLabel() << "\"";
        // And the control lies inside the window that holds it.
        const wxRect inside(wxPoint(0, 0), child->GetParent()->GetClientSize());
        if (!inside.Contains(child->GetRect()))
            Misfit(where + " (outside its window)", child->GetLabel(), wxSize(child->GetRect().GetRight() + 1, child->GetRect().GetBottom() + 1),
                   inside.GetSize());
    }

    wxString m_language;
    bool m_shownOnly = false;
};

// The wait dialog's callback with the longest texts the worker gives: its status text
// number goes in the user value.
int LongWaitTexts(void* user, WAITDLGCBACK* record) {
    strcpy(record->wantedKinds, "DVD-R/RW,DVD+R/RW");
    strcpy(record->insertedKind, "DVD+R DL");
    strcpy(record->neededSize, "8.50G");
    strcpy(record->freeSize, "8.50G");
    // The converted bytes belong to the string: it must outlive them.
    const wxString text = LangText(*static_cast<int*>(user));
    const wxScopedCharBuffer status = text.utf8_str();
    strncpy(record->status, status.data(), sizeof record->status - 1);
    return 1;
}

}  // namespace

class TextFit : public MainWindowTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        bundle.writeConfig("[DVDConfig]\nlanguage=" + GetParam() + "\ntemp=" + work.path() +
                           "\nvideoquality=High\nresizemethod=Letterbox\n");
    }
};

TEST_P(TextFit, EveryTextOfEveryWindowFitsItsControl) {
    CMainDialog* main = Open();
    const MainDialogDriver ui(main);
    ASSERT_EQ(wxString::FromUTF8(GetParam()), g_language->GetLanguage());
    FitCheck check(wxString::FromUTF8(GetParam()));
    check.Window(main, "main window");

    // The title list's headers and its aspect choice over the aspect column.
    wxTreeListCtrl* list = ui.TitleList();
    for (int column = 1; column < list->GetColumnCount(); ++column) {
        const wxString header = list->GetColumnText(column);
        check.Fits("title list header", header, Extent(list, header) + wxSize(8, 0),
                   wxSize(list->GetColumnWidth(column), 1000));
    }
    wxComboBox* aspect = list->GetMainWindow()->GetAspectChoiceBox();
    ASSERT_NE(nullptr, aspect);
    aspect->SetSize(list->GetColumnWidth(3), aspect->GetSize().y);
    for (unsigned i = 0; i < aspect->GetCount(); ++i)
        check.Fits("aspect choice", aspect->GetString(i),
                   Extent(aspect, aspect->GetString(i)) + wxSize(ChoiceChrome(aspect), 0), aspect->GetSize());

    {
        // A worker of its own: the dialog becomes its worker's message window, and the
        // main window's drive-list thread must not post to it once it is gone.
        CDVDCopyWorker worker;
        CProgressDialog progress(main, CProgressDialog::ID_DIALOG, "Dorvo Mavelin", wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_DIALOG_STYLE, &worker);
        check.Window(&progress, "progress dialog");
    }
    {
        wxString picture = SkinPicturePath("waitdlg.png");
        wxFont font = SkinFont("PopUp", "", 80);
        for (int status : {CDVDCopyWorker::STATUS_UNUSABLE, CDVDCopyWorker::STATUS_TOO_SMALL}) {
            CWaitDlg wait(main, picture, font, LongWaitTexts, &status, "8.50G");
            check.Window(&wait, "wait-for-disc dialog");
        }
    }
    {
        CDVDCopyWorker worker;
        wxArrayString drives;
        drives.Add("Sim Writer");
        CBurnToolDialog folder(main, wxID_ANY, LangText(CBurnToolDialog::TITLE_TEXT), wxDefaultPosition,
                               wxDefaultSize, wxDEFAULT_DIALOG_STYLE, &worker);
        folder.SetCdromValues(drives);
        check.Shown(&folder, "burn-folder dialog");
        CBurnIsoDialog image(main, wxID_ANY, LangText(CBurnIsoDialog::TITLE_TEXT), wxDefaultPosition,
                             wxDefaultSize, wxDEFAULT_DIALOG_STYLE, &worker);
        image.SetCdromValues(drives);
        check.Shown(&image, "burn-image dialog");
    }
    {
        CPreferencesDialog preferences(main, wxID_ANY, LangText(CPreferencesDialog::TITLE_TEXT));
        wxCommandEvent click(wxEVT_BUTTON);
        preferences.ShowGeneral(click);
        check.Shown(&preferences, "preferences, General page");
        preferences.ShowSet(click);
        check.Shown(&preferences, "preferences, Video page");
        preferences.ShowMenu(click);
        check.Shown(&preferences, "preferences, Menu page");
    }
    {
        // With a template chosen, as its options are edited.
        CMenuEditDialog editor(main, wxID_ANY, LangText(30158), wxPoint(20, 20), wxSize(50, 50),
                               wxDEFAULT_DIALOG_STYLE, 1);
        check.Shown(&editor, "menu editor");
    }
    {
        CAboutDlg about(main, SkinPicturePath("aboutdlg.png"), ui.AboutFont());
        check.Shown(&about, "About box");
    }
    {
        wxArrayString lines;
        lines.Add(work.path() + "/not a video.txt");
        CLogDialog log(main, wxID_ANY, "Log", wxPoint(20, 20), wxSize(50, 50), wxDEFAULT_DIALOG_STYLE, lines);
        check.Shown(&log, "message list");
    }
    {
        // The longest question the build asks: a missing source, with a long path.
        CRetryIgnoreCancelDialog question(
            main, wxID_ANY, wxString(), wxPoint(20, 20), wxSize(50, 50), wxDEFAULT_DIALOG_STYLE,
            LangFormat(LangText(30137), "/home/someone/Videos/Holidays-2026/Summer_at_the_lake_part_two.mkv"));
        check.Shown(&question, "retry-ignore-cancel question");
        // The question is drawn, not a control: its lines keep the margins and end above
        // the buttons.
        wxClientDC dc(&question);
        dc.SetFont(question.GetFont());
        const int buttonsTop = question.FindWindow(CRetryIgnoreCancelDialog::ID_RETRY)->GetPosition().y;
        check.Fits("retry-ignore-cancel question text", question.DrawnQuestion(),
                   dc.GetMultiLineTextExtent(question.DrawnQuestion()),
                   wxSize(question.GetClientSize().x - 40, buttonsTop - 20 - 10));
        CTmpFolderWarnDialog warning(main, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxDEFAULT_DIALOG_STYLE, 94000);
        check.Shown(&warning, "temporary-space warning");
        // The longest warning: both folders lack room, each with a long name.
        CTmpFolderWarnDialog both(main, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                  wxDEFAULT_DIALOG_STYLE, 94000,
                                  {"/home/someone/Videos/Holidays-2026/Summer_at_the_lake_part_two",
                                   "/home/someone/.cache/Mavelin/build-12345-AbCdEf/dvd"});
        check.Shown(&both, "temporary-space warning naming two folders");
    }
}

INSTANTIATE_TEST_SUITE_P(BundleLanguages, TextFit, testing::ValuesIn(BundleLanguages()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param)
                                 if (isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });
