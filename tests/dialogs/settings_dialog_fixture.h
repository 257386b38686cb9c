#pragma once
// The process-wide objects the dialogs read (settings, language tables, skin) over a test
// bundle made from the shipped resources, a shown parent frame that records the custom
// events posted to it, and a hook that answers message boxes and keeps their texts.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "AppInfo.h"
#include "AppPref.h"
#include "CusterEvent.h"
#include "Language.h"
#include "MessageBox.h"
#include "Skin.h"
#include "test_bundle.h"

// Answers every message box (OK, or the next scripted answer) without showing it and
// keeps its caption and text; other dialogs show normally.
class MessageBoxRecorder : public wxModalDialogHook {
public:
    MessageBoxRecorder() { Register(); }
    struct Box {
        wxString caption;
        wxString text;
    };
    std::vector<Box> boxes;
    std::deque<int> answers;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (!box) return wxID_NONE;
        boxes.push_back({box->GetTitle(), box->GetMessage()});
        if (answers.empty()) return wxID_OK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Exit(wxDialog*) override {}
};

class DialogFixture : public ::testing::Test {
protected:
    DialogFixture() {
        g_pref = new CAppPref(bundle.exePath().c_str());
        InitAppInfo(0);
        g_language = new QMBLanguage;
        g_language->Init(wxString::FromUTF8(bundle.resourcesDir()), "English");
        g_skinInfo = new CSkinInfo(wxString::FromUTF8(bundle.skinDir()));
        parent = new wxFrame(nullptr, wxID_ANY, "main window");
        parent->SetClientSize(800, 600);
        parent->Show();
        parent->Bind(wxEVT_COMMAND_CUSTEREVENT, [this](wxCommandEvent& e) { posted.push_back(e.GetId()); });
    }
    ~DialogFixture() override {
        delete parent;
        delete g_skinInfo;
        g_skinInfo = nullptr;
        delete g_language;
        g_language = nullptr;
        delete g_pref;
        g_pref = nullptr;
    }

    // What config.ini holds now, read by a fresh settings object.
    std::string Stored(const char* key) const {
        CAppPref fresh(bundle.exePath().c_str());
        return std::string(fresh.GetString(key, "DVDConfig", "<missing>").utf8_str());
    }
    static wxString Text(int number) { return g_language->GetString(number); }
    void HandlePosted() {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    int PostedCount(int code) const {
        int n = 0;
        for (int id : posted) n += id == code;
        return n;
    }

    TestBundle bundle;
    wxFrame* parent = nullptr;
    std::vector<int> posted;
    MessageBoxRecorder boxes;
};
