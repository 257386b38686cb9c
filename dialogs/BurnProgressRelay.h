#pragma once
// The main window's relay of the burn thread's EVT_BURN_PROGRESS to the burn dialogs,
// which are never the disc worker's message window. Main thread.
class CBurnIsoDialog;
class CBurnToolDialog;

// Passes `value` to each dialog that exists, the image dialog first: 101 (finished) as
// SetProgressValue(100), -1 (failed) as OnFailed(), anything else unchanged.
void RelayBurnProgress(CBurnIsoDialog* image, CBurnToolDialog* folder, int value);
