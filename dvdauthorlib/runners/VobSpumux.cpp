/*
 * Builds spumux's command with only the script as its argument and supplies the input and output
 * VOBs by redirection. The echoed line shows the same run in -i/-o form.
 */
#include "VobSpumux.h"

#include <string>

#include "CommandSplit.h"

bool VobSpumux::Start(const char* commandFolder, const char* xmlPath, const char* inputVobPath,
                      const char* outputVobPath) {
    const std::string tool = std::string(commandFolder) + "/spumux";
    const std::string echo = "\"" + tool + "\" -i \"" + inputVobPath + "\" -o \"" + outputVobPath + "\" \"" +
                             xmlPath + "\"";
    // Both redirections must be set before StartTool, because the spawn takes its paths from them.
    RedirectStdIn(wxString::FromUTF8(inputVobPath));
    RedirectStdOut(wxString::FromUTF8(outputVobPath));
    return StartTool(wxString::FromUTF8(echo),
                     wxString::FromUTF8(QuoteCommandWord(tool) + " " + QuoteCommandWord(xmlPath)));
}

bool VobSpumux::IsSucceed() { return !m_errorReported && dvdAuthorHelpBaseClass::IsSucceed(); }

void VobSpumux::OnChildStdOutWrite(const wxString&, int) {}

void VobSpumux::OnChildStdErrWrite(const wxString& line, int) {
    // Any "ERR:" line makes IsSucceed false, even when spumux exits with 0.
    if (line.StartsWith("ERR:")) m_errorReported = true;
}
