/*
 * Builds the mplex command line for one VOB and starts it, then watches its stderr. Only error
 * lines count, and a frame under-run error is tolerated rather than failing the run.
 */
#include "VobMplex.h"

#include <string>

#include "CommandSplit.h"

namespace {
const char* const error_prefix = "**ERROR:";
const char* const error_ignore = "**ERROR: [mplex] MUX STATUS: Frame data under-runs detected!";
}  // namespace

bool VobMplex::Start(const char* commandFolder, const char* vobPath, const char* m2vPath,
                     const char* ac3Path, unsigned muxRate) {
    const std::string head =
        std::string("\"") + commandFolder + "/mplex\" -f 8 -r " + std::to_string(muxRate) + " -S 0 -o ";
    // The echo line quotes the paths plainly for display, while the command line quotes them
    // through QuoteCommandWord.
    const std::string echo = head + "\"" + vobPath + "\" \"" + m2vPath + "\" \"" + ac3Path + "\"";
    const std::string command = head + QuoteCommandWord(vobPath) + " " + QuoteCommandWord(m2vPath) +
                                " " + QuoteCommandWord(ac3Path);
    return StartTool(wxString::FromUTF8(echo), wxString::FromUTF8(command));
}

void VobMplex::OnChildStdOutWrite(const wxString&, int) {}

void VobMplex::OnChildStdErrWrite(const wxString& line, int) {
    if (!line.StartsWith(error_prefix)) return;
    // Other error lines leave the run's outcome untouched here.
    if (line.StartsWith(error_ignore)) SetFailureTolerated();
}
