// Our disc agent writes a DVD folder authored at test time (ffmpeg, mplex, dvdauthor)
// as an ISO image; libdvdread reads the image back and RadAzazUvoziGetISOVolumnName
// reads back its volume name, plain ASCII and non-ASCII (stored as UDF Unicode).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "AutoTools.h"
#include "DVDCopyProgress.h"
#include "DiscDestination.h"
#include "ISOVolumeName.h"
#include "ProcessHandler.h"
#include "agent_bundle.h"
#include "dvd_authoring.h"
#include "run_command.h"
#include "temp_dir.h"

namespace {

// A one-title PAL DVD folder of one second.
bool AuthorDvdFolder(const TempDir& dir, const std::string& folder, std::string* log) {
    DvdClipSpec spec;
    spec.width = 720;
    spec.height = 576;
    spec.seconds = 1;
    return AuthorDvdFolder(dir.path(), folder, spec, log);
}

int TitlesOf(const std::string& path) {
    dvd_reader_t* dvd = DVDOpen(path.c_str());
    if (!dvd) return -1;
    ifo_handle_t* vmg = ifoOpen(dvd, 0);
    const int titles = vmg && vmg->tt_srpt ? vmg->tt_srpt->nr_of_srpts : -1;
    if (vmg) ifoClose(vmg);
    DVDClose(dvd);
    return titles;
}

class ImageWriting : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { m_handler.SetWaitLimitMs(10000); }

    // Runs command 3 as the burn thread does and follows it to its end; returns the
    // final status and the highest percentage seen.
    int WriteImage(const std::string& folder, const std::string& image, const std::string& volume, int* best) {
        unsigned char* block = m_handler.ParamBlock();
        m_handler.InitParam();
        AgentPutI32(block, PARAM_COMMAND, AGENT_CMD_WRITE_IMAGE);
        EXPECT_TRUE(AgentPutText(block, PARAM_ARG1, AGENT_TEXT_WIDTH, folder.c_str()));
        EXPECT_TRUE(AgentPutText(block, PARAM_ARG2, AGENT_TEXT_WIDTH, image.c_str()));
        EXPECT_TRUE(AgentPutText(block, PARAM_ARG3, AGENT_TEXT_WIDTH, folder.c_str()));
        EXPECT_TRUE(AgentPutText(block, PARAM_ARG4, AGENT_TEXT_WIDTH, volume.c_str()));
        // The work file the application makes beside the image, under a name of its own.
        workFile = image + ".XXXXXX.part";
        const int fd = mkstemps(&workFile[0], 5);
        EXPECT_GE(fd, 0);
        if (fd >= 0) close(fd);
        EXPECT_TRUE(AgentPutText(block, PARAM_ARG5, AGENT_TEXT_WIDTH, workFile.c_str()));
        uint64_t job = 0;
        AutoGetPathSize(folder.c_str(), &job);
        EXPECT_TRUE(m_handler.OpenProgressBurn(DEST_ISO_FILE, 0, 0, job));
        std::atomic<int> status{AGENT_RUN_FAILED};
        m_handler.StartProcessEx("", m_dir.file("cmd.log").c_str(), &status);
        *best = 0;
        while (status == AGENT_RUN_RUNNING) {
            *best = std::max(*best, m_handler.GetCurProgress());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        *best = std::max(*best, m_handler.GetCurProgress());
        m_handler.CloseProgress();
        return status;
    }

    std::string SourceInfo(const std::string& path) {
        std::atomic<int> status{AGENT_RUN_FAILED};
        m_handler.StartSrcInfoProc(path.c_str(), 0, &status);
        while (status == AGENT_RUN_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return status == AGENT_RUN_FINISHED ? ReadWholeFile(gpcbDVD_SRC_INFO_OUTPUT_FILE) : "failed";
    }

    TempDir m_dir;
    std::string workFile;  // of the last WriteImage
    AgentBundle m_agents{DISC_AGENT};
    CProcessHandler m_handler;
};

TEST_P(ImageWriting, ImageOfAnAuthoredFolderReadsBack) {
    const std::string folder = m_dir.file("dvd");
    std::string log;
    ASSERT_TRUE(AuthorDvdFolder(m_dir, folder, &log)) << log;
    EXPECT_NE(std::string::npos, SourceInfo(folder).find("source=folder\ntitles=1\n"));

    const std::string image = m_dir.file("out image.iso");
    // A file of the user's under the image's name with ".part" is none of the write's.
    WriteWholeFile(image + ".part", "half of a download");
    int best = 0;
    ASSERT_EQ(AGENT_RUN_FINISHED, WriteImage(folder, image, GetParam(), &best))
        << ReadWholeFile(m_dir.file("cmd.log"));
    EXPECT_EQ(99, best) << "the bytes should have been reported up to the end";
    EXPECT_FALSE(PathExists(workFile)) << "the work file became the image";
    EXPECT_EQ("half of a download", ReadWholeFile(image + ".part"));

    EXPECT_EQ(1, TitlesOf(image));
    char name[ISO_VOLUME_NAME_SIZE];
    ASSERT_EQ(0, RadAzazUvoziGetISOVolumnName(image.c_str(), name));
    EXPECT_STREQ(GetParam(), name);
    EXPECT_NE(std::string::npos, SourceInfo(image).find("source=image\ntitles=1\n"));
}

INSTANTIATE_TEST_SUITE_P(VolumeNames, ImageWriting,
                         ::testing::Values("MAVELIN_TEST", "Fr\xc3\xbch \xc3\x87" "a \xe6\x97\xa5\xe6\x9c\xac"),
                         [](const auto& info) { return info.index == 0 ? "Ascii" : "NonAscii"; });

TEST_F(ImageWriting, FailedWriteLeavesNoImage) {
    const std::string notDvd = m_dir.file("plain");
    WriteWholeFile(m_dir.file("plain.txt"), "x");
    ASSERT_EQ(0, mkdir(notDvd.c_str(), 0700));
    const std::string image = m_dir.file("never.iso");
    WriteWholeFile(image + ".part", "half of a download");
    int best = 0;
    EXPECT_EQ(AGENT_RUN_FAILED, WriteImage(notDvd, image, "NAME", &best));
    EXPECT_FALSE(PathExists(image));
    EXPECT_FALSE(PathExists(workFile)) << "a failed write removes its work file";
    EXPECT_EQ("half of a download", ReadWholeFile(image + ".part")) << "and nothing else";
    // A name longer than ISO 9660 keeps is refused rather than cut.
    EXPECT_EQ(AGENT_RUN_FAILED, WriteImage(notDvd, image, std::string(33, 'N'), &best));
    EXPECT_FALSE(PathExists(image));
    EXPECT_FALSE(PathExists(workFile));
}

}  // namespace
