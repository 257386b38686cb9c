#pragma once
// Runs M2VRequantiser to shrink an MPEG-2 video stream by a factor. The tool takes only
// the factor and the input size as arguments and streams from standard input to standard
// output, so the runner redirects both to the two files.
#include <string>

#include "dvdAuthorHelpBaseClass.h"

class M2VRequantiser : public dvdAuthorHelpBaseClass {
public:
    M2VRequantiser(ToolProgressCallback callback, void* userData)
        : dvdAuthorHelpBaseClass(callback, userData) {}
    ~M2VRequantiser() override { EndChild(); }

    // Texts are UTF-8. `factorText` is written in the C locale ("1.5"), `sizeText` is the
    // input's size in bytes. Returns whether the child started.
    bool Start(const char* commandFolder, const char* inputPath, const char* outputPath,
               const char* factorText, const char* sizeText);

    // The tool exits 0 without writing anything when it dislikes its arguments; success
    // also needs a non-empty output file.
    bool IsSucceed() override;

    void OnChildStdOutWrite(const wxString& line, int) override;
    void OnChildStdErrWrite(const wxString& line, int) override;
    using dvdAuthorHelpBaseClass::OnChildStdErrWrite;
    using dvdAuthorHelpBaseClass::OnChildStdOutWrite;

private:
    std::string m_outputPath;
};
