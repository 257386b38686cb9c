#pragma once
// The conversions of one build that run at this moment. The authoring engine converts
// several titles side by side, all writing into the build's own work folder; each
// vidconvert marks itself there with a file it holds locked while it runs, so a long title
// can share the machine's cores with the others instead of taking them all again.
#include <string>

class RunningConversions {
public:
    RunningConversions() = default;
    ~RunningConversions();
    RunningConversions(const RunningConversions&) = delete;
    RunningConversions& operator=(const RunningConversions&) = delete;

    // Marks this conversion as running in `folder`. False when the mark cannot be made
    // (a folder we cannot write is ffmpeg's to report); Count() then still works.
    bool Join(const std::string& folder);

    // Conversions marked in the folder whose process still runs, this one included.
    int Count() const;

private:
    std::string m_folder;
    std::string m_path;  // our own mark, empty when none
    int m_fd = -1;
};

// Processor cores this process may use (its affinity, as taskset sets it).
int UsableCores();
