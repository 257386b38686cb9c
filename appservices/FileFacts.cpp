/*
 * Answers path questions with stat or lstat, and converts byte counts to GiB for display.
 */
#include "FileFacts.h"

#include <sys/stat.h>

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool NameTaken(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

double ShownGB(uint64_t bytes) {
    const double gb = static_cast<double>(bytes) / kBytesPerGB;
    // 5 MiB is about 0.0049 GiB and shows as 0.01; 0 bytes stays 0.
    return bytes != 0 && gb < 0.01 ? 0.01 : gb;
}
