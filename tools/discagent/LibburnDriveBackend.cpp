// The machine's real drives through libburn. Drives are named "d0", "d1", ... in the
// order libburn's scan lists them.
#include <libburn/libburn.h>

using namespace burn;
#include <unistd.h>

#include "DriveBackend.h"
#include "LibburnSession.h"

namespace {

// Maps the medium's profile number to a disc kind. Any profile not listed, including the 0 left
// when none was read, becomes unusable.
int32_t KindOfProfile(int profile) {
    switch (profile) {
    case 0x11: return DISC_KIND_DVD_R;
    case 0x13:
    case 0x14: return DISC_KIND_DVD_RW;
    case 0x15:
    case 0x16: return DISC_KIND_DVD_R_DL;
    case 0x1a: return DISC_KIND_DVD_PLUS_RW;
    case 0x1b: return DISC_KIND_DVD_PLUS_R;
    case 0x2a: return DISC_KIND_DVD_PLUS_RW_DL;
    case 0x2b: return DISC_KIND_DVD_PLUS_R_DL;
    default: return DISC_KIND_UNUSABLE;  // CD, BD, DVD-RAM: nothing this system writes
    }
}

// Only trailing spaces are removed; leading blanks and tabs stay.
std::string Trimmed(const char* text) {
    std::string s(text);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class LibburnDriveBackend : public DriveBackend {
public:
    ~LibburnDriveBackend() override { Forget(); }

    bool List(std::vector<DriveInfo>* drives, std::string* error) override {
        // Every call rescans, so a "d" number names a position in the current scan and can shift
        // between calls.
        if (!Scan(error)) return false;
        drives->clear();
        for (unsigned i = 0; i < m_count; ++i) drives->push_back(Describe(i));
        return true;
    }

    bool Eject(const std::string& device, std::string* error) override {
        unsigned index = 0;
        if (!Scan(error) || !Index(device, &index, error)) return false;
        // The drive must be grabbed before it can be released; releasing with 1 ejects the medium.
        if (burn_drive_grab(m_infos[index].drive, 0) != 1) {
            *error = "cannot take hold of drive " + device;
            return false;
        }
        burn_drive_release(m_infos[index].drive, 1);
        return true;
    }

    bool Target(const std::string& device, BurnTarget* target, std::string* error) override {
        unsigned index = 0;
        if (!Scan(error) || !Index(device, &index, error)) return false;
        char address[BURN_DRIVE_ADR_LEN];
        if (burn_drive_get_adr(&m_infos[index], address) <= 0) {
            *error = "no address for drive " + device;
            return false;
        }
        target->libburnAddress = address;
        // The burn grabs the drive by its address; libburn wants the scanned drives
        // given up first.
        Forget();
        // m_infos is now empty, so each public method scans again before it uses an index.
        return true;
    }

private:
    bool Scan(std::string* error) {
        if (!EnsureLibburn(error)) return false;
        Forget();
        int done;
        while ((done = burn_drive_scan(&m_infos, &m_count)) == 0) usleep(100000);
        if (done < 0) {
            // After a failed scan there is nothing to free, so the fields are only reset.
            m_infos = nullptr;
            m_count = 0;
            *error = "libburn cannot scan for drives";
            return false;
        }
        return true;
    }

    void Forget() {
        // Each info is forgotten before the array holding them is freed.
        for (unsigned i = 0; m_infos && i < m_count; ++i) burn_drive_info_forget(&m_infos[i], 0);
        if (m_infos) burn_drive_info_free(m_infos);
        m_infos = nullptr;
        m_count = 0;
    }

    bool Index(const std::string& device, unsigned* index, std::string* error) const {
        // Accepts only "d" followed by digits, so "d", "d-1" and "D0" are refused. For example,
        // "d2" with three scanned drives gives index 2.
        if (device.size() >= 2 && device[0] == 'd' && device.find_first_not_of("0123456789", 1) == std::string::npos) {
            *index = static_cast<unsigned>(std::stoul(device.substr(1)));
            if (*index < m_count) return true;
        }
        *error = "no drive \"" + device + "\"";
        return false;
    }

    DriveInfo Describe(unsigned i) const {
        const burn_drive_info& info = m_infos[i];
        DriveInfo d;
        // The name is the scan position, which is the form Index parses back.
        d.device = "d" + std::to_string(i);
        d.displayName = Trimmed(info.vendor) + " " + Trimmed(info.product);
        if (info.read_dvdrom) d.capabilityA = DRIVE_CAP_A_READ;
        if (info.write_dvdr) d.capabilityB = DVD_WRITER_CAPABILITY_B;
        // If the grab fails, the entry keeps only its names and capabilities, with kind none and
        // zero free bytes.
        if (burn_drive_grab(info.drive, 0) != 1) return d;
        const burn_disc_status status = burn_disc_get_status(info.drive);
        // An empty tray or an unready medium leaves the kind as none.
        if (status != BURN_DISC_EMPTY && status != BURN_DISC_UNREADY) {
            int profile = 0;
            char profileName[80];
            burn_disc_get_profile(info.drive, &profile, profileName);
            d.discKind = KindOfProfile(profile);
            d.blank = status == BURN_DISC_BLANK;
            // Free bytes are counted only for blank or appendable media, so a closed disc reports
            // 0.
            if (status == BURN_DISC_BLANK || status == BURN_DISC_APPENDABLE)
                d.freeBytes = static_cast<uint64_t>(burn_disc_available_space(info.drive, nullptr));
        }
        // Releasing with 0 leaves the medium in the drive.
        burn_drive_release(info.drive, 0);
        return d;
    }

    burn_drive_info* m_infos = nullptr;
    unsigned m_count = 0;
};

}  // namespace

std::unique_ptr<DriveBackend> MakeLibburnDriveBackend() { return std::make_unique<LibburnDriveBackend>(); }
