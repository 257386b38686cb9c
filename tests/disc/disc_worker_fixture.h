#pragma once
// A disc worker over our real disc agent with simulated drives, in a test bundle with
// the shipped language file and skin. Its message window records the custom events;
// message boxes are answered from a script and recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "CusterEvent.h"
#include "DVDCopyWorker.h"
#include "Language.h"
#include "MessageBox.h"
#include "Skin.h"
#include "agent_bundle.h"
#include "fixture_environment.h"
#include "temp_dir.h"

struct RecordedEvent {
    int code;
    int value;
};

// Answers every message box from the script (No when the script has run out) and keeps
// the texts asked; other modal dialogs show normally.
class ScriptedAnswers : public wxModalDialogHook {
public:
    ScriptedAnswers() { Register(); }
    void Script(std::vector<int> answers) { m_answers.assign(answers.begin(), answers.end()); }
    std::vector<wxString> asked;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (!box) return wxID_NONE;
        asked.push_back(box->GetMessage());
        if (m_answers.empty()) return wxID_NO;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

private:
    std::deque<int> m_answers;
};

class DiscWorkerFixture : public ::testing::Test {
protected:
    DiscWorkerFixture() {
        g_language = new QMBLanguage;
        g_language->Init(wxString::FromUTF8(m_agents.bundle().resourcesDir()), "English");
        g_skinInfo = new CSkinInfo(wxString::FromUTF8(m_agents.bundle().skinDir()));
        m_window = new wxFrame(nullptr, wxID_ANY, "disc tests");
        m_window->Bind(wxEVT_COMMAND_CUSTEREVENT,
                       [this](wxCommandEvent& e) { events.push_back({e.GetId(), e.GetInt()}); });
        SetFixtureVariable(kSimulatedDrivesVariable, Path("drives.txt"));
        Describe("");
        worker = std::make_unique<CDVDCopyWorker>();
        worker->InitParam(m_window, "gui.out");
        worker->Handler().SetWaitLimitMs(5000);
    }
    ~DiscWorkerFixture() override {
        worker.reset();
        // Deleted at once, so that no late event reaches a handler of this fixture.
        delete m_window;
        delete g_skinInfo;
        g_skinInfo = nullptr;
        delete g_language;
        g_language = nullptr;
        SetFixtureVariable(kSimulatedDrivesVariable, "");
    }

    std::string Path(const std::string& name) const { return m_dir.file(name); }
    void Describe(const std::string& drives) { WriteWholeFile(Path("drives.txt"), drives); }

    // One simulated writer named "Sim Writer" (device "s0") whose ejects go to "ejects".
    void DescribeDisc(const std::string& kind, uint64_t freeBytes, bool blank, const std::string& extra = "") {
        Describe("[drive]\nname=Sim Writer\ndevice=s0\nkind=" + kind + "\nfree=" + std::to_string(freeBytes) +
                 "\nblank=" + (blank ? "1" : "0") + "\nejectlog=" + Path("ejects") + "\n" + extra);
    }
    // Reads the drives and chooses the simulated writer.
    void ChooseWriter() {
        ASSERT_EQ(0, worker->LoadCdromsInfo());
        ASSERT_TRUE(worker->SetDstInfo(0, "Sim Writer"));
    }
    // Ejects noted so far; waits for the worker's background threads first.
    std::string Ejects() {
        worker.reset();
        return PathExists(Path("ejects")) ? ReadWholeFile(Path("ejects")) : std::string();
    }

    static wxString Text(int number) { return MessageBoxText(g_language->GetString(number)); }

    void Pump() {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    // Handles events until `done` holds or a minute has passed.
    template <typename Done>
    bool PumpUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (;;) {
            Pump();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    int CountEvents(int code) const {
        int n = 0;
        for (const RecordedEvent& e : events) n += e.code == code;
        return n;
    }

    TempDir m_dir;
    AgentBundle m_agents{DISC_AGENT};
    wxFrame* m_window = nullptr;
    std::vector<RecordedEvent> events;
    ScriptedAnswers answers;
    std::unique_ptr<CDVDCopyWorker> worker;
};
