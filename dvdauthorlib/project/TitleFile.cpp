/*
 * A reference-counted source title with a trim list. Durations come either from the kept segments
 * or, without segments, from the probe record.
 */
#include "TitleFile.h"

#include <cstring>

#include <wx/image.h>

// Zeroes the probe record, so its duration reads 0 until a probe fills it.
TitleFile::TitleFile() { std::memset(&info, 0, sizeof info); }

TitleFile::~TitleFile() { delete thumbnail; }

int TitleFile::AddRef() { return ++m_refCount; }

void TitleFile::Release() {
    // The object deletes itself, which is why the destructor is private and instances live on the
    // heap.
    if (--m_refCount <= 0) delete this;
}

void TitleFile::AddSegment(unsigned start, unsigned end) {
    trim.hasSegments = true;
    trim.segments.push_back({start, end});
}

void TitleFile::ClearSegment() {
    trim.hasSegments = false;
    trim.segments.clear();
}

int TitleFile::GetSegmentSeconds(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= trim.segments.size()) return 0;
    const TIME_PROPERTY& s = trim.segments[index];
    return static_cast<int>(s.end - s.start);
}

static int SumOfSegments(const std::vector<TIME_PROPERTY>& segments) {
    unsigned total = 0;
    for (const TIME_PROPERTY& s : segments) total += s.end - s.start;
    return static_cast<int>(total);
}

int TitleFile::GetTotalSegmentSeconds() const {
    // Reads the flag, while GetDurationToBeConverted tests the list itself. AddSegment and
    // ClearSegment keep the two in step.
    return trim.hasSegments ? SumOfSegments(trim.segments) : 0;
}

int TitleFile::GetDurationToBeConverted() const {
    // Divides by 1,000,000 and truncates to whole seconds: 90,500,000 gives 90.
    if (trim.segments.empty()) return static_cast<int>(static_cast<uint64_t>(info.duration) / 1000000u);
    return SumOfSegments(trim.segments);
}
