#include "DvdFolderPlace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "EarlierDvdAside.h"
#include "FileFacts.h"

namespace {

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// The new VIDEO_TS takes the earlier one's name; the earlier one ends in the work folder
// (under the new one's name, or set aside after two renames, which a start after a kill
// between them undoes: EarlierDvdAside.h).
bool Exchange(const std::string& built, const std::string& destination) {
    const std::string fresh = built + "/VIDEO_TS", earlier = destination + "/VIDEO_TS";
    if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, earlier.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    if (!SetEarlierDvdAside(built, destination)) return false;
    if (rename(fresh.c_str(), earlier.c_str()) == 0) return true;
    const int error = errno;
    PutEarlierDvdBack(built);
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
    const bool placed = NameTaken(video) ? Exchange(built, destination)
                                      : rename(freshVideo.c_str(), video.c_str()) == 0;
    if (!placed) {
        *why = Reason("cannot move the new VIDEO_TS into " + destination);
        return false;
    }
    const std::string freshAudio = built + "/AUDIO_TS", audio = destination + "/AUDIO_TS";
    if (NameTaken(freshAudio) && !NameTaken(audio)) rename(freshAudio.c_str(), audio.c_str());
    return true;
}
