#pragma once
// Runs dvdauthor to build the DVD folder from the authoring script.
#include "dvdAuthorHelpBaseClass.h"

class dvdAuthor : public dvdAuthorHelpBaseClass {
public:
    // `expectedSize` is kept for callers that pass it; nothing reads it.
    dvdAuthor(ToolProgressCallback callback, void* userData, unsigned expectedSize)
        : dvdAuthorHelpBaseClass(callback, userData), m_expectedSize(expectedSize) {}
    ~dvdAuthor() override { EndChild(); }

    // Texts are UTF-8; one trailing slash of `dvdFolder` is dropped. Call
    // SetTelevisionStandard first. Returns whether the child started.
    bool Start(const char* commandFolder, const char* dvdFolder, const char* xmlPath);

    // Standard error carries dvdauthor's chatter and, on a failure, its "ERR:" line: its
    // lines are kept only for the failure's reason (ToolReason, SawDiskFull), no progress
    // is read from them.
    void OnChildStdOutWrite(const wxString& line, int) override;
    void OnChildStdErrWrite(const wxString& line, int) override;
    using dvdAuthorHelpBaseClass::OnChildStdErrWrite;
    using dvdAuthorHelpBaseClass::OnChildStdOutWrite;

private:
    unsigned m_expectedSize;
    int m_total = 0;
};
