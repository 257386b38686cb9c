/*
 * Starts the requantiser with the input file as its standard input and the output file as its
 * standard output. Success then requires a non-empty output file.
 */
#include "M2VRequantiser.h"

#include <sys/stat.h>

#include "CommandSplit.h"

bool M2VRequantiser::Start(const char* commandFolder, const char* inputPath, const char* outputPath,
                           const char* factorText, const char* sizeText) {
    // The echoed line shows both paths as arguments. The child never receives them that way, only
    // through the redirections below.
    const std::string echo = std::string(commandFolder) + "/M2VRequantiser " + factorText + " 3 " +
                             sizeText + " " + inputPath + " " + outputPath;
    // Each argument is quoted, so a folder path with blanks or quotes stays one word when split.
    const std::string command = QuoteCommandWord(std::string(commandFolder) + "/M2VRequantiser") + " " +
                                QuoteCommandWord(factorText) + " " + QuoteCommandWord(sizeText);
    m_outputPath = outputPath;
    RedirectStdIn(wxString::FromUTF8(inputPath));
    RedirectStdOut(wxString::FromUTF8(outputPath));
    return StartTool(wxString::FromUTF8(echo), wxString::FromUTF8(command));
}

bool M2VRequantiser::IsSucceed() {
    struct stat info {};
    return dvdAuthorHelpBaseClass::IsSucceed() && stat(m_outputPath.c_str(), &info) == 0 &&
           info.st_size > 0;
}

void M2VRequantiser::OnChildStdOutWrite(const wxString&, int) {}
void M2VRequantiser::OnChildStdErrWrite(const wxString&, int) {}
