/*
 * Burns one data track through libburn. BurnTrack grabs the target's drive and builds a source,
 * disc, session, track and write options around it. It then starts the write and polls the drive's
 * status every 100 ms, turning the drive's phases into JobProgress calls until the drive is idle.
 * Every libburn object is held in a BurnJob, whose destructor gives it back on any return. Once
 * the drive is idle, the outcome is checked in a fixed order: the track source's own failure, then
 * the drive's verdict, then whether the application is still listening.
 */
#include "DiscBurner.h"

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "LibburnSession.h"
#include "TrackSource.h"

using namespace burn;

namespace {

constexpr auto POLL = std::chrono::milliseconds(100);

// Everything one burn holds in libburn, given back in the right order on every way out.
struct BurnJob {
    burn_drive_info* infos = nullptr;
    burn_drive* drive = nullptr;
    burn_source* source = nullptr;
    burn_disc* disc = nullptr;
    burn_session* session = nullptr;
    burn_track* track = nullptr;
    burn_write_opts* options = nullptr;

    // Objects are released roughly opposite to how they were built. The options and the track,
    // session and disc go first, then the source, then the drive, and the drive's info array is
    // freed last.
    ~BurnJob() {
        if (options) burn_write_opts_free(options);
        if (track) burn_track_free(track);
        if (session) burn_session_free(session);
        if (disc) burn_disc_free(disc);
        if (source) burn_source_free(source);
        if (drive) burn_drive_release(drive, 0);
        if (infos) burn_drive_info_free(infos);
    }
};

bool EmptyFile(const std::string& path, std::string* error) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot prepare the simulated disc " + path;
        return false;
    }
    close(fd);
    return true;
}

bool Grab(const BurnTarget& target, BurnJob& job, std::string* error) {
    // A simulated disc file is truncated before the grab, so it holds only what this burn writes.
    if (!target.freshFile.empty() && !EmptyFile(target.freshFile, error)) return false;
    // A copy is needed because burn_drive_scan_and_grab takes a writable char array, while the
    // target is const.
    std::string address = target.libburnAddress;
    if (burn_drive_scan_and_grab(&job.infos, &address[0], 1) != 1 || !job.infos) {
        // Clearing infos keeps the destructor from freeing whatever the failed call left there.
        job.infos = nullptr;
        *error = "cannot take hold of the drive " + target.libburnAddress;
        return false;
    }
    // Only the first drive found at the address is used. Releasing it is left to the destructor.
    job.drive = job.infos[0].drive;
    return true;
}

bool Compose(const TrackSourceSpec& spec, BurnJob& job, std::string* error) {
    job.source = NewTrackSource(spec);
    job.disc = burn_disc_create();
    job.session = burn_session_create();
    job.track = burn_track_create();
    if (!job.source || !job.disc || !job.session || !job.track) {
        *error = "out of memory";
        return false;
    }
    burn_track_define_data(job.track, 0, 0, 1, BURN_MODE1);
    if (burn_track_set_source(job.track, job.source) != BURN_SOURCE_OK ||
        !burn_session_add_track(job.session, job.track, BURN_POS_END) ||
        !burn_disc_add_session(job.disc, job.session, BURN_POS_END)) {
        *error = "libburn refused the track";
        return false;
    }
    job.options = burn_write_opts_new(job.drive);
    if (!job.options) {
        *error = "out of memory";
        return false;
    }
    // Power calibration is skipped and underrun protection is turned on. A speed of 0 asks for the
    // drive's fastest speed.
    burn_write_opts_set_perform_opc(job.options, 0);
    burn_write_opts_set_underrun_proof(job.options, 1);
    burn_drive_set_speed(job.drive, 0, 0);
    char reasons[BURN_REASONS_LEN] = {};
    // libburn picks a write type that the disc in the drive can take. BURN_WRITE_NONE means none
    // fits, and the reasons text says why.
    if (burn_write_opts_auto_write_type(job.options, job.disc, reasons, 0) == BURN_WRITE_NONE) {
        *error = std::string("the disc in the drive cannot take the track: ") + reasons;
        return false;
    }
    return true;
}

// These are the phases after the last data sector. They count as the start of writing when no look
// ever caught BURN_DRIVE_WRITING.
bool IsClosing(burn_drive_status state) {
    return state == BURN_DRIVE_CLOSING_TRACK || state == BURN_DRIVE_CLOSING_SESSION ||
           state == BURN_DRIVE_WRITING_LEADOUT;
}

}  // namespace

bool BurnTrack(const BurnTarget& target, int sourceFd, uint64_t bytes, const std::string& object,
               JobProgress& progress, std::string* error) {
    if (!EnsureLibburn(error)) return false;
    BurnJob job;
    TrackSourceSpec spec;
    spec.fd = sourceFd;
    spec.bytes = bytes;
    spec.speedKiBps = target.speedKiBps;
    spec.failPercent = target.failPercent;
    if (!Grab(target, job, error) || !Compose(spec, job, error)) return false;

    // The write runs in the background, and while its thread is being set up the drive reports
    // BURN_DRIVE_SPAWNING. Waiting that out keeps the loop below from seeing an idle drive before
    // the burn has started.
    burn_disc_write(job.options, job.disc);
    while (burn_drive_get_status(job.drive, nullptr) == BURN_DRIVE_SPAWNING) std::this_thread::sleep_for(POLL);
    bool begun = false;
    bool listening = true;
    burn_progress p{};
    burn_drive_status state;
    while ((state = burn_drive_get_status(job.drive, &p)) != BURN_DRIVE_IDLE) {
        // Begin is sent once, at the first writing or closing phase seen.
        if (listening && !begun && (state == BURN_DRIVE_WRITING || IsClosing(state))) {
            begun = true;
            listening = progress.Begin(object);
        }
        // Progress is the written sector over the total; for example, sector 1500 of 3000 reports
        // one half.
        if (listening && begun && state == BURN_DRIVE_WRITING && p.sectors > 0)
            listening = progress.Fraction(static_cast<uint64_t>(p.sector), static_cast<uint64_t>(p.sectors));
        // Nobody would learn the result: the drive is stopped rather than left writing.
        if (!listening) burn_drive_cancel(job.drive);
        std::this_thread::sleep_for(POLL);
    }
    // A failure recorded by the track source takes precedence over the drive's own report.
    if (const char* why = TrackSourceFailure(job.source)) {
        *error = why;
        return false;
    }
    if (!burn_drive_wrote_well(job.drive)) {
        *error = "the drive reports a failed write to " + target.libburnAddress;
        return false;
    }
    // A track small enough to be written between two looks still reports its phases.
    if (!begun) listening = listening && progress.Begin(object);
    // Finish is sent only when the burn went well and the application accepted every earlier
    // message.
    if (!listening || !progress.Finish()) {
        *error = "the application stopped listening";
        return false;
    }
    return true;
}
