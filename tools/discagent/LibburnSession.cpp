#include "LibburnSession.h"

#include <csignal>
#include <cstdlib>
#include <libburn/libburn.h>

using namespace burn;

namespace {

bool g_started = false;

void FinishLibburn() { burn_finish(); }

}  // namespace

bool EnsureLibburn(std::string* error) {
    if (g_started) return true;
    if (!burn_initialize()) {
        *error = "libburn cannot start";
        return false;
    }
    burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("SORRY"),
                             const_cast<char*>("discagent: "));
    // The application ends a run with SIGKILL; libburn's own handlers would only delay
    // other signals. A vanished application must show as a failed write, not a signal.
    burn_set_signal_handling(nullptr, nullptr, 1);
    signal(SIGPIPE, SIG_IGN);
    g_started = true;
    atexit(FinishLibburn);
    return true;
}
