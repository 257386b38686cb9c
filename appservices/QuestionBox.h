#pragma once
// A Yes/No question like varn_ShowMessageBox's that whoever asked it can take back while
// it is open, because what it asks about has ended on its own (a job the user was asked
// to stop finished or failed meanwhile). The toolkit's native box runs a loop of its own
// that the program cannot end, so this one is the toolkit's drawn message box, with the
// same title, text rule and button words. Main thread only.
#include <wx/string.h>

class wxDialog;
class wxWindow;

class CQuestionBox {
public:
    // Shows `message` modally over `parent`: wxID_YES when the user says Yes, wxID_NO for
    // No and Escape, wxID_CANCEL when the question was taken back, another id for any other
    // way out.
    int Ask(wxWindow* parent, const wxString& message);
    // Closes the open question, whose Ask then returns wxID_CANCEL; nothing when none is
    // open. Safe from a handler that runs inside the question's own modal loop.
    void Withdraw();
    bool IsOpen() const { return m_open != nullptr; }

private:
    wxDialog* m_open = nullptr;  // the question while its Ask runs
};
