// The player thread's side: the event loop, showing each picture at its time and
// drawing it into the offscreen surface.
#include <cstdio>

#include "PlayerEngine.h"

SDL_Rect picture_rectangle(int area_width, int area_height, int picture_width, int picture_height,
                           AVRational sample_aspect) {
    SDL_Rect rect = {0, 0, 0, 0};
    if (picture_width <= 0 || picture_height <= 0) return rect;
    double aspect = 0;
    if (sample_aspect.num > 0 && sample_aspect.den > 0)
        aspect = av_q2d(sample_aspect) * picture_width / picture_height;
    if (aspect <= 0) aspect = double(picture_width) / picture_height;
    // Clearing the bit of value 2 keeps the width even for the YUV scaler.
    int height = area_height;
    int width = static_cast<int>(height * aspect) & ~2;
    if (width > area_width) {
        width = area_width;
        height = static_cast<int>(width / aspect) & ~2;
    }
    rect.x = static_cast<Sint16>((area_width - width) / 2);
    rect.y = static_cast<Sint16>((area_height - height) / 2);
    rect.w = static_cast<Uint16>(width);
    rect.h = static_cast<Uint16>(height);
    return rect;
}

void video_display(VideoState* is) {
    const PictureSlot& slot = is->slot;
    if (!slot.overlay || !screen) return;
    SDL_Rect rect = picture_rectangle(is->area_width, is->area_height, slot.width, slot.height,
                                      slot.sample_aspect);
    if (rect.w == 0 || rect.h == 0) return;
    rect.x = static_cast<Sint16>(rect.x + is->area_left);
    rect.y = static_cast<Sint16>(rect.y + is->area_top);
    SDL_mutexP(surface_mutex);
    SDL_DisplayYUVOverlay(slot.overlay, &rect);
    SDL_mutexV(surface_mutex);
}

// Shows the pending picture, if any, and arms the timer for the next one.
static void video_refresh(VideoState* is) {
    if (is->video_no < 0) {
        schedule_refresh(is, is->audio_no >= 0 ? kAudioOnlyRefreshMs : kNoStreamRefreshMs);
        return;
    }
    SDL_mutexP(is->slot_mutex);
    const int pending = is->slot_pending;
    SDL_mutexV(is->slot_mutex);
    if (!pending) {
        schedule_refresh(is, kNoPictureRetryMs);
        return;
    }

    const double picture_time = is->slot.time;
    is->shown_time = picture_time;
    is->shown_at = player_now_micros();
    double delay = picture_time - is->prev_picture_time;
    if (delay <= 0 || delay >= 1.0) delay = is->prev_frame_delay;
    is->prev_frame_delay = delay;
    is->prev_picture_time = picture_time;
    // The video clock is the master: the delay is not corrected against another clock.
    is->next_due += delay + is->resume_shift.exchange(0);
    double actual_delay = is->next_due - player_now_seconds();
    if (actual_delay < kSmallestRefreshDelay) actual_delay = kSmallestRefreshDelay;
    schedule_refresh(is, static_cast<int>(actual_delay * 1000 + 0.5));

    video_display(is);

    is->slot_read = 0;  // one slot: the index wraps at once
    SDL_mutexP(is->slot_mutex);
    is->slot_pending--;
    SDL_CondSignal(is->slot_cond);
    SDL_mutexV(is->slot_mutex);
}

int event_loop(void (*callback)(void*), void* arg) {
    fputs("\nEvent", stdout);
    fflush(stdout);
    SDL_Event event;
    while (!exit_event_loop) {
        if (!SDL_WaitEvent(&event)) {
            SDL_Delay(kNoPictureRetryMs);
            continue;
        }
        switch (event.type) {
            case SDL_QUIT:
            case kQuitEvent:
                return event.type;
            case kRefreshEvent: {
                VideoState* is = cur_stream;
                // A refresh armed for a stream that is gone is dropped.
                if (!is || event.user.data1 != is) break;
                video_refresh(is);
                if (callback) callback(arg);
                break;
            }
            default:
                break;
        }
    }
    return exit_event_loop;
}
