#pragma once
// SDL's start and stop for one preview (player thread, then GUI thread).

// Starts SDL with its timer, the "dummy" video driver at the preview size and, when
// one starts, the default audio driver. -1 on failure (SDL_GetError tells why);
// the caller then calls stop_sdl.
int start_sdl_offscreen(int width, int height);
void stop_sdl();
