/*
 * Checks the built bundle: each listed tool under Contents/MacOS must pass access's execute test,
 * which follows the symlinks, and each listed resource must exist under Contents/Resources.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "test_bundle.h"

// The build lays out Mavelin.app the way the program finds its files.
TEST(BundleLayout, HoldsTheExecutableToolLinksAndResources) {
    const std::string app = BuildBundleDir();
    for (const char* tool : {"Mavelin", "ffmpeg", "mplex", "spumux", "dvdauthor", "M2VRequantiser"}) {
        const std::string path = app + "/Contents/MacOS/" + tool;
        EXPECT_EQ(0, access(path.c_str(), X_OK)) << path << " must resolve to an executable";
    }
    for (const char* file : {"config.ini", "lang/English.lang", "Skin/Default/skin.ini", "help/index.html"}) {
        const std::string path = app + "/Contents/Resources/" + file;
        // stat follows links too; only existence is checked, not the file's type.
        struct stat st;
        EXPECT_EQ(0, stat(path.c_str(), &st)) << path;
    }
}
