#pragma once
// How long a converted title's video plays: what the build actually made, as against
// the length its source file lists. Plain function, any thread.

// Seconds of pictures in the MPEG-2 video elementary stream at `path`: its pictures
// counted, over the frame rate of its first sequence header. -1 when the file cannot be
// read or has no sequence header with a rate MPEG-2 defines.
double Mpeg2StreamSeconds(const char* path);
