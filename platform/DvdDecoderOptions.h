#pragma once
// The options a DVD title is opened with. All zero is a valid set (what the probe and
// the motion-menu sources use). Fields the reader does not honour are kept so that a
// caller's settings travel whole.
struct DvdDecoderOptions {
    int pgc;               // program chain of the title set, counted from 0
    int angle;
    int track;             // audio stream of the title set, counted from 0
    int subtitle;          // -1 none (subpictures are not drawn)
    int audio_format;
    int sub_offset;
    int sub_color;
    int use_aspi;
    int downsampling;      // 2 or 4: sound at the disc's own rate; anything else 44,100 Hz
    int out_frame_rate;    // 0 24000/1001, 1 24, 2 25, 3 30000/1001, 4 30, else 25000/1001
    int detect_24hz;
    int force_24hz;
    double volume;         // gain in decibels; 0 leaves the sound as it is
    int idct;
    int lum_filter;
    int lum_gain;
    int lum_offset;
    int av_synch;
    int deinterlace;
    int demacro;
    int dolby;
    int save_buffer;
    int save_buffer_loc;
};

// The picture rate that `out_frame_rate` asks for, as numerator and denominator.
void DvdOutputFrameRate(int out_frame_rate, int* num, int* den);

// The sample rate that `downsampling` asks for, given the disc's own rate.
int DvdOutputSampleRate(int downsampling, int disc_rate);
