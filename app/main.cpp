// Mavelin: the application object.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <wx/app.h>

#include "MainDialog.h"
#include "Startup.h"

// The executable's real path; the bundle folder is found from it.
static std::string ExecutablePath(const char* argv0) {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return argv0 ? argv0 : "";
    path[n] = '\0';
    return path;
}

class MyApp : public wxApp {
public:
    bool OnInit() override {
        const std::string exe = ExecutablePath(argc > 0 ? static_cast<const char*>(argv[0].utf8_str()) : nullptr);
        wxString error;
        if (!RunStartup(exe.c_str(), &error)) {
            fprintf(stderr, "Mavelin cannot start: %s\n", static_cast<const char*>(error.utf8_str()));
            return false;
        }
        SetTopWindow(OpenMainWindow());
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv) {
    // Every window draws with plain 2-D calls. Left alone, GDK probes OpenGL when it opens
    // the display, which loads the software GL stack (some 50 MB) for nothing. A user's
    // own setting is kept.
    setenv("GDK_GL", "disable", 0);
    return wxEntry(argc, argv);
}
