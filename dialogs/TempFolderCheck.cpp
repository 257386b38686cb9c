/*
 * Checks whether a chosen folder may become the temporary folder: first the configuration's path
 * rule, then an access check that tests can replace.
 */
#include "TempFolderCheck.h"

#include <unistd.h>

#include "DVDCopyConfig.h"
#include "Replaceable.h"

namespace {

bool MayUseFolder(const std::string& folder) { return access(folder.c_str(), R_OK | W_OK | X_OK) == 0; }

Replaceable<FolderAccessCheck>& CurrentCheck() {
    // Created on first use, so a replacement set before any check takes effect.
    static Replaceable<FolderAccessCheck> check(MayUseFolder);
    return check;
}

}  // namespace

FolderAccessCheck SetFolderAccessCheck(FolderAccessCheck check) { return CurrentCheck().Set(std::move(check)); }

int CheckTempFolderChoice(const std::string& folder) {
    if (!CDVDCopyConfig::IsUsableTempSetting(folder)) return CDVDCopyConfig::MISSING_TEMP_FOLDER_MESSAGE;
    return (*CurrentCheck())(folder) ? 0 : TEMP_FOLDER_NO_ACCESS;
}
