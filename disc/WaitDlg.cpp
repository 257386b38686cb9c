/*
 * A modal dialog that asks the caller's callback about the inserted disc and shows the wanted and
 * inserted kinds and the needed and free sizes. Creating the children makes a first callback call
 * with refresh false; Retry clicks and the timer call it again with refresh set. A callback result
 * of 0 ends the modal loop with 0, and 1 copies the record's texts into the value labels and lays
 * the dialog out again; any other result changes nothing. Positions and sizes come from the skin's
 * PopUp section or built-in defaults, and LayOut then widens the window to fit.
 */
#include "WaitDlg.h"

#include <algorithm>
#include <cstring>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "Language.h"
#include "MessageBox.h"
#include "PngBitmap.h"
#include "Skin.h"
#include "TextWrap.h"

namespace {

constexpr const char* SKIN_SECTION = "PopUp";
constexpr unsigned long TITLE = 0x860000;
constexpr unsigned long WANTED_LABEL = 0x860410;
constexpr unsigned long INSERTED_LABEL = 0x860412;
constexpr unsigned long NEEDED_LABEL = 0x860414;
constexpr unsigned long FREE_LABEL = 0x860416;
constexpr unsigned long CHECKING = 0x860418;
constexpr unsigned long WAIT_TEXT = 0x860420;
constexpr int CANCEL_TEXT = 30115;

// Without loaded skin info, every key takes its default.
int SkinValue(const char* key, int def) { return g_skinInfo ? g_skinInfo->GetInt(key, def, SKIN_SECTION) : def; }
wxString DialogText(unsigned long number) { return LangDialogText(number); }
wxString StringText(int number) { return LangText(static_cast<unsigned long>(number)); }

// The record's texts are the callback's; one that lacks its NUL shows what fits.
wxString RecordText(const char* text) { return wxString::FromUTF8(text, strnlen(text, WAITDLGCBACK::TEXT_SIZE)); }

}  // namespace

wxBEGIN_EVENT_TABLE(CWaitDlg, wxDialog)
    EVT_BUTTON(wxID_CANCEL, CWaitDlg::OnCancel)
    EVT_BUTTON(CWaitDlg::RETRY_ID, CWaitDlg::OnRetry)
    EVT_TIMER(CWaitDlg::TIMER_ID, CWaitDlg::OnTimer)
    EVT_PAINT(CWaitDlg::OnPaint)
wxEND_EVENT_TABLE()

CWaitDlg::CWaitDlg(wxWindow* parent, wxString& picturePath, wxFont& font, WaitDlgCallback callback, void* user,
                   wxString neededSize)
    : wxDialog(parent, DIALOG_ID, DialogText(TITLE), wxDefaultPosition,
               wxSize(SkinValue("WaitDlgSizeW", 440), SkinValue("WaitDlgSizeH", 260)),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxDialogNameStr),
      m_timer(this, TIMER_ID),
      m_picturePath(picturePath),
      m_neededSize(neededSize),
      m_user(user),
      m_callback(callback),
      m_font(font) {
    CreateChildren();
}

CWaitDlg::~CWaitDlg() { m_timer.Stop(); }

wxStaticText* CWaitDlg::AddText(const wxString& label, const char* xKey, int x, const char* yKey, int y) {
    // The dialog sizes its texts itself (LayOut): the toolkit's own best size of a label
    // whose font was just changed can still be that of the old font.
    auto* text = new wxStaticText(this, wxID_ANY, label, wxPoint(SkinValue(xKey, x), SkinValue(yKey, y)),
                                  wxDefaultSize, wxST_NO_AUTORESIZE);
    if (m_font.IsOk()) text->SetFont(m_font);
    return text;
}

