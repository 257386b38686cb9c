// A job must not write where one of its titles is read from: which sources the DVD
// folder's VIDEO_TS or the image file would take.
#include <gtest/gtest.h>

#include <filesystem>

#include "SourceInOutput.h"
#include "temp_dir.h"

// Every call also passes P/b.mpg, and the result must be the matching source exactly as given, or
// empty. Paths are compared by what they name, so links, "..", and a trailing slash all match.
// Only the VIDEO_TS folder, or the image file itself, counts as written, so VIDEO_TS2 and files
// beside VIDEO_TS do not. This is why P/b.mpg is never returned.
TEST(SourceInJobOutput, FindsASourceTheJobWouldReplaceUnderAnyOfItsNames) {
    TempDir dir;
    const std::string root = dir.path();
    namespace fs = std::filesystem;
    fs::create_directories(root + "/P/Movie/VIDEO_TS");
    fs::create_directories(root + "/P/Movie/VIDEO_TS2");
    for (const char* name : {"P/Movie/VIDEO_TS/VTS_01_0.IFO", "P/Movie/VIDEO_TS2/a.mpg", "P/clip.iso", "P/b.mpg"})
        WriteWholeFile(root + "/" + name, "x");
    // Link points to P/Movie, so paths through Link name the same files as paths through P/Movie.
    fs::create_symlink(root + "/P/Movie", root + "/Link");
    struct Case {
        const char* name;
        std::string source;
        std::string dvdFolder;
        std::string image;
        bool found;
    } cases[] = {
        {"TitleInTheVideoTs", root + "/P/Movie/VIDEO_TS/VTS_01_0.IFO", root + "/P/Movie", "", true},
        {"FolderGivenWithSlash", root + "/P/Movie/VIDEO_TS/VTS_01_0.IFO", root + "/P/Movie/", "", true},
        {"SourceThroughALink", root + "/Link/VIDEO_TS/VTS_01_0.IFO", root + "/P/Movie", "", true},
        {"DestinationThroughALink", root + "/P/Movie/VIDEO_TS/VTS_01_0.IFO", root + "/Link", "", true},
        {"DotDotInThePath", root + "/P/x/../Movie/VIDEO_TS/VTS_01_0.IFO", root + "/P/Movie", "", true},
        {"TheVideoTsItself", root + "/P/Movie/VIDEO_TS", root + "/P/Movie", "", true},
        {"ANeighbourFolder", root + "/P/Movie/VIDEO_TS2/a.mpg", root + "/P/Movie", "", false},
        {"BesideTheVideoTs", root + "/P/b.mpg", root + "/P", "", false},
        {"AnotherDvdFolder", root + "/P/Movie/VIDEO_TS/VTS_01_0.IFO", root + "/P/Other", "", false},
        {"TheImageIsTheSource", root + "/P/clip.iso", "", root + "/P/clip.iso", true},
        {"TheImageThroughALink", root + "/P/Movie/VIDEO_TS/VTS_01_0.IFO", "",
         root + "/Link/VIDEO_TS/VTS_01_0.IFO", true},
        {"AnotherImage", root + "/P/clip.iso", "", root + "/P/new.iso", false},
        {"ANewDvdFolder", root + "/P/b.mpg", root + "/P/New DVD", root + "/P/new.iso", false},
    };
    for (const Case& c : cases) {
        // The case's source comes second in the list, after P/b.mpg, which must never be the one
        // returned.
        const std::string found = SourceInJobOutput({root + "/P/b.mpg", c.source}, c.dvdFolder, c.image);
        EXPECT_EQ(c.found ? c.source : std::string(), found) << c.name;
    }
    // With no sources at all, the result is an empty string whatever the destinations are.
    EXPECT_EQ("", SourceInJobOutput({}, root + "/P/Movie", root + "/P/clip.iso"));
}
