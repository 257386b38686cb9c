/*
 * Reads a 4-byte counter in machine byte order from the control file and takes the next number,
 * capped at limit-1. It then writes both names, creates the folder, and at the cap renames each
 * log down one number before storing the number back.
 */
#include "LogNames.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "AutoTools.h"

static std::string UiLog(const std::string& folder, unsigned n) {
    return folder + "/Mavelin_ui_" + std::to_string(n) + ".log";
}

static std::string CmdLog(const std::string& folder, unsigned n) {
    return folder + "/Mavelin_Cmd_" + std::to_string(n) + ".log";
}

int DVDCopyLogMgrGetNames(const char* logFolder, unsigned int limit, char* uiLogName, char* cmdLogName) {
    if (!logFolder || !*logFolder || limit < 1 || limit > 255 || !uiLogName || !cmdLogName) {
        fprintf(stderr, "\ninvalid parameters.\n");
        return -1;
    }
    std::string folder(logFolder);
    // Keeps a lone "/" as is, so root is not emptied.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The longest name is the command log with a three-digit number.
    if (CmdLog(folder, 255).size() >= LOG_NAME_BUFFER_SIZE) {
        fprintf(stderr, "\nlog folder path too long: %s\n", folder.c_str());
        return -1;
    }

    const std::string counterFile = folder + "/Mavelin_ctl.log";
    uint32_t stored = 0;
    int length = 0;
    uint32_t n = 0;
    // A missing, unreadable or short counter file leaves n at 0.
    if (AutoReadFile(counterFile.c_str(), reinterpret_cast<char*>(&stored), sizeof stored, &length) == 0 &&
        length == static_cast<int>(sizeof stored)) {
        n = stored + 1u;  // wraps modulo 2^32
    }
    // With limit 10 and stored 9, n is 10 and is capped to 9; a stored 0xFFFFFFFF wraps n to 0.
    if (n >= limit) n = limit - 1;

    const std::string ui = UiLog(folder, n);
    const std::string cmd = CmdLog(folder, n);
    snprintf(uiLogName, LOG_NAME_BUFFER_SIZE, "%s", ui.c_str());
    snprintf(cmdLogName, LOG_NAME_BUFFER_SIZE, "%s", cmd.c_str());

    std::string forFolder = ui;
    if (AutoCreateFileDir(&forFolder[0]) != 0) fprintf(stderr, "\nwarning: call AutoCreateFileDir failed.\n");

    if (n == limit - 1) {
        // With limit 10: _1 moves to _0 through _9 to _8, overwriting the oldest _0 and freeing
        // _9; renames of missing files simply fail.
        for (uint32_t i = 0; i < n; ++i) {
            rename(UiLog(folder, i + 1).c_str(), UiLog(folder, i).c_str());
            rename(CmdLog(folder, i + 1).c_str(), CmdLog(folder, i).c_str());
        }
    }
    // Storing limit-1 makes every later run at this limit cap and rotate again.
    if (AutoWriteFile(counterFile.c_str(), reinterpret_cast<const char*>(&n), sizeof n) != 0)
        fprintf(stderr, "\nwarning: save log control file failed.\n");
    return 0;
}
