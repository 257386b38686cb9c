// Shrinking the converted video with the requantiser when the disc would overflow.
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "DvdBuild.h"
#include "M2VRequantiser.h"

namespace {
const int64_t RESERVED_BYTES = 200000000;  // kept free beside the titles (menus, IFO files)
}

bool DvdBuild::GenerateTitlesCompress() {
    // Only the build's own files count and shrink: the temporary folder may hold the
    // user's files, even MPEG-2 video of their own.
    std::vector<std::string> files;
    int64_t video = 0;
    for (const TitleVideoAudioFile* part : m_parts) {
        const int64_t length = dvdSimpleProject::getFileSize(part->m2vPath.c_str());
        if (length <= 0) continue;
        files.push_back(part->m2vPath.c_str());
        video += length;
    }
    const int64_t all = static_cast<int64_t>(WorkFilesSize());
    const int64_t budget = static_cast<int64_t>(m_job.capacityMB) * 1000000 - all - RESERVED_BYTES;
    if (budget > 0) return true;
    // Even without any video the other files would not fit: no factor can help.
    if (budget + video <= 0) {
        printf("run in : GenerateTitlesCompress -- The titles do not fit on the disc.\n");
        return false;
    }

    // The ratio the video must shrink by to fit, plus a margin, with one decimal. Written
    // by hand: the GUI's locale may use a decimal comma, the requantiser wants a point.
    const double ratio = static_cast<double>(static_cast<float>(video) / static_cast<float>(budget + video)) + 0.1;
    const long tenths = std::lround(ratio * 10.0);
    char factor[32];
    snprintf(factor, sizeof factor, "%ld.%ld", tenths / 10, tenths % 10);

    for (const std::string& m2v : files) {
        const int64_t length = dvdSimpleProject::getFileSize(m2v.c_str());
        char size[32];
        snprintf(size, sizeof size, "%ld%09ld", static_cast<long>(length / 1000000000),
                 static_cast<long>(length % 1000000000));
        const std::string temp = m2v.substr(0, m2v.rfind('.')) + "_temp.m2v";
        NoteWorkFiles({temp});
        if (rename(m2v.c_str(), temp.c_str()) != 0) {
            printf("run in : GenerateTitlesCompress -- M2VRequantiser start error\n");
            return false;
        }
        CGenProgress record = ProgressRecord(0, 100);
        auto* requantiser = new M2VRequantiser(CGenProgress::progress, &record);
        KeepRunner(requantiser);
        if (!requantiser->Start(m_job.cmdFolder.c_str(), temp.c_str(), m2v.c_str(), factor, size)) {
            printf("run in : GenerateTitlesCompress -- M2VRequantiser start error\n");
            rename(temp.c_str(), m2v.c_str());
            return false;
        }
        requantiser->WaitEnd(&m_abort);
        if (!requantiser->IsSucceed()) {
            printf("run in : GenerateTitlesCompress -- M2VRequantiser error\n");
            rename(temp.c_str(), m2v.c_str());
            return false;
        }
        if (IsAborted()) {
            printf("run in : GenerateTitlesCompress -- Abort by user\n");
            rename(temp.c_str(), m2v.c_str());
            return false;
        }
        // The input goes only once a good output exists.
        if (dvdSimpleProject::getFileSize(m2v.c_str()) <= 0) {
            printf("run in : GenerateTitlesCompress -- M2VRequantiser error\n");
            rename(temp.c_str(), m2v.c_str());
            return false;
        }
        unlink(temp.c_str());
    }
    return true;
}
