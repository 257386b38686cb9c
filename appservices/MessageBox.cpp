#include "MessageBox.h"

#include <wx/msgdlg.h>

#include "AppInfo.h"
#include "Language.h"

wxString MessageBoxText(const wxString& message) {
    wxString result;
    wxString rest = message;
    for (;;) {
        int at = rest.Find("\\n");
        if (at == wxNOT_FOUND) break;
        result += rest.Left(at) + "\n";
        rest = rest.Mid(at + 2);
    }
    return result + rest;
}

int varn_ShowMessageBox(wxWindow* parent, const wxString& message, const wxString& /*caption*/, long style,
                        const wxPoint& /*pos*/) {
    wxMessageDialog dialog(parent, MessageBoxText(message), PRODUCT_TITLE, style);
    SetMessageBoxButtonWords(dialog, style);
    return dialog.ShowModal();
}

void SetMessageBoxButtonWords(wxMessageDialogBase& box, long style) {
    // The toolkit's own button words follow only its own translations, which are not
    // loaded; a German question must offer "Ja" and "Nein".
    if (!g_language) return;
    const wxString yes = g_language->GetString(MESSAGE_BOX_YES_TEXT);
    const wxString no = g_language->GetString(MESSAGE_BOX_NO_TEXT);
    const wxString ok = g_language->GetString(MESSAGE_BOX_OK_TEXT);
    if ((style & wxYES_NO) && !yes.empty() && !no.empty()) box.SetYesNoLabels(yes, no);
    if ((style & wxOK) && !ok.empty()) box.SetOKLabel(ok);
}
