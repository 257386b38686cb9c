/*
 * Turns the numeric output options into concrete rates.
 */
#include "DvdDecoderOptions.h"

void DvdOutputFrameRate(int out_frame_rate, int* num, int* den) {
    switch (out_frame_rate) {
        case 0: *num = 24000; *den = 1001; break;
        case 1: *num = 24000; *den = 1000; break;
        case 2: *num = 25000; *den = 1000; break;
        case 3: *num = 30000; *den = 1001; break;
        case 4: *num = 30000; *den = 1000; break;
        default: *num = 25000; *den = 1001; break;
    }
}

int DvdOutputSampleRate(int downsampling, int disc_rate) {
    // The disc's rate is kept only for 2 or 4 with a known rate: 4 with 48000 gives 48000, and 0
    // gives 44100.
    return (downsampling == 4 || downsampling == 2) && disc_rate > 0 ? disc_rate : 44100;
}
