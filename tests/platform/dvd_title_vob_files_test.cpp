// Which VOB files belong to a DVD title's IFO file.
#include <gtest/gtest.h>

#include "DvdTitleVobFiles.h"
#include "temp_dir.h"

TEST(DvdTitleVobFiles, TakesNumberedFilesInAnyCaseUpToTheFirstGap) {
    TempDir dir;
    // VTS_02_5.VOB is left out because number 4 is missing. VTS_01_1.VOB belongs to another title.
    // VTS_02_0.VOB is not among the results, since the run starts at number 1.
    for (const char* name : {"VTS_02_0.IFO", "VTS_02_1.VOB", "vts_02_2.vob", "VTS_02_3.Vob", "VTS_02_5.VOB",
                             "VTS_01_1.VOB", "VTS_02_0.VOB"})
        WriteWholeFile(dir.file(name), "x");
    const std::vector<std::string> expected = {dir.file("VTS_02_1.VOB"), dir.file("vts_02_2.vob"),
                                               dir.file("VTS_02_3.Vob")};
    EXPECT_EQ(expected, DvdTitleVobFiles(dir.file("VTS_02_0.IFO")));
    // The lookup gives the same result when the IFO's name is written in lower case.
    EXPECT_EQ(expected, DvdTitleVobFiles(dir.file("vts_02_0.ifo")));
}

TEST(DvdTitleVobFiles, NoneWhenTheFirstIsMissingOrTheNameHasNoEnding) {
    TempDir dir;
    // Only number 2 exists, so the run from 1 ends before it starts and nothing is returned.
    WriteWholeFile(dir.file("VTS_01_2.VOB"), "x");
    EXPECT_TRUE(DvdTitleVobFiles(dir.file("VTS_01_0.IFO")).empty());
    EXPECT_TRUE(DvdTitleVobFiles(dir.file("noending")).empty());
    EXPECT_TRUE(DvdTitleVobFiles(dir.file("missing/VTS_01_0.IFO")).empty());
}
