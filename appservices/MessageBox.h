#pragma once
// The system's one message box. Main thread only: workers post an event instead.
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxMessageDialogBase;
class wxWindow;

// The language texts of the box's buttons (OK is the dialogs' common OK).
constexpr unsigned long MESSAGE_BOX_YES_TEXT = 30274;
constexpr unsigned long MESSAGE_BOX_NO_TEXT = 30275;
constexpr unsigned long MESSAGE_BOX_OK_TEXT = 30127;
// The other buttons the dialogs share.
constexpr unsigned long DIALOG_RETRY_TEXT = 30114;
constexpr unsigned long DIALOG_CANCEL_TEXT = 30128;
constexpr unsigned long DIALOG_IGNORE_TEXT = 30176;

// Shows `message` modally, titled "Dorvo Mavelin" whatever `caption` says; a two-character
// "\n" in the message becomes a line break. `style` is wxYES_NO or wxOK. The buttons carry
// the loaded language's words, as the message names them. Returns the id of the button
// pressed: wxID_YES, wxID_NO or wxID_OK.
int varn_ShowMessageBox(wxWindow* parent, const wxString& message, const wxString& caption, long style,
                        const wxPoint& pos = wxDefaultPosition);

// Gives a box's buttons the loaded language's words for `style` (wxYES_NO, wxOK).
void SetMessageBoxButtonWords(wxMessageDialogBase& box, long style);

// The message text as the box shows it (the "\n" rule applied).
wxString MessageBoxText(const wxString& message);
