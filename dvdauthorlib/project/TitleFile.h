#pragma once
// One source video of the DVD, shared by the title list's row and the window's project.
// A build works on titles of its own, made from the job's copies (JobTitle, DvdJob.h).
//
// Reference-counted by its holders through AddRef and Release; always on the heap, and
// deleted only by the last Release. The count is a plain int: a title and its holders stay
// on one thread (the list's on the GUI thread, a build's on the generation thread and the
// build's own worker threads). A build writes `chaptersText` and `enabled` of its titles.
#include <vector>

#include "VideoTypes.h"
#include "av_probe.h"
#include "myStrings.h"

class wxImage;

// One kept segment, in whole seconds from the start of the source.
struct TIME_PROPERTY {
    unsigned start = 0;
    unsigned end = 0;  // the segment lasts end - start seconds
};

// The trim state of a title: the kept segments in the order they were added.
struct DVD_SINGLE_VIDEO_EDIT {
    bool hasSegments = false;
    std::vector<TIME_PROPERTY> segments;
};

class TitleFile {
public:
    TitleFile();
    TitleFile(const TitleFile&) = delete;
    TitleFile& operator=(const TitleFile&) = delete;

    // Adds a holder; returns the new count.
    int AddRef();
    // Drops a holder; the last one destroys the title (thumbnail included).
    void Release();

    // Appends a kept segment. Order, overlaps and the source's length are not checked.
    void AddSegment(unsigned start, unsigned end);
    void ClearSegment();
    bool HasSegment() const { return trim.hasSegments; }
    DVD_SINGLE_VIDEO_EDIT GetSegments() const { return trim; }
    // Seconds of segment `index`; 0 for an index outside the list.
    int GetSegmentSeconds(int index) const;
    // Seconds of all kept segments together; 0 while no segment is set.
    int GetTotalSegmentSeconds() const;
    // Seconds a build converts: the kept segments, or the whole probed length when the
    // segment list is empty.
    int GetDurationToBeConverted() const;

    mstring path;          // full path of the source file
    mstring displayName;   // file name without folder and extension
    mstring type;          // the extension in capitals
    mstring chaptersText;  // chapter marks as dvdauthor takes them, written per build
    mstring timeText;      // the file's modification time, UTC
    av_info_s info;        // the probe record
    VIDEO_ZOOM_MODE zoomMode = VIDEO_ZOOM_NONE;
    wxImage* thumbnail = nullptr;  // owned; the first picture, scaled down to fit 720x576
    bool enabled = true;           // cleared when the user skips the title after a failure
    DVD_SINGLE_VIDEO_EDIT trim;
    int menuVideoStart = 0;        // seconds into the video where its menu button starts
    int menuVideoLength = 5;       // seconds the button's video plays in a motion menu

private:
    ~TitleFile();

    int m_refCount = 1;
};
