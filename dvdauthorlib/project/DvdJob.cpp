/*
 * Fills a build job: folder setters checked against the file system, a quality mapped to a bit
 * rate, and menu choices stored with their off states cleared. Titles are copied field by field
 * between TitleFile and JobTitle in both directions, so the two copy methods must list the same
 * fields.
 */
#include "DvdJob.h"

#include <cstdio>

#include "FileFacts.h"
#include "FolderPath.h"

namespace {

// A path longer than this, after the slash is removed, is refused.
const size_t MAX_FOLDER_LENGTH = 1023;

bool SetExistingFolder(std::string& target, const char* folder, const char* step) {
    const std::string f = WithoutTrailingSlash(folder);
    if (f.size() > MAX_FOLDER_LENGTH) {
        printf("run in : %s -- Directory path is too long.\n", step);
        return false;
    }
    if (!IsFolder(f)) {
        printf("run in : %s -- Directory is not exist.\n", step);
        return false;
    }
    // The target changes only after both checks pass, so a refused folder keeps the old value.
    target = f;
    return true;
}

// Null becomes an empty string.
std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

JobTitle JobTitle::Of(const TitleFile& title) {
    JobTitle copy;
    copy.path = title.path.c_str();
    copy.displayName = title.displayName.c_str();
    copy.type = title.type.c_str();
    copy.chaptersText = title.chaptersText.c_str();
    copy.timeText = title.timeText.c_str();
    copy.info = title.info;
    copy.zoomMode = title.zoomMode;
    copy.enabled = title.enabled;
    copy.trim = title.trim;
    copy.menuVideoStart = title.menuVideoStart;
    copy.menuVideoLength = title.menuVideoLength;
    return copy;
}

TitleFile* JobTitle::NewTitleFile() const {
    auto* title = new TitleFile;
    title->path = path.c_str();
    title->displayName = displayName.c_str();
    title->type = type.c_str();
    title->chaptersText = chaptersText.c_str();
    title->timeText = timeText.c_str();
    title->info = info;
    title->zoomMode = zoomMode;
    title->enabled = enabled;
    title->trim = trim;
    title->menuVideoStart = menuVideoStart;
    title->menuVideoLength = menuVideoLength;
    return title;
}

bool DvdJob::SetDvdFolder(const char* folder) { return SetExistingFolder(dvdFolder, folder, "SetDvdFolder"); }

bool DvdJob::SetTempFolder(const char* folder) { return SetExistingFolder(tempFolder, folder, "SetTempFolder"); }

// Unlike the other folders, this one is not checked for existence.
void DvdJob::SetCmdFolder(const char* folder) { cmdFolder = WithoutTrailingSlash(folder); }

void DvdJob::SetVideoQuality(_VIDEO_QUALITY quality) {
    switch (quality) {
    case VIDEO_QUALITY_MEDIUM: videoBitRate = 0x600000; break;
    case VIDEO_QUALITY_LOW: videoBitRate = 0x300000; break;
    // High and any value outside the enum get the largest rate.
    default: videoBitRate = 0xA00000; break;
    }
}

void DvdJob::SetMenuTplPath(const char* path) { menuTplPath = Text(path); }

void DvdJob::SetMenuMusic(bool on, const char* path) {
    menuMusicOn = on;
    menuMusicPath = Text(path);
}

void DvdJob::SetMenuFontCustom(bool on, unsigned long colour, int size) {
    customFont = on;
    // Switching off zeroes size and colour; the colour is cut to 32 bits.
    fontSize = on ? size : 0;
    fontColour = on ? static_cast<uint32_t>(colour) : 0;
}

void DvdJob::SetMenuBackPictureCustom(bool on, const char* path) {
    customBackground = on;
    // Switching off clears any path that was given.
    backgroundPath = on ? Text(path) : std::string();
}
