#pragma once
// What the main window asks of a dialog that runs a job (the progress dialog, the burn-
// image and the burn-folder dialogs) before the application may close. GUI thread.

class IForceClose {
public:
    // Asks the user whether the running job may be stopped and, when so, stops it.
    // True when the dialog lets the application close; false keeps everything open.
    virtual bool ForceClose() = 0;

protected:
    ~IForceClose() = default;
};
