// Command 9: checks that a DVD folder or image can be read as DVD-Video and describes it
// in the result file ("source=", "titles=", "bytes=" lines).
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <sys/stat.h>

#include "AgentCommands.h"

int RunSourceInfo(const AgentParams& params, AgentChannel&) {
    const std::string& path = params.arg1;
    struct stat st;
    // stat follows symbolic links, but SumFileBytes below uses lstat and refuses a link, so a
    // source given as a link fails at the measuring step.
    if (path.empty() || stat(path.c_str(), &st) != 0) return Fail("no source \"" + path + "\"");
    const bool folder = S_ISDIR(st.st_mode);
    if (!folder && !S_ISREG(st.st_mode)) return Fail("the source is neither a folder nor an image: " + path);

    dvd_reader_t* dvd = DVDOpen(path.c_str());
    if (!dvd) return Fail("not a DVD: " + path);
    // Title set 0 is the video manager, whose title search pointer table counts the titles. A
    // missing manager or table counts as zero titles.
    ifo_handle_t* vmg = ifoOpen(dvd, 0);
    const int titles = vmg && vmg->tt_srpt ? vmg->tt_srpt->nr_of_srpts : 0;
    if (vmg) ifoClose(vmg);
    DVDClose(dvd);
    if (titles <= 0) return Fail("no DVD-Video titles in " + path);

    uint64_t bytes = 0;
    if (!SumFileBytes(path, &bytes)) return Fail("cannot measure " + path);
    // The result reads, for example, "source=folder\ntitles=3\nbytes=2048\n".
    const std::string result = std::string("source=") + (folder ? "folder" : "image") +
                               "\ntitles=" + std::to_string(titles) + "\nbytes=" + std::to_string(bytes) + "\n";
    std::string error;
    if (!WriteResultFile(params.resultFile, result, &error)) return Fail(error);
    return 0;
}
