#pragma once
// What a build shows, as one snapshot: the latest task line, sub-task line and the two
// gauges reported since the window last took a snapshot. A line or gauge not reported
// since then is left as the window shows it.
#include <wx/string.h>

struct JobProgress {
    enum : unsigned { TASK = 1, TOTAL = 2, CURRENT_TASK = 4, CURRENT = 8 };

    unsigned reported = 0;  // which of the fields below hold a report
    wxString task;
    int total = 0;
    wxString currentTask;
    int current = 0;

    // Hands the reported fields to a window with SetTaskInfo, SetTotalPos,
    // SetCurrentTaskInfo and SetCurrentPos. Main thread.
    template <class T>
    void ShowOn(T& window) const {
        if (reported & TASK) window.SetTaskInfo(task);
        if (reported & TOTAL) window.SetTotalPos(total);
        if (reported & CURRENT_TASK) window.SetCurrentTaskInfo(currentTask);
        if (reported & CURRENT) window.SetCurrentPos(current);
    }
};
