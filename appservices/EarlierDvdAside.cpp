/*
 * Writes the destination's path into a note file in the work folder before renaming its VIDEO_TS
 * there, so that PutEarlierDvdBack can later read the note and rename the folder back.
 */
#include "EarlierDvdAside.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

#include "FileFacts.h"

namespace {

const char* const ASIDE = "/VIDEO_TS.earlier";
const char* const NOTE = "/earlier-dvd-of";

}  // namespace

bool SetEarlierDvdAside(const std::string& workFolder, const std::string& destination) {
    // Cleared so that a stream failure which set no errno still reports one (EIO).
    errno = 0;
    std::ofstream note(workFolder + NOTE);
    note << destination << "\n";
    note.close();
    if (!note) {
        if (errno == 0) errno = EIO;
        return false;
    }
    return rename((destination + "/VIDEO_TS").c_str(), (workFolder + ASIDE).c_str()) == 0;
}

bool PutEarlierDvdBack(const std::string& workFolder) {
    std::ifstream note(workFolder + NOTE);
    std::string destination;
    struct stat aside;
    // Only a non-empty noted destination and an aside that is a real folder, not a link, allow
    // restoring.
    if (!std::getline(note, destination) || destination.empty() || lstat((workFolder + ASIDE).c_str(), &aside) != 0 ||
        !S_ISDIR(aside.st_mode))
        return false;
    const std::string video = destination + "/VIDEO_TS";
    return !NameTaken(video) && rename((workFolder + ASIDE).c_str(), video.c_str()) == 0;
}
