#pragma once
// A progress dialog running real jobs: a project wired to the build's child tools, its
// DVD folder the build folder's "dvd" as the main window sets it, titles made with
// ffmpeg at test time, and a disc worker whose destination the test chooses.
#include <atomic>
#include <filesystem>
#include <string>

#include "DVDCopyConfig.h"
#include "DVDCopyWorker.h"
#include "DVDGenerateThread.h"
#include "ProgressDialog.h"
#include "dialog_test_fixture.h"
#include "dvdSimpleProject.h"
#include "media_fixtures.h"
#include "run_command.h"
#include "temp_dir.h"

class GenerateJobTest : public DialogTest {
protected:
    void SetUp() override {
        // The build's child programs, beside the test bundle's executable path.
        const std::string tools = BuildBundleDir() + "/Contents/MacOS";
        bundle.linkBuildPrograms();
        g_pref->PutString("temp", wxString::FromUTF8(work.file("tmp")), "DVDConfig");
        ASSERT_EQ(0, CDVDCopyConfig::g_config.BeginBuild());
        ASSERT_TRUE(project.SetDvdFolder(CDVDCopyConfig::g_config.GetDvdDirectory().c_str()));
        ASSERT_TRUE(project.SetTempFolder(CDVDCopyConfig::g_config.GetVidconvertDirectory().c_str()));
        project.SetCmdFolder(tools.c_str());
        project.SetVideoQuality(VIDEO_QUALITY_LOW);
        project.SetSilenceFile((BuildBundleDir() + "/Contents/Resources/MenuTpl/silence.ac3").c_str());
        project.SetDvdName("TEST");
        project.SetMenuSeconds(0);
    }
    void TearDown() override {
        if (dialog) delete dialog;
        dialog = nullptr;
        Pump();
        project.DeleteAllVideo();
        CDVDCopyConfig::g_config.EndBuild();
    }

    // Adds a clip made at test time as a title; `keep` false deletes the file after it
    // was opened, so the build finds its source missing.
    void AddClip(const std::string& name, double seconds, bool keep = true) {
        ClipSpec spec;
        spec.seconds = seconds;
        const std::string path = work.file(name);
        std::string log;
        ASSERT_TRUE(MakeClip(path, spec, &log)) << log;
        TitleFile* title = dvdSimpleProject::OpenTitle(path.c_str());
        ASSERT_NE(nullptr, title);
        title->zoomMode = VIDEO_ZOOM_LETTERBOX;
        project.AddTitle(title);
        title->Release();
        if (!keep) std::remove(path.c_str());
    }

    // Opens the dialog over the destination and starts the job.
    void Start(int kind, const char* destination) {
        worker.SetDstInfo(kind, destination);
        worker.SetSourcePath(CDVDCopyConfig::g_config.GetDvdDirectory());
        dialog = new CProgressDialog(nullptr, CProgressDialog::ID_DIALOG, "Dorvo Mavelin", wxDefaultPosition,
                                     wxDefaultSize, wxDEFAULT_DIALOG_STYLE, &worker);
        dialog->SetProject(&project);
    }
    bool JobEnded() const { return dialog->GenerateThread()->HasEnded(); }

    // When the job's next event of `kind` reaches the main thread, the user stops the job
    // before the dialog handles it; the dialog then handles it as it comes.
    void StopOnArrival(int kind) {
        dialog->Bind(wxEVT_COMMAND_CUSTEREVENT, [this](wxCusterEvent& event) {
            if (!stoppedOnArrival) {
                dialog->GenerateThread()->StopThread();
                stoppedOnArrival = true;
            }
            event.Skip();
        }, kind);
    }
    bool stoppedOnArrival = false;

    TempDir work;
    dvdSimpleProject project;
    CDVDCopyWorker worker;
    CProgressDialog* dialog = nullptr;
};
