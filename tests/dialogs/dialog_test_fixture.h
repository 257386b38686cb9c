#pragma once
// The process-wide objects a dialog needs (settings, language, skin) on a test bundle
// with the shipped resources, modal dialogs answered from a script, and event pumping
// while a worker thread runs.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "AppPref.h"
#include "Language.h"
#include "MessageBox.h"
#include "Skin.h"
#include "test_bundle.h"

// Every modal dialog shown is recorded (its class and, for message boxes, the text) and
// answered with the next scripted result instead of being shown; wxID_CANCEL once the
// script has run out. A scripted answer may also run an action first, inside the modal
// call, as a user would act while the dialog is up.
class ModalScript : public wxModalDialogHook {
public:
    struct Answer {
        int result;
        std::function<void()> action;
    };
    ModalScript() { Register(); }
    ~ModalScript() override { Unregister(); }
    void Script(std::vector<Answer> answers) { m_answers.assign(answers.begin(), answers.end()); }

    std::vector<wxString> classes;
    std::vector<wxString> texts;
    wxDialog* entered = nullptr;  // the dialog last answered, for an action to act on

protected:
    int Enter(wxDialog* dialog) override {
        entered = dialog;
        classes.push_back(dialog->GetClassInfo()->GetClassName());
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        texts.push_back(box ? box->GetMessage() : wxString());
        if (m_answers.empty()) return wxID_CANCEL;
        Answer answer = m_answers.front();
        m_answers.pop_front();
        if (answer.action) answer.action();
        return answer.result;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<Answer> m_answers;
};

class DialogTest : public testing::Test {
protected:
    DialogTest() {
        g_pref = new CAppPref(bundle.exePath().c_str());
        g_language = new QMBLanguage;
        g_language->Init(wxString::FromUTF8(bundle.resourcesDir()), "English");
        g_skinInfo = new CSkinInfo(wxString::FromUTF8(bundle.skinDir()));
    }
    ~DialogTest() override {
        delete g_skinInfo;
        g_skinInfo = nullptr;
        delete g_language;
        g_language = nullptr;
        delete g_pref;
        g_pref = nullptr;
    }

    // A language text as a message box shows it.
    static wxString Text(int number) { return MessageBoxText(g_language->GetString(number)); }

    static void Pump() {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    // Handles events until `done` holds; false after `limit`.
    template <typename Done>
    static bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::minutes(2)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            Pump();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Runs `work` on a worker thread while the main thread keeps handling events.
    template <class F>
    static void RunOnWorker(F work) {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            work();
            done = true;
        });
        PumpUntil([&] { return done.load(); });
        worker.join();
        Pump();
    }

    TestBundle bundle;
    ModalScript modal;
};
