/*
 * Finds the source a job's output would destroy. Each source and both targets are made absolute
 * with links resolved, then a source is matched against VIDEO_TS by leading path elements or
 * against the image by equal paths. An empty folder or image name skips that test.
 */
#include "SourceInOutput.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The path as the file system resolves it; the part that does not exist yet as written.
fs::path Resolved(const std::string& path) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    // When resolving fails, the lexically normalised input is compared instead, so such a path
    // keeps the form it was given in.
    return ec ? fs::path(path).lexically_normal() : resolved;
}

bool Inside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    // Whole elements are compared: "/d/VIDEO_TS2/a" is not inside "/d/VIDEO_TS" though its text
    // starts the same, while the folder itself counts as inside.
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing "/" of the folder
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

}  // namespace

std::string SourceInJobOutput(const std::vector<std::string>& sources, const std::string& dvdFolder,
                              const std::string& imagePath) {
    const fs::path videoTs = dvdFolder.empty() ? fs::path() : Resolved(dvdFolder + "/VIDEO_TS");
    const fs::path image = imagePath.empty() ? fs::path() : Resolved(imagePath);
    for (const std::string& source : sources) {
        const fs::path resolved = Resolved(source);
        if (!videoTs.empty() && Inside(resolved, videoTs)) return source;
        if (!image.empty() && resolved == image) return source;
    }
    return std::string();
}
