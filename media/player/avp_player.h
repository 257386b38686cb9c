#pragma once
// The preview player as the windows drive it. One preview runs in the process at a
// time, in this order:
//   player thread: avp_init -> avp_open -> avp_run (blocks until the end)
//   GUI thread:    avp_toggle_pause, avp_set_cur_pos, avp_get_cur_pos, avp_get_length,
//                  avp_lock/avp_unlock (copy the surface), avp_capture, then avp_stop;
//                  avp_deinit once the player thread has ended.
// CPlayViewThread runs the player thread's part.

struct SDL_Surface;

// Called on the player thread after every refresh (every picture change, else every
// 10, 40 or 100 ms). It may call avp_get_cur_pos and avp_get_length and post events
// to its window; it must not call other avp_* functions nor touch a window.
typedef void (*AvpCallback)(void* arg);

// Starts SDL and creates the offscreen surface of width x height pixels, 3 bytes a
// pixel in the order blue, green, red, each row padded to a multiple of 12 bytes (4-byte
// aligned and whole pixels, see avp_pitch).
// Returns the surface, or null when SDL or the surface cannot be made ("Could not
// initialize SDL - ..." on standard error); avp_deinit still follows.
SDL_Surface* avp_init(int width, int height);

// Opens the file as the current stream. 1 when its reading has started, 0 otherwise
// (also after avp_stop, and for a file the probe tool refused: see ProbeVerdicts.h). A
// file that cannot be played ends avp_run on its own.
int avp_open(const char* filename);

// Runs the player's event loop on the calling thread until avp_stop, an error of the
// stream or SDL's quit event; returns 1. A stop requested before the loop starts
// ends it at once.
int avp_run(AvpCallback callback, void* arg);

// Ends the event loop and waits until it has left, then closes and frees the current
// stream with all its threads. Returns 1.
int avp_stop();

// Frees the surface and shuts SDL down. Returns 1. Only after avp_stop and after the
// player thread has ended.
int avp_deinit();

// Pauses or resumes. Returns 1.
int avp_toggle_pause();

// Seconds played: the video clock, or the sound's clock for a file without pictures;
// keeps growing past the end of the file. 0 without a stream.
double avp_get_cur_pos();

// Asks for a seek to `seconds` (done by the reading thread on its next turn).
// Returns 1, 0 without a stream.
int avp_set_cur_pos(double seconds);

// The file's length in whole seconds; 0 without a stream, before the file is open and
// when the file states no length.
double avp_get_length();

// Takes the surface lock and returns the first pixel row; null (no lock taken) when
// there is no surface. Hold it only while copying.
unsigned char* avp_lock();
void avp_unlock();
// Bytes from the start of one pixel row of the surface to the next (at least 3 x width);
// 0 when there is no surface.
int avp_pitch();

// Writes the last picture handed to the display as a 24-bit BMP file. 1 written, 0 no
// picture of the current stream shown yet, -1 null path, -2 a path of 3 characters or
// fewer, -3 the file cannot be written.
int avp_capture(const char* path);
