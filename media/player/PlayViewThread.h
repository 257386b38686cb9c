#pragma once
// The preview's player thread: starts the player, opens the file and runs the event
// loop until avp_stop. Joinable: the window stops the preview with avp_stop, waits
// for the thread (Wait) and then calls avp_deinit.
#include <wx/string.h>
#include <wx/thread.h>

#include "avp_player.h"

class CPlayViewThread : public wxThread {
public:
    // `callback` is called with `window` on this thread after every refresh (see
    // AvpCallback); width and height are the preview's size in pixels.
    CPlayViewThread(AvpCallback callback, void* window, const wxString& fileName, int width,
                    int height);

protected:
    // 0 when the loop has ended or the file could not be opened; 1 when the player
    // could not start.
    ExitCode Entry() override;

private:
    AvpCallback m_callback;
    void* m_window;
    wxString m_fileName;
    int m_width;
    int m_height;
};
