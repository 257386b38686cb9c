/*
 * Builds ffmpeg lavfi source texts for a flash clip and a beep clip and finds both onsets in a
 * file. It runs blackdetect and silencedetect and reads the first end time each reports.
 */
#include "av_sync_measure.h"

#include <cstdlib>

#include "run_command.h"

namespace {

// The time after `key` in ffmpeg's detector lines, or -1.
double TimeAfter(const std::string& log, const std::string& key) {
    const size_t at = log.find(key);
    // Only the first occurrence counts; for example, "black_end:1.52 " gives 1.52.
    return at == std::string::npos ? -1 : std::atof(log.c_str() + at + key.size());
}

}  // namespace

std::string FlashSource(const std::string& size, const std::string& rate, double seconds, double flashAt) {
    // The commas inside if() are escaped as "\\," so the filter-graph parser does not split there.
    return "color=c=black:s=" + size + ":r=" + rate + ":d=" + std::to_string(seconds) +
           ",geq=lum='if(between(T\\," + std::to_string(flashAt) + "\\," + std::to_string(flashAt + 0.19) +
           ")\\,235\\,16)':cb=128:cr=128";
}

std::string BeepSource(double seconds, double beepAt) {
    return "aevalsrc='if(between(t\\," + std::to_string(beepAt) + "\\," + std::to_string(beepAt + 0.2) +
           ")\\,0.8*sin(2*PI*1000*t)\\,0)':s=48000:d=" + std::to_string(seconds);
}

bool MeasureFlashAndBeep(const std::string& file, double* flash, double* beep, std::string* log) {
    const CommandResult r =
        RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-nostats", "-i", file, "-vf",
                    "blackdetect=d=0.1:pix_th=0.3", "-af", "silencedetect=n=-30dB:d=0.1", "-f", "null", "-"});
    *flash = TimeAfter(r.output, "black_end:");
    *beep = TimeAfter(r.output, "silence_end: ");
    // -1 from TimeAfter marks a line that was not found.
    if (r.exitCode == 0 && *flash >= 0 && *beep >= 0) return true;
    if (log) *log = r.output;
    return false;
}
