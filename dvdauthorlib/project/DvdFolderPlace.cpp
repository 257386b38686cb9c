#include "DvdFolderPlace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileFacts.h"

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// The new folder takes the earlier one's name; the earlier one ends in the work folder
// (under the fresh one's name, or as `aside` after two renames).
bool Exchange(const std::string& fresh, const std::string& earlier, const std::string& aside) {
    if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, earlier.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    if (rename(earlier.c_str(), aside.c_str()) != 0) return false;
    if (rename(fresh.c_str(), earlier.c_str()) == 0) return true;
    const int error = errno;
    rename(aside.c_str(), earlier.c_str());
    errno = error;
    return false;
}

}  // namespace

bool PutDvdFolderInPlace(const std::string& built, const std::string& destination, std::string* why) {
    if (!IsFolder(destination) && mkdir(destination.c_str(), 0777) != 0 && !IsFolder(destination)) {
        *why = Reason("cannot make " + destination);
        return false;
    }
    const std::string freshVideo = built + "/VIDEO_TS", video = destination + "/VIDEO_TS";
    const bool placed = Exists(video) ? Exchange(freshVideo, video, built + "/VIDEO_TS.earlier")
                                      : rename(freshVideo.c_str(), video.c_str()) == 0;
    if (!placed) {
        *why = Reason("cannot move the new VIDEO_TS into " + destination);
        return false;
    }
    const std::string freshAudio = built + "/AUDIO_TS", audio = destination + "/AUDIO_TS";
    if (Exists(freshAudio) && !Exists(audio)) rename(freshAudio.c_str(), audio.c_str());
    return true;
}
