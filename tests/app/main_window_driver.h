#pragma once
// The main window of a started application driven as a person drives it: pointer clicks
// at the centres of the controls the skin's layout file places, keys, and the GTK file
// chooser answered through its location field. Coordinates of the skin are of the
// window's client area, which lies below the menu bar.
#include <string>
#include <thread>
#include <vector>

#include <wx/image.h>

#include "app_session.h"
#include "picture_difference.h"
#include "skin_ini.h"
#include "x_window_messages.h"

class MainWindowDriver {
public:
    MainWindowDriver(const AppSession& session, const std::string& window)
        : m_session(session), m_window(window), m_ini(session.skinIniPath()) {
        const WindowGeometry g = session.Geometry(window);
        m_frame = g;
        // The window is the client area (the skin's size) under the menu bar.
        m_originX = g.x;
        m_originY = g.y + g.height - SkinIniInt(m_ini, "Main", "MainDialog_Height", g.height);
    }

    const std::string& window() const { return m_window; }
    const WindowGeometry& frame() const { return m_frame; }
    SkinBox Box(const std::string& stem, const std::string& section = "Main") const {
        return SkinIniBox(m_ini, section, stem);
    }
    int SkinInt(const std::string& section, const std::string& key) const { return SkinIniInt(m_ini, section, key); }

    // A point of the client area, clicked.
    void ClickAt(int x, int y) const { m_session.Click(m_originX + x, m_originY + y); }
    void ClickControl(const std::string& stem) const {
        const SkinBox box = Box(stem);
        ClickAt(box.centreX(), box.centreY());
    }
    // Waits until the window's event loop answers again (a command it started is done).
    bool Settled(double seconds = 60) const { return WindowAnswers(m_session.display(), m_window, seconds); }

    // One file through Add Files and the file chooser.
    bool AddFile(const std::string& path) const {
        ClickControl("Button_AddFile");
        return m_session.AnswerFileChooser("open", path, 30) && Settled();
    }

    // The template at `row` of the template panel (0 is "no menu"): the panel opens with
    // Templates and lists one cell of the template picture's width and its margins per
    // template, from the panel's left edge.
    bool ChooseTemplate(int row, const std::string& scratch) const {
        const SkinBox panel = Box("ListMenu");
        const wxImage closed = Shown(panel, scratch);
        ClickControl("Button_Template");
        // The click waits for the panel on the screen, as the user's eyes do.
        if (!WaitUntil([&] { return MeanAbsDifference(Shown(panel, scratch), closed) > 10; }, 30) || !Settled())
            return false;
        ClickAt(panel.left + kTemplateCellLeft + kTemplateCellWidth * row, panel.top + kTemplateCellTop);
        return Settled();
    }

    // The destination list's last entry ("An image file...") and the save chooser.
    bool ChooseImageDestination(const std::string& path) const {
        const SkinBox list = Box("ComboBox_Dst");
        ClickAt(list.left + list.width - list.height / 2, list.centreY());
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        m_session.Keys({"End", "Return"});
        return m_session.AnswerFileChooser("Save As", path, 30) && Settled();
    }

    // A menu of the menu bar, counted from the right end (0: the last), opened from the
    // first one with the arrow keys, and its item `fromBottom` places above the end.
    void MenuCommand(int menuFromRight, int fromBottom) const {
        m_session.Click(m_frame.x + 18, m_frame.y + 12);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        for (int i = 0; i <= menuFromRight; ++i) m_session.Keys({"Left"});
        for (int i = 0; i <= fromBottom; ++i) m_session.Keys({"Up"});
        m_session.Keys({"Return"});
    }

    // The picture the screen shows in a box of the client area.
    wxImage Shown(const SkinBox& box, const std::string& scratch) const {
        const std::string crop = std::to_string(box.width) + "x" + std::to_string(box.height) + "+" +
                                 std::to_string(m_originX + box.left) + "+" + std::to_string(m_originY + box.top);
        if (m_session.OnDisplay({"import", "-window", "root", "-crop", crop, "+repage", scratch}).exitCode != 0)
            return wxImage();
        return wxImage(scratch, wxBITMAP_TYPE_PNG);
    }

private:
    // The template list's icon cells: an 80-pixel picture with the list's margins.
    static constexpr int kTemplateCellLeft = 46;
    static constexpr int kTemplateCellTop = 36;
    static constexpr int kTemplateCellWidth = 88;

    const AppSession& m_session;
    std::string m_window;
    std::string m_ini;
    WindowGeometry m_frame;
    int m_originX = 0, m_originY = 0;
};
