// Drives described by a test's file; see SimDrives.h.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "DriveBackend.h"
#include "SimDrives.h"

namespace {

// When this variable is set and not empty, MakeDriveBackend uses the simulation described in the
// file it names.
constexpr const char* SIM_ENVIRONMENT = "MAVELIN_DISCAGENT_SIM";
// The description file may hold at most 1 MiB.
constexpr size_t SIM_FILE_LIMIT = 1 << 20;

// Tests see an eject as a line in the drive's eject log.
bool NoteEject(const std::string& log, const std::string& device) {
    // Appends, creating the file with mode 0600; O_NOFOLLOW refuses a symbolic link as the final
    // component. A short write counts as failure.
    const int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string line = device + "\n";
    const bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    close(fd);
    return ok;
}

// These four kinds are the only ones Target requires to be blank; a rewritable disc may already
// hold data.
bool IsWriteOnce(int32_t kind) {
    return kind == DISC_KIND_DVD_R || kind == DISC_KIND_DVD_R_DL || kind == DISC_KIND_DVD_PLUS_R ||
           kind == DISC_KIND_DVD_PLUS_R_DL;
}

class SimDriveBackend : public DriveBackend {
public:
    explicit SimDriveBackend(std::vector<SimDrive> drives) : m_drives(std::move(drives)) {}

    // This never fails; the list is the parsed drives in file order.
    bool List(std::vector<DriveInfo>* drives, std::string*) override {
        drives->clear();
        for (const SimDrive& d : m_drives) drives->push_back(d.info);
        return true;
    }

    bool Eject(const std::string& device, std::string* error) override {
        const SimDrive* d = Find(device);
        if (!d) {
            *error = "no simulated drive \"" + device + "\"";
            return false;
        }
        // With no eject log the eject succeeds and nothing is recorded.
        if (!d->ejectLog.empty() && !NoteEject(d->ejectLog, device)) {
            *error = "cannot note the eject in " + d->ejectLog;
            return false;
        }
        return true;
    }

    bool Target(const std::string& device, BurnTarget* target, std::string* error) override {
        const SimDrive* d = Find(device);
        // Refusals come in this order: an unknown device or no target file, a drive without the
        // writer bit, then a written write-once disc.
        if (!d || d->target.empty()) {
            *error = "no simulated drive \"" + device + "\" with a target file";
            return false;
        }
        if (!(d->info.capabilityB & DRIVE_CAP_B_DVD_WRITER)) {
            *error = "the simulated drive \"" + device + "\" cannot write";
            return false;
        }
        if (IsWriteOnce(d->info.discKind) && !d->info.blank) {
            *error = "the write-once disc in the simulated drive \"" + device + "\" is not blank";
            return false;
        }
        // The "stdio:" prefix has libburn treat the file as a drive.
        target->libburnAddress = "stdio:" + d->target;
        target->speedKiBps = d->speedKiBps;
        target->failPercent = d->failPercent;
        target->freshFile = d->target;
        return true;
    }

private:
    const SimDrive* Find(const std::string& device) const {
        // Returns the first match; ParseSimDrives has already refused duplicate device names.
        for (const SimDrive& d : m_drives)
            if (d.info.device == device) return &d;
        return nullptr;
    }

    std::vector<SimDrive> m_drives;
};

bool ReadText(const std::string& path, std::string* text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    text->clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // The size is checked before appending, so text can pass the limit by up to one buffer
        // before the loop stops.
        if (n <= 0 || text->size() > SIM_FILE_LIMIT) break;
        text->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    // A file over the limit fails here instead of being used cut short.
    return text->size() <= SIM_FILE_LIMIT;
}

}  // namespace

std::unique_ptr<DriveBackend> MakeSimDriveBackend(const std::string& descriptionPath, std::string* error) {
    std::string text;
    if (!ReadText(descriptionPath, &text)) {
        *error = "cannot read the simulated drives from " + descriptionPath;
        return nullptr;
    }
    std::vector<SimDrive> drives;
    if (!ParseSimDrives(text, &drives, error)) {
        *error = descriptionPath + ": " + *error;
        return nullptr;
    }
    return std::make_unique<SimDriveBackend>(std::move(drives));
}

// Chooses the simulated drives when SIM_ENVIRONMENT names a file, and the real libburn drives
// otherwise.
std::unique_ptr<DriveBackend> MakeDriveBackend(std::string* error) {
    const char* sim = std::getenv(SIM_ENVIRONMENT);
    if (sim && *sim) return MakeSimDriveBackend(sim, error);
    return MakeLibburnDriveBackend();
}
