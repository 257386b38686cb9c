#pragma once
// A job through a started program's window, as the user sees it: Burn, the progress
// dialog that opens beside the main window, its end as the dialog's picture shows it,
// any other window that turns up, and Exit.
#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/image.h>

#include "app_session.h"
#include "main_window_driver.h"
#include "picture_difference.h"

// The progress dialog's state as its picture shows it.
enum class JobPicture { Running, Finished, Failed };

// The dialog shows its finished or failed picture at the skin's place in place of the
// turning disc; the closest of the skin's pictures tells which.
inline JobPicture ReadJobPicture(const AppSession& session, const MainWindowDriver& main, const std::string& dialog) {
    const std::string shot = session.file("dialog.png");
    if (!session.ScreenshotOf(dialog, shot)) return JobPicture::Running;
    const wxImage screen(shot, wxBITMAP_TYPE_PNG);
    if (!screen.IsOk()) return JobPicture::Running;
    const std::string skin = session.appDir() + "/Contents/Resources/Skin/Default/";
    const wxImage ok(skin + "ok.png", wxBITMAP_TYPE_PNG), failed(skin + "no.png", wxBITMAP_TYPE_PNG);
    const int left = main.SkinInt("PROGRESSDLG", "EndPic_Left"), top = main.SkinInt("PROGRESSDLG", "EndPic_Top");
    if (left + ok.GetWidth() > screen.GetWidth() || top + ok.GetHeight() > screen.GetHeight()) return JobPicture::Running;
    const wxImage shown = screen.GetSubImage(wxRect(left, top, ok.GetWidth(), ok.GetHeight()));
    if (MeanAbsDifference(shown, ok) < 8) return JobPicture::Finished;
    if (MeanAbsDifference(shown, failed) < 8) return JobPicture::Failed;
    return JobPicture::Running;
}

// The window other than the main window and the progress dialog that the program
// opened (a question or a message), or "".
inline std::string OtherWindow(const AppSession& session, const std::vector<std::string>& known) {
    for (const std::string& window : session.VisibleWindows("."))
        if (std::find(known.begin(), known.end(), window) == known.end()) return window;
    return "";
}

inline std::string HelperNames(const AppSession& session) {
    std::string names;
    for (const auto& [pid, name] : session.Helpers()) names += name + " ";
    return names;
}

// Burn, then the progress dialog: the one the program opens beside its main window; "".
inline std::string PressBurn(const AppSession& session, const MainWindowDriver& main) {
    main.ClickControl("Button_Burn");
    const std::vector<std::string> found =
        session.WaitForWindows("^Dorvo Mavelin$", 60, std::vector<std::string>{main.window()});
    return found.empty() ? std::string() : found.front();
}

// Waits up to `seconds` for the job's end; a window that turns up ends the wait too and
// is named in *surprise.
inline JobPicture WaitForJobEnd(const AppSession& session, const MainWindowDriver& main, const std::string& dialog,
                                double seconds, std::string* surprise) {
    JobPicture state = JobPicture::Running;
    WaitUntil(
        [&] {
            *surprise = OtherWindow(session, {main.window(), dialog});
            if (!surprise->empty()) return true;
            state = ReadJobPicture(session, main, dialog);
            return state != JobPicture::Running;
        },
        seconds);
    return state;
}

// Exit on the progress dialog, and the wait until only the main window is left.
inline bool CloseProgressDialog(const AppSession& session, const MainWindowDriver& main, const std::string& dialog) {
    const WindowGeometry g = session.Geometry(dialog);
    const SkinBox exitBox = main.Box("Exit", "PROGRESSDLG");
    session.Click(g.x + exitBox.left + exitBox.width / 2, g.y + exitBox.top + 12);
    return WaitUntil([&] { return session.VisibleWindows("^Dorvo Mavelin$").size() == 1; }, 30);
}

// The Preferences command (Help menu) and the preferences dialog's Video page: the
// dialog's window, or "".
inline std::string OpenVideoPreferences(const AppSession& session, const MainWindowDriver& main) {
    main.MenuCommand(0, 1);
    const std::vector<std::string> found = session.WaitForWindows("^General$", 30);
    if (found.empty()) return "";
    const WindowGeometry g = session.Geometry(found.front());
    const SkinBox tab = main.Box("Button_Video", "Preferences");
    session.Click(g.x + tab.centreX(), g.y + tab.centreY());
    return session.WaitForWindows("^Video$", 30).empty() ? "" : found.front();
}

// A choice of the preferences dialog set to the entry above the shown one.
inline void ChooseEntryAbove(const AppSession& session, const MainWindowDriver& main, const std::string& dialog,
                             const std::string& stem) {
    const WindowGeometry g = session.Geometry(dialog);
    const SkinBox box = main.Box(stem, "Preferences");
    session.Click(g.x + box.centreX(), g.y + box.centreY());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    session.Keys({"Up", "Return"});
}

// The value of `key` in an INI text, "" when missing.
inline std::string IniValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}
