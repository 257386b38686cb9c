#pragma once
// What a build of the DVD folder reports to, implemented by the progress dialog.
//
// The four display operations are called from the generation thread and from the child
// tools' output-reader threads; the two questions from the generation thread only, and
// they return only once the user has answered.
class IdvdGenerateSink {
public:
    virtual void SetTaskInfo(const char* text) = 0;
    virtual void SetTotalPos(int percent) = 0;
    virtual void SetCurrentTaskInfo(const char* text) = 0;
    virtual void SetCurrentPos(int percent) = 0;
    // 3 means yes; any other value no.
    virtual int ShowMsgBoxYesNo(const char* text) = 0;
    // 1 retry, 0 ignore, 2 cancel; any other value stops like cancel.
    virtual int ShowMsgBoxRetryIgnoreCancel(const char* text) = 0;

protected:
    ~IdvdGenerateSink() = default;
};

enum { SINK_ANSWER_YES = 3, SINK_ANSWER_NO = 4 };
enum { SINK_ANSWER_IGNORE = 0, SINK_ANSWER_RETRY = 1, SINK_ANSWER_CANCEL = 2 };
