#pragma once
// A project wired to the build's real child tools, with clips made at test time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>

#include "AppPref.h"
#include "DvdBuild.h"
#include "Language.h"
#include "dvdSimpleProject.h"
#include "media_fixtures.h"
#include "recording_sink.h"
#include "run_command.h"
#include "temp_dir.h"
#include "test_bundle.h"

// Runs the title stage on its own, as a build would. Each stage run is a build of its
// own, which lives until the next run or the project's end.
class PipelineProject : public dvdSimpleProject {
public:
    xmlnode_t* RunTitleStage(IdvdGenerateSink* sink) {
        // A title stage begins in a temporary folder without the work files of the runs
        // before it, as each build of a project does.
        if (m_build) m_build->DeleteTempFiles();
        return NewBuild(sink).GenerateTitles();
    }
    // Runs the menu stage on its own, after the template was loaded as a build does.
    xmlnode_t* RunMenuStage(IdvdGenerateSink* sink) {
        if (m_job.hasMenu) LoadMenu_selfdef();
        return NewBuild(sink).GenerateMenus();
    }
    // Generate measures the DVD folder's free space with `probe` (0 on success).
    void SetFreeSpaceProbe(int (*probe)(const char*, uint64_t*)) { m_measureFreeSpace = probe; }

private:
    DvdBuild& NewBuild(IdvdGenerateSink* sink) {
        m_build.reset();  // one build of a project at a time
        m_build = std::make_unique<DvdBuild>(*this, sink);
        return *m_build;
    }
    std::unique_ptr<DvdBuild> m_build;
};

class TitlePipelineTest : public testing::Test {
protected:
    void SetUp() override {
        ::mkdir(work.file("temp").c_str(), 0755);
        ::mkdir(work.file("dvd").c_str(), 0755);
        g_pref = new CAppPref((BuildBundleDir() + "/Contents/MacOS/Mavelin").c_str());
        g_language = new QMBLanguage;
        g_language->Init(wxString::FromUTF8(SourceDir() + "/resources"), "English");
        ASSERT_TRUE(project.SetTempFolder(work.file("temp").c_str()));
        ASSERT_TRUE(project.SetDvdFolder(work.file("dvd").c_str()));
        project.SetCmdFolder((BuildBundleDir() + "/Contents/MacOS").c_str());
        project.SetVideoQuality(VIDEO_QUALITY_LOW);
        silence = work.file("silence.ac3");
        ASSERT_EQ(0, RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                 "anullsrc=r=48000:cl=stereo", "-t", "1", "-c:a", "ac3", "-b:a", "128k", silence})
                         .exitCode);
        project.SetSilenceFile(silence.c_str());
    }
    void TearDown() override {
        project.DeleteAllVideo();
        delete g_language;
        g_language = nullptr;
        delete g_pref;
        g_pref = nullptr;
    }

    // A clip under the work folder opened as a title (one reference for the test).
    TitleFile* Clip(const std::string& name, const ClipSpec& spec) {
        const std::string path = work.file(name);
        std::string log;
        EXPECT_TRUE(MakeClip(path, spec, &log)) << log;
        TitleFile* title = dvdSimpleProject::OpenTitle(path.c_str());
        EXPECT_NE(nullptr, title) << path;
        if (title) title->zoomMode = VIDEO_ZOOM_LETTERBOX;
        return title;
    }
    // Adds the titles to the project and drops the test's own references.
    void AddAll(std::initializer_list<TitleFile*> titles) {
        for (TitleFile* t : titles) {
            project.AddTitle(t);
            t->Release();
        }
    }
    std::string Temp(const std::string& name) const { return work.file("temp/" + name); }

    TempDir work;
    PipelineProject project;
    RecordingSink sink;
    std::string silence;
};
