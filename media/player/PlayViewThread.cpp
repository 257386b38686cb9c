/*
 * Runs the preview player on its own joinable thread: it initializes the player at the preview's
 * size, opens the file, then runs the event loop until it stops.
 */
#include "PlayViewThread.h"

CPlayViewThread::CPlayViewThread(AvpCallback callback, void* window, const wxString& fileName,
                                 int width, int height)
    : wxThread(wxTHREAD_JOINABLE),
      m_callback(callback),
      m_window(window),
      m_fileName(fileName),
      m_width(width),
      m_height(height) {}

wxThread::ExitCode CPlayViewThread::Entry() {
    if (!avp_init(m_width, m_height)) return reinterpret_cast<ExitCode>(1);
    // The file name reaches the player as UTF-8.
    if (!avp_open(m_fileName.utf8_str())) return nullptr;
    avp_run(m_callback, m_window);
    return nullptr;
}
