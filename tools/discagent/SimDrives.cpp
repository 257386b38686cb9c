/*
 * Parses the simulated-drive description text into SimDrive values. ParseSimDrives walks the
 * lines, starts a drive with full writer capabilities at each "[drive]", and passes each key=value
 * to SetField for the latest drive. After the last line it fills in default device names and
 * checks that every drive has a name and a unique device. *out is written only when the whole text
 * passed.
 */
#include "SimDrives.h"

#include <cerrno>
#include <cstdlib>
#include <set>

namespace {

// Strips spaces, tabs and carriage returns at both ends so CRLF files parse; a blank line gives
// empty text.
std::string Trim(const std::string& s) {
    const size_t start = s.find_first_not_of(" \t\r");
    if (start == std::string::npos) return std::string();
    const size_t end = s.find_last_not_of(" \t\r");
    return s.substr(start, end - start + 1);
}

// Takes the whole string in base 10 with inclusive bounds, so "-5" against a low of 0 fails and
// "1x" fails.
bool ParseInteger(const std::string& text, long long low, long long high, long long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < low || v > high) return false;
    *value = v;
    return true;
}

// Returns false for an unknown key or a bad value, which fails the whole parse. A repeated key
// overwrites the earlier value.
bool SetField(SimDrive& d, const std::string& key, const std::string& value) {
    long long n = 0;
    if (key == "name") {
        d.info.displayName = value;
        // Staying below the width leaves room for the NUL that EncodeDriveList requires.
        return !value.empty() && value.size() < DRIVE_DISPLAY_WIDTH;
    }
    if (key == "device") {
        d.info.device = value;
        return !value.empty() && value.size() < DRIVE_DEVICE_WIDTH;
    }
    if (key == "kind") return ParseDiscKind(value, &d.info.discKind);
    if (key == "free") {
        if (!ParseInteger(value, 0, INT64_MAX, &n)) return false;
        d.info.freeBytes = static_cast<uint64_t>(n);
        return true;
    }
    // writer=0 clears only capabilityB; the read capability set by NewDrive stays.
    if (key == "blank" || key == "writer") {
        if (!ParseInteger(value, 0, 1, &n)) return false;
        if (key == "blank") {
            d.info.blank = n == 1;
        } else {
            d.info.capabilityB = n == 1 ? DVD_WRITER_CAPABILITY_B : 0;
        }
        return true;
    }
    // Files are named absolutely: a relative name would land in the agent's working folder.
    if (key == "target") {
        d.target = value;
        return !value.empty() && value[0] == '/';
    }
    if (key == "ejectlog") {
        d.ejectLog = value;
        return !value.empty() && value[0] == '/';
    }
    if (key == "speed") {
        // The cap keeps speed times 1024 within int64.
        if (!ParseInteger(value, 0, INT64_MAX / 1024, &n)) return false;
        d.speedKiBps = n;
        return true;
    }
    if (key == "fail") {
        // -1 means never fail; 0 fails on the first read, since delivered is already at the
        // failure point.
        if (!ParseInteger(value, -1, 100, &n)) return false;
        d.failPercent = static_cast<int>(n);
        return true;
    }
    return false;
}

SimDrive NewDrive() {
    SimDrive d;
    d.info.capabilityA = DVD_WRITER_CAPABILITY_A;
    d.info.capabilityB = DVD_WRITER_CAPABILITY_B;
    return d;
}

}  // namespace

bool ParseSimDrives(const std::string& text, std::vector<SimDrive>* out, std::string* error) {
    std::vector<SimDrive> drives;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        // Moving past the newline lets a last line without one still be read, and adds no empty
        // line after a final newline.
        start = end + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // The line is counted before skipping, so error numbers match the file's lines.
        if (line.empty() || line[0] == '#') continue;
        if (line == "[drive]") {
            drives.push_back(NewDrive());
            continue;
        }
        const size_t eq = line.find('=');
        // A key=value before any [drive] is refused, and so is any line without '=' such as
        // "[disk]".
        if (eq == std::string::npos || drives.empty()) {
            *error = where + "expected [drive] or key=value inside a drive";
            return false;
        }
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (!SetField(drives.back(), key, value)) {
            *error = where + "bad value for \"" + key + "\"";
            return false;
        }
    }
    std::set<std::string> devices;
    for (size_t i = 0; i < drives.size(); ++i) {
        DriveInfo& info = drives[i].info;
        if (info.displayName.empty()) {
            *error = "drive " + std::to_string(i + 1) + " has no name";
            return false;
        }
        // The default uses the zero-based index, so the third drive gets "s2". That can collide
        // with a name set explicitly on another drive, which the set below then refuses.
        if (info.device.empty()) info.device = "s" + std::to_string(i);
        if (info.device.size() >= DRIVE_DEVICE_WIDTH || !devices.insert(info.device).second) {
            *error = "drive " + std::to_string(i + 1) + " needs a device name of its own (at most 3 characters)";
            return false;
        }
    }
    *out = std::move(drives);
    return true;
}
