#include "EditPreviewCallback.h"

#include <atomic>

#include "CusterEvent.h"
#include "avp_player.h"

bool EditPreviewValue(double position, double length, int* last, int* value) {
    // Before the player knows the length there is no position to show.
    if (!(length > 0)) return false;
    if (position > length) {
        *value = -2;
        return true;
    }
    const int step = static_cast<int>(position * 10000 / length);
    if (step == *last) {
        *value = 0;
        return true;
    }
    *last = step;
    *value = step;
    return true;
}

void staticPlayView(void* window) {
    // Only the player's one refresh thread calls this.
    static int last = -1;
    int value = 0;
    if (!EditPreviewValue(avp_get_cur_pos(), avp_get_length(), &last, &value)) return;
    PostCusterEvent(static_cast<wxEvtHandler*>(window), EVT_EDIT_PREVIEW_POSITION, value);
}
