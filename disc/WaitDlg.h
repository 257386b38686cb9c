#pragma once
// The wait-for-disc dialog: tells the user which disc kinds are wanted, what is in the
// drive, how much room the job needs and how much the disc offers, and the last status.
// It knows nothing of drives: a callback fills WAITDLGCBACK with its texts and, on
// Retry, checks the disc. The dialog ends with 0 as soon as the callback finds a usable
// disc, and with -1 on Cancel or the close box. Main thread.
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/timer.h>

class wxButton;
class wxStaticText;

// The exchange record between the dialog and its callback; the dialog zeroes it before
// every call. Texts are NUL-terminated UTF-8.
struct WAITDLGCBACK {
    static constexpr int TEXT_SIZE = 256;
    char wantedKinds[TEXT_SIZE];
    char insertedKind[TEXT_SIZE];
    char neededSize[TEXT_SIZE];
    char freeSize[TEXT_SIZE];
    char status[TEXT_SIZE];
    bool refresh;  // the callback is to check the disc again
};
static_assert(sizeof(WAITDLGCBACK) == 1281, "exchange record layout");

// 0: a usable disc is in (the dialog ends); 1: keep waiting (the dialog shows the five
// texts); anything else leaves the dialog as it is.
using WaitDlgCallback = int (*)(void* user, WAITDLGCBACK* record);

class CWaitDlg : public wxDialog {
public:
    static constexpr int DIALOG_ID = 112;
    static constexpr int RETRY_ID = 11;
    static constexpr int TIMER_ID = 12;
    static constexpr int COUNTDOWN = 15;

    // The texts, in the order the dialog keeps them.
    enum Text {
        kStatus, kWantedLabel, kWantedValue, kInsertedLabel, kInsertedValue,
        kNeededLabel, kNeededValue, kFreeLabel, kFreeValue, kWaitText, kTextCount
    };

    // Builds the dialog and fetches the texts once from the callback without a check.
    CWaitDlg(wxWindow* parent, wxString& picturePath, wxFont& font, WaitDlgCallback callback, void* user,
             wxString neededSize);
    ~CWaitDlg() override;

    // A Retry click (extra long not -1) checks the disc; -1 only fetches the texts.
    virtual void OnRetry(wxCommandEvent& event);
    virtual void OnCancel(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    // Re-checks every COUNTDOWN ticks; the timer is never started.
    void OnTimer(wxTimerEvent& event);
    void CreateChildren();

    wxString GetText(Text which) const;
    wxButton* RetryButton() const { return m_retry; }
    wxButton* CancelButton() const { return m_cancel; }

private:
    static constexpr int kColumnGap = 12;
    static constexpr int kMargin = 20;
    // Sizes every text to what it measures, puts the values right of the widest label,
    // and widens the dialog (never narrows it) until every text and button fits.
    void LayOut();
    wxStaticText* AddText(const wxString& label, const char* xKey, int x, const char* yKey, int y);

    wxTimer m_timer;
    wxButton* m_cancel = nullptr;
    wxButton* m_retry = nullptr;
    wxStaticText* m_texts[kTextCount] = {};
    wxString m_picturePath;
    wxString m_neededSize;
    void* m_user;
    WaitDlgCallback m_callback;
    int m_countdown = COUNTDOWN;
    wxFont m_font;

    wxDECLARE_EVENT_TABLE();
};
