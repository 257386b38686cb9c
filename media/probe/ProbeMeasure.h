#pragma once
// Measuring the length of a file whose container does not state it.
//
// Raw elementary streams (H.264, MPEG-2 video, ...) carry no length: the media library
// then gives none, or one worked out from a bit rate that may be far off, and the probe
// record holds a stand-in. Reading every packet's time stamps to the end gives the real
// length; it costs a pass over the file, so it is done only for such files and within a
// time limit.
#include <cstdint>

struct av_file_s;

// True when the length the media library gave for the open file is no measurement:
// none at all, or a guess from the bit rate.
bool av_duration_is_guessed(const av_file_s* file);

struct av_measured_duration_s {
    int64_t duration;  // microseconds, 0 when no time stamp was read
    bool complete;     // the whole file was read
};

// Opens the file on its own (the caller's handle keeps its place), reads its packets
// and returns the end of the latest one (time stamp plus duration) less the file's start.
// When `time_limit_ms` runs out first, the part read so far is spread over the whole file
// by its size: the best figure the read gives.
av_measured_duration_s av_measure_duration(const char* file_name, int time_limit_ms);
