#include "VobMplex.h"

#include <string>

#include "CommandSplit.h"

namespace {
// The highest mux rate a DVD player must accept, in kbit/s.
constexpr unsigned kDvdMuxRateLimit = 10080;
}  // namespace

bool VobMplex::Start(const char* commandFolder, const char* vobPath, const char* m2vPath,
                     const char* ac3Path, unsigned muxRate) {
    const std::string tool = std::string(commandFolder) + "/mplex";
    const std::string echo = "\"" + tool + "\" -f 8 -r " + std::to_string(muxRate) + " -S 0 -o \"" + vobPath +
                             "\" \"" + m2vPath + "\" \"" + ac3Path + "\"";
    // A higher rate than the DVD limit gives a VOB that players may refuse.
    const unsigned rate = muxRate < kDvdMuxRateLimit ? muxRate : kDvdMuxRateLimit;
    const std::string command = QuoteCommandWord(tool) + " -f 8 -r " + std::to_string(rate) + " -S 0 -o " +
                                QuoteCommandWord(vobPath) + " " + QuoteCommandWord(m2vPath) + " " +
                                QuoteCommandWord(ac3Path);
    return StartTool(wxString::FromUTF8(echo), wxString::FromUTF8(command));
}

void VobMplex::OnChildStdOutWrite(const wxString&, int) {}

void VobMplex::OnChildStdErrWrite(const wxString&, int) {}