void CWaitDlg::LayOut() {
    // Each text is first sized to its drawn text, since wxST_NO_AUTORESIZE leaves that to the
    // dialog.
    for (wxStaticText* text : m_texts) text->SetSize(DrawnTextSize(text));
    // The values stand in one column right of the widest label, wherever the skin put them.
    const Text labels[] = {kWantedLabel, kInsertedLabel, kNeededLabel, kFreeLabel};
    const Text values[] = {kWantedValue, kInsertedValue, kNeededValue, kFreeValue};
    int valueX = 0;
    // Example: labels ending at x 199 and 249 give valueX = 250 + kColumnGap.
    for (Text label : labels) valueX = std::max(valueX, m_texts[label]->GetRect().GetRight() + 1 + kColumnGap);
    for (Text value : values) {
        const wxPoint skinAt = m_texts[value]->GetPosition();
        // A value only ever moves right of its skin position, never left.
        m_texts[value]->Move(std::max(skinAt.x, valueX), skinAt.y);
    }
    int right = 0, bottom = 0;
    for (wxStaticText* text : m_texts) right = std::max(right, text->GetRect().GetRight() + 1);

    // The buttons keep the skin's places and sizes unless their texts need more; Cancel
    // keeps its margin from the right edge.
    const int skinWidth = SkinValue("WaitDlgSizeW", 440);
    // With the defaults: 440 - 360 - 65 = 15 pixels to the right of Cancel.
    const int cancelMargin =
        skinWidth - SkinValue("WaitDlgCancelBtnX", 360) - SkinValue("WaitDlgCancelBtnW", 65);
    auto fitButton = [](wxButton* button, int width, int height) {
        const wxSize best = button->GetBestSize();
        // A button never shrinks below its skin size or below what its text needs.
        button->SetSize(std::max(width, best.x), std::max(height, best.y));
    };
    fitButton(m_retry, SkinValue("WaitDlgRetryBtnW", 65), SkinValue("WaitDlgRetryBtnH", 20));
    fitButton(m_cancel, SkinValue("WaitDlgCancelBtnW", 65), SkinValue("WaitDlgCancelBtnH", 20));
    // The width Retry, a gap, Cancel and Cancel's margin need; a negative margin counts as 0.
    const int buttonsWidth = m_retry->GetRect().GetRight() + 1 + kColumnGap + m_cancel->GetSize().x +
                             std::max(cancelMargin, 0);
    wxSize client = GetClientSize();
    client.x = std::max({client.x, right + kMargin, buttonsWidth});
    for (wxWindow* window : {static_cast<wxWindow*>(m_retry), static_cast<wxWindow*>(m_cancel)})
        bottom = std::max(bottom, window->GetPosition().y + window->GetSize().y);
    // The bottom edge comes from the buttons only, plus half the margin.
    client.y = std::max(client.y, bottom + kMargin / 2);
    // Over another dialog the wait covers it whole: a smaller window centred on it would
    // show that dialog's title bar and frame around its own, like a title bar inside a
    // title bar.
    auto* under = wxDynamicCast(GetParent(), wxDialog);
    if (under && under->IsShown()) {
        // chrome is the frame and title bar around the client area, so the outer size can match
        // the dialog beneath.
        const wxSize chrome = GetSize() - GetClientSize();
        client.x = std::max(client.x, under->GetSize().x - chrome.x);
        client.y = std::max(client.y, under->GetSize().y - chrome.y);
    }
    // Cancel is placed after the width is final, so its margin holds from the new right edge.
    m_cancel->Move(client.x - std::max(cancelMargin, 0) - m_cancel->GetSize().x, m_cancel->GetPosition().y);
    if (client != GetClientSize()) SetClientSize(client);
}

