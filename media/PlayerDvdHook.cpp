/*
 * Keeps one process-wide copy of the registered DVD title hooks and recognises an IFO path by its
 * last dot, compared without regard to case.
 */
#include "PlayerDvdHook.h"

#include <strings.h>

#include <cstring>

static PlayerDvdTitleHooks g_dvd_title_hooks;

void player_set_dvd_title_hooks(const PlayerDvdTitleHooks& hooks) { g_dvd_title_hooks = hooks; }

const PlayerDvdTitleHooks& player_dvd_title_hooks() { return g_dvd_title_hooks; }

bool player_is_dvd_title(const char* path) {
    if (!path) return false;
    const char* dot = strrchr(path, '.');
    return dot && strcasecmp(dot, ".ifo") == 0;
}
