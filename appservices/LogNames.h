#pragma once
// Per-run log file names. Each run takes the next number (0 .. limit-1) from the counter
// file "Mavelin_ctl.log" in the log folder; at the limit the older logs move down one
// number so the newest always has the highest. Main thread, start-up only.

// Writes "<folder>/Mavelin_ui_<n>.log" and "<folder>/Mavelin_Cmd_<n>.log" into the two
// 512-byte buffers, creates the folder and stores n. Returns 0 once the names are set
// (warnings included), -1 for invalid arguments or a folder too long for the names.
int DVDCopyLogMgrGetNames(const char* logFolder, unsigned int limit, char* uiLogName, char* cmdLogName);

constexpr int LOG_NAME_BUFFER_SIZE = 512;