void CWaitDlg::CreateChildren() {
    m_texts[kStatus] = AddText(DialogText(CHECKING), "WaitDlgTextDiscInputX", 70, "WaitDlgTextDiscInputY", 20);
    m_texts[kWantedLabel] =
        AddText(DialogText(WANTED_LABEL), "WaitDlgTextDiscKindNeedNX", 70, "WaitDlgTextDiscKindNeedNY", 80);
    m_texts[kWantedValue] =
        AddText("DVD-R/RW, DVD+R/RW", "WaitDlgTextDiscKindNeedVX", 320, "WaitDlgTextDiscKindNeedVY", 80);
    m_texts[kInsertedLabel] =
        AddText(DialogText(INSERTED_LABEL), "WaitDlgTextDiscKindCurNX", 70, "WaitDlgTextDiscKindCurNY", 105);
    m_texts[kInsertedValue] = AddText("N/A", "WaitDlgTextDiscKindCurVX", 320, "WaitDlgTextDiscKindCurVY", 105);
    m_texts[kNeededLabel] =
        AddText(DialogText(NEEDED_LABEL), "WaitDlgTextSizeNeedNX", 70, "WaitDlgTextSizeNeedNY", 130);
    m_texts[kNeededValue] = AddText(m_neededSize, "WaitDlgTextSizeNeedVX", 320, "WaitDlgTextSizeNeedVY", 130);
    m_texts[kFreeLabel] = AddText(DialogText(FREE_LABEL), "WaitDlgTextSizeLeftNX", 70, "WaitDlgTextSizeLeftNY", 155);
    m_texts[kFreeValue] = AddText("N/A", "WaitDlgTextSizeLeftVX", 320, "WaitDlgTextSizeLeftVY", 155);
    // By default the wait text shares the free-size row's place.
    m_texts[kWaitText] = AddText(DialogText(WAIT_TEXT), "WaitDlgTextWaitNX", 70, "WaitDlgTextWaitNY", 155);

    m_retry = new wxButton(this, RETRY_ID, StringText(DIALOG_RETRY_TEXT),
                           wxPoint(SkinValue("WaitDlgRetryBtnX", 10), SkinValue("WaitDlgRetryBtnY", 190)),
                           wxSize(SkinValue("WaitDlgRetryBtnW", 65), SkinValue("WaitDlgRetryBtnH", 20)));
    m_cancel = new wxButton(this, wxID_CANCEL, StringText(CANCEL_TEXT),
                            wxPoint(SkinValue("WaitDlgCancelBtnX", 360), SkinValue("WaitDlgCancelBtnY", 190)),
                            wxSize(SkinValue("WaitDlgCancelBtnW", 65), SkinValue("WaitDlgCancelBtnH", 20)));

    // A synthetic Retry event carrying -1 marks the first fetch, which OnRetry sends with refresh
    // false.
    wxCommandEvent fetch(wxEVT_BUTTON, RETRY_ID);
    fetch.SetExtraLong(-1);
    OnRetry(fetch);
    // The layout follows the fetch, so the first sizes fit the callback's texts.
    LayOut();
    Centre(wxBOTH);
    Update();
}

void CWaitDlg::OnRetry(wxCommandEvent& event) {
    if (!m_callback) return;
    WAITDLGCBACK record;
    std::memset(&record, 0, sizeof record);
    // A real Retry click carries 0, as the timer's event does, so both count as refreshes.
    record.refresh = event.GetExtraLong() != -1;
    const int result = m_callback(m_user, &record);
    if (result == 0) {
        // During construction the dialog is not yet modal, so a 0 then ends nothing.
        if (IsModal()) EndModal(0);
        return;
    }
    if (result != 1) return;
    // The record was zeroed before the call, so any field the callback left alone shows as empty
    // text.
    m_texts[kWantedValue]->SetLabel(RecordText(record.wantedKinds));
    m_texts[kInsertedValue]->SetLabel(RecordText(record.insertedKind));
    m_texts[kNeededValue]->SetLabel(RecordText(record.neededSize));
    m_texts[kFreeValue]->SetLabel(RecordText(record.freeSize));
    m_texts[kStatus]->SetLabel(RecordText(record.status));
    LayOut();
}

void CWaitDlg::OnCancel(wxCommandEvent&) { EndModal(-1); }

void CWaitDlg::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // The picture is loaded from its path again on every paint.
    const wxBitmap picture = LoadPngBitmap(m_picturePath);
    if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0, true);
}

void CWaitDlg::OnTimer(wxTimerEvent&) {
    // A refresh runs when the count was already 0 or below, then the count restarts at COUNTDOWN,
    // giving one refresh every COUNTDOWN + 1 ticks.
    if (m_countdown-- > 0) return;
    wxCommandEvent retry(wxEVT_BUTTON, RETRY_ID);
    retry.SetExtraLong(0);
    OnRetry(retry);
    m_countdown = COUNTDOWN;
}

wxString CWaitDlg::GetText(Text which) const {
    // An index out of range or an unset label gives an empty string.
    return which >= 0 && which < kTextCount && m_texts[which] ? m_texts[which]->GetLabel() : wxString();
}
