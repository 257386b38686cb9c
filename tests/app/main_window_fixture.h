#pragma once
// A main window over a test bundle: start-up as the application runs it (settings,
// language, skin manager), then the window itself, and everything freed afterwards.
// Tests act on the window and read it through MainDialogDriver.
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "AppPref.h"
#include "Language.h"
#include "MainDialog.h"
#include "Skin.h"
#include "Startup.h"
#include "main_window_driver.h"
#include "test_bundle.h"

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        bundle.writeConfig("[DVDConfig]\nlanguage=English\ntemp=" + work.path() +
                           "\nvideoquality=High\nresizemethod=Letterbox\n");
    }

    void StartUp() {
        wxString error;
        ASSERT_TRUE(RunStartup(bundle.exePath().c_str(), &error)) << error;
    }

    // Starts up and opens a main window of type W (CMainDialog or a test subclass).
    template <typename W = CMainDialog>
    W* Open() {
        StartUp();
        auto* window = new W(nullptr, ID_MAIN_DIALOG, "Dorvo Mavelin", wxDefaultPosition, wxSize(60, 6),
                             wxDEFAULT_FRAME_STYLE | wxFRAME_SHAPED);
        window->Show();
        m_window = window;
        return window;
    }

    // Runs the toolkit's idle work, which deletes windows that destroyed themselves.
    static void RunIdle() {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }

    bool WindowClosed() const { return wxTheApp->IsScheduledForDestruction(m_window); }

    void TearDown() override {
        if (m_window && !wxTheApp->IsScheduledForDestruction(m_window)) m_window->Destroy();
        RunIdle();
        m_window = nullptr;
        delete g_skinInfo;
        delete g_skinMgr;
        delete g_language;
        delete g_pref;
        g_skinInfo = nullptr;
        g_skinMgr = nullptr;
        g_language = nullptr;
        g_pref = nullptr;
    }

    TempDir work;
    TestBundle bundle;
    wxWindow* m_window = nullptr;
};
