#pragma once
// Runs spumux to add a menu page's button subpictures to its VOB. spumux reads the VOB on
// standard input and writes the result on standard output, so the runner redirects both
// to the files named on the command line it echoes.
#include <atomic>

#include "dvdAuthorHelpBaseClass.h"

class VobSpumux : public dvdAuthorHelpBaseClass {
public:
    VobSpumux(ToolProgressCallback callback, void* userData)
        : dvdAuthorHelpBaseClass(callback, userData) {}
    ~VobSpumux() override { EndChild(); }

    // Texts are UTF-8; `commandFolder` as for every runner. Call SetTelevisionStandard
    // first. Returns whether the child started.
    bool Start(const char* commandFolder, const char* xmlPath, const char* inputVobPath,
               const char* outputVobPath);

    // spumux exits 0 even when it had to skip a subpicture; its "ERR:" lines say so.
    bool IsSucceed() override;

    void OnChildStdOutWrite(const wxString& line, int) override;
    void OnChildStdErrWrite(const wxString& line, int) override;
    using dvdAuthorHelpBaseClass::OnChildStdErrWrite;
    using dvdAuthorHelpBaseClass::OnChildStdOutWrite;

private:
    std::atomic<bool> m_errorReported{false};
};
