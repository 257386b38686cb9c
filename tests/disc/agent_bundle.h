#pragma once
// A test bundle whose Contents/MacOS/discagent is the given program, with g_pref made on
// it: the agent is taken from the bundle, the work files lie in the run's folder.
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <string>
#include <unistd.h>

#include "AppPref.h"
#include "test_bundle.h"

class AgentBundle {
public:
    explicit AgentBundle(const std::string& agent) {
        EXPECT_EQ(0, symlink(agent.c_str(), agentPath().c_str()));
        g_pref = new CAppPref(m_bundle.exePath().c_str());
        EXPECT_TRUE(g_pref->WorkFileNamesFit());
    }
    ~AgentBundle() {
        delete g_pref;
        g_pref = nullptr;
    }

    const TestBundle& bundle() const { return m_bundle; }
    std::string agentPath() const { return m_bundle.appDir() + "/Contents/MacOS/discagent"; }
    std::string macosDir() const { return m_bundle.appDir() + "/Contents/MacOS"; }

private:
    TestBundle m_bundle;
};

// True when no process with this id exists any more (it was reaped).
inline bool ProcessGone(int pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }
