// Shrinking the converted video with the requantiser when the disc would overflow.
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include <wx/dir.h>

#include "M2VRequantiser.h"
#include "dvdSimpleProject.h"

namespace {
const int64_t RESERVED_BYTES = 200000000;  // kept free beside the titles (menus, IFO files)
}

bool dvdSimpleProject::GenerateTitlesCompress() {
    const int64_t all = static_cast<int64_t>(GetFilesSizeInFolder(m_tempFolder.c_str(), "*.*"));
    const int64_t video = static_cast<int64_t>(GetFilesSizeInFolder(m_tempFolder.c_str(), "*.m2v"));
    const int64_t budget = static_cast<int64_t>(m_capacityMB) * 1000000 - all - RESERVED_BYTES;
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

    std::vector<std::string> files;
    wxDir dir(wxString::FromUTF8(m_tempFolder.c_str()));
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, "*.m2v", wxDIR_FILES); more; more = dir.GetNext(&name))
        files.push_back(std::string(m_tempFolder.c_str()) + "/" + name.utf8_string());

    for (const std::string& m2v : files) {
        const int64_t length = getFileSize(m2v.c_str());
        char size[32];
        snprintf(size, sizeof size, "%ld%09ld", static_cast<long>(length / 1000000000),
                 static_cast<long>(length % 1000000000));
        const std::string temp = m2v.substr(0, m2v.rfind('.')) + "_temp.m2v";
        if (rename(m2v.c_str(), temp.c_str()) != 0) {
            printf("run in : GenerateTitlesCompress -- M2VRequantiser start error\n");
            return false;
        }
        CGenProgress record = ProgressRecord(0, 100);
        auto* requantiser = new M2VRequantiser(CGenProgress::progress, &record);
        KeepRunner(requantiser);
        if (!requantiser->Start(m_cmdFolder.c_str(), temp.c_str(), m2v.c_str(), factor, size)) {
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
        if (getFileSize(m2v.c_str()) <= 0) {
            printf("run in : GenerateTitlesCompress -- M2VRequantiser error\n");
            rename(temp.c_str(), m2v.c_str());
            return false;
        }
        unlink(temp.c_str());
    }
    return true;
}
