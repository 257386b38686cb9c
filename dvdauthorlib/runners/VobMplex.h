#pragma once
// Runs mplex to multiplex an MPEG-2 video stream and an AC-3 stream into a DVD VOB.
#include "dvdAuthorHelpBaseClass.h"

class VobMplex : public dvdAuthorHelpBaseClass {
public:
    VobMplex(ToolProgressCallback callback, void* userData)
        : dvdAuthorHelpBaseClass(callback, userData) {}
    ~VobMplex() override { EndChild(); }

    // `commandFolder`: the tools' folder as it is (nothing escaped), no trailing
    // slash. Texts are UTF-8. `muxRate` in kbit/s; mplex is given at most the DVD limit of
    // 10,080. Returns whether the child started.
    bool Start(const char* commandFolder, const char* vobPath, const char* m2vPath,
               const char* ac3Path, unsigned muxRate);

    void OnChildStdOutWrite(const wxString& line, int) override;
    // mplex's under-run warning says nothing about the result: its exit status does.
    void OnChildStdErrWrite(const wxString& line, int) override;
    using dvdAuthorHelpBaseClass::OnChildStdErrWrite;
    using dvdAuthorHelpBaseClass::OnChildStdOutWrite;
};
