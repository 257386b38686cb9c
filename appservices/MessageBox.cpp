#include "MessageBox.h"

#include <wx/msgdlg.h>

#include "AppInfo.h"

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
    return dialog.ShowModal();
}
