/*
 * Compares each existing output's device and inode with the source's, so another name or a link
 * still matches; a source that stat cannot read matches nothing.
 */
#include "SourceOverwriteCheck.h"

#include <sys/stat.h>

bool OutputOverwritesSource(const ConvertRequest& request, std::string* output) {
    struct stat source;
    if (stat(request.source.c_str(), &source) != 0) return false;
    for (const ConvertOutput& out : request.outputs) {
        struct stat target;
        if (stat(out.path.c_str(), &target) == 0 && target.st_dev == source.st_dev && target.st_ino == source.st_ino) {
            *output = out.path;
            return true;
        }
    }
    return false;
}
