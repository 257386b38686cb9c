/*
 * Builds dvdauthor's -o/-x command. One trailing slash is dropped from the output folder, so
 * "out/dvd/" becomes "out/dvd". Both streams' lines are ignored here, since the base class keeps
 * the failure reasons.
 */
#include "dvdAuthor.h"

#include <string>

#include "CommandSplit.h"

bool dvdAuthor::Start(const char* commandFolder, const char* dvdFolder, const char* xmlPath) {
    std::string folder = dvdFolder;
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    const std::string tool = std::string(commandFolder) + "/dvdauthor";
    const std::string echo = "\"" + tool + "\" -o \"" + folder + "\" -x \"" + xmlPath + "\"";
    const std::string command = QuoteCommandWord(tool) + " -o " + QuoteCommandWord(folder) + " -x " + QuoteCommandWord(xmlPath);
    return StartTool(wxString::FromUTF8(echo), wxString::FromUTF8(command));
}

void dvdAuthor::OnChildStdOutWrite(const wxString&, int) {}
void dvdAuthor::OnChildStdErrWrite(const wxString&, int) {}
