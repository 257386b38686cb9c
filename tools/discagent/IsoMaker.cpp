/*
 * Builds genisoimage command lines for a DVD-Video image, checks the folder and volume name first,
 * and interprets genisoimage's printed output. MeasureIsoImage runs it with -print-size through
 * RunTool and turns the reported sector count into bytes. GenisoimagePercent reads progress from
 * the lines a real write prints. Both argument vectors start from CommonArgs, so the measured size
 * is planned with the same options as the image GenisoimageArgs writes.
 */
#include "IsoMaker.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "ToolProcess.h"

namespace {

// This is the size of one ISO 9660 logical block, the unit that -print-size counts.
constexpr uint64_t SECTOR_BYTES = 2048;
constexpr const char* EXTENTS_LINE = "Total extents scheduled to be written = ";

// A path that genisoimage cannot take for an option.
std::string AsOperand(const std::string& path) { return !path.empty() && path[0] == '-' ? "./" + path : path; }

// Only digits are accepted, so signs, blanks and empty text fail. Zero also fails, so a stray "0"
// line cannot pass as a size.
bool ParseCount(const std::string& text, uint64_t* value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    *value = std::strtoull(text.c_str(), nullptr, 10);
    return *value > 0;
}

std::vector<std::string> CommonArgs(const std::string& volume) {
    return {"genisoimage", "-dvd-video", "-input-charset", "utf-8", "-V", volume};
}

}  // namespace

std::string CheckIsoInput(const std::string& folder, const std::string& volume) {
    struct stat st;
    if (folder.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "no DVD folder \"" + folder + "\"";
    if (volume.size() > ISO_VOLUME_NAME_LIMIT)
        return "the volume name \"" + volume + "\" is longer than " + std::to_string(ISO_VOLUME_NAME_LIMIT) +
               " bytes";
    return std::string();
}

std::vector<std::string> GenisoimageArgs(const std::string& folder, const std::string& volume,
                                         const std::string& output) {
    std::vector<std::string> argv = CommonArgs(volume);
    // "-" is left as it is so it keeps meaning standard output; any other path that starts with
    // '-' becomes "./-name".
    argv.insert(argv.end(), {"-o", output == "-" ? output : AsOperand(output), AsOperand(folder)});
    return argv;
}

bool MeasureIsoImage(const std::string& folder, const std::string& volume, uint64_t* bytes, std::string* error) {
    std::vector<std::string> argv = CommonArgs(volume);
    argv.insert(argv.end(), {"-print-size", AsOperand(folder)});
    uint64_t printed = 0, scheduled = 0;
    // Every line is echoed to stderr. A line starting with the extents prefix fills scheduled, and
    // any other all-digit line fills printed; a later match overwrites an earlier one.
    const int code = RunTool(argv, [&](const std::string& line) {
        fprintf(stderr, "%s\n", line.c_str());
        if (line.compare(0, strlen(EXTENTS_LINE), EXTENTS_LINE) == 0)
            ParseCount(line.substr(strlen(EXTENTS_LINE)), &scheduled);
        else
            ParseCount(line, &printed);
    });
    // The bare number wins when both appear. For example, printed 2295 gives 2295 * 2048 =
    // 4,700,160 bytes.
    const uint64_t sectors = printed ? printed : scheduled;
    if (code != 0 || sectors == 0) {
        *error = "genisoimage cannot plan an image of " + folder + " (exit code " + std::to_string(code) + ")";
        return false;
    }
    *bytes = sectors * SECTOR_BYTES;
    return true;
}

int GenisoimagePercent(const std::string& line) {
    const size_t mark = line.find("% done");
    if (mark == std::string::npos) return -1;
    // The number starts after the last blank before the mark, or at the line start. For example, "
    // 29.14% done" gives "29.14", which truncates to 29; text that is not a number parses as 0.
    size_t start = line.find_last_of(" \t", mark);
    start = start == std::string::npos ? 0 : start + 1;
    const double value = std::strtod(line.substr(start, mark - start).c_str(), nullptr);
    return value >= 0 && value <= 100 ? static_cast<int>(value) : -1;
}
