// startup_bench [ROUNDS]
//
// Starts the built application ROUNDS times (default 5), each on a fresh private Xvfb
// display, and measures from the fork to:
//   mapped       the main window is mapped (xdotool sees it)
//   first paint  a screenshot shows the window's skin drawn (screenshots are polled, so
//                this figure includes up to one screenshot's time)
// with the processor time the application had used when its window was mapped (a figure
// that a busy machine disturbs less than the wall-clock ones),
// and, after two idle seconds, the peak resident memory (VmHWM). The median round counts.
// Goals: first paint under 1.0 s, idle memory under 80 MB. Needs Xvfb, xdotool, xwininfo
// and ImageMagick's import.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/init.h>

#include "app_session.h"

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Processor seconds the process has used so far (user and system), from /proc.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / sysconf(_SC_CLK_TCK);
}

long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// True when the screenshot shows the skin's header band at the window's top left.
bool SkinDrawn(const std::string& path, const WindowGeometry& g) {
    wxImage shot;
    if (!shot.LoadFile(path, wxBITMAP_TYPE_PNG)) return false;
    // Below the menu bar, inside the header band: the skin's light grey, never black.
    const int x = g.x + g.width / 2, y = g.y + g.height / 2;
    return shot.GetRed(x, y) > 200 && shot.GetGreen(x, y) > 200 && shot.GetBlue(x, y) > 200;
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;  // image decoding only
    wxImage::AddHandler(new wxPNGHandler);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> mapped, painted, memory, cpu;
    for (int round = 0; round < rounds; ++round) {
        AppSession session;
        if (!session.StartDisplay() || !session.StartApp()) {
            fprintf(stderr, "round %d: cannot start Xvfb or the application\n", round);
            continue;
        }
        const std::string window = session.WaitForMainWindow(30);
        if (window.empty()) {
            fprintf(stderr, "round %d: the main window did not appear\n", round);
            continue;
        }
        mapped.push_back(session.SecondsSinceStart());
        cpu.push_back(CpuSeconds(session.pid()));
        const WindowGeometry g = session.Geometry(window);
        double paint = -1;
        while (session.SecondsSinceStart() < 30) {
            const std::string shot = session.file("shot.png");
            if (session.Screenshot(shot) && SkinDrawn(shot, g)) {
                paint = session.SecondsSinceStart();
                break;
            }
        }
        painted.push_back(paint);
        sleep(2);
        memory.push_back(PeakKilobytes(session.pid()) / 1024.0);
        session.QuitFromFileMenu(g);
        if (session.WaitForExit(30) != 0) fprintf(stderr, "round %d: the application did not quit cleanly\n", round);
        printf("round %d: mapped %.3f s (processor time %.3f s), first paint %.3f s, idle peak memory %.1f MB\n",
               round, mapped.back(), cpu.back(), painted.back(), memory.back());
    }
    printf("median: mapped %.3f s (processor time %.3f s), first paint %.3f s (goal < 1.0 s), "
           "idle peak memory %.1f MB (goal < 80 MB)\n",
           Median(mapped), Median(cpu), Median(painted), Median(memory));
    return 0;
}
