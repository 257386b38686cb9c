/*
 * Makes the pages on a thread of its own: Run keeps at most `slots` page jobs going, each writing
 * its chain into its own slot of m_chains, and Take joins that thread before handing the vector
 * over.
 */
#include "MenuPageRun.h"

#include "ParallelJobs.h"
#include "xmlnode.h"

MenuPageRun::MenuPageRun(std::function<xmlnode_t*(int)> makePage, int pages, int slots)
    : m_makePage(std::move(makePage)), m_chains(static_cast<size_t>(pages > 0 ? pages : 0), nullptr) {
    // m_thread is declared last, so the other members exist before Run starts using them.
    m_thread = std::thread([this, slots] { Run(slots); });
}

MenuPageRun::~MenuPageRun() {
    for (xmlnode_t* chain : Take()) xmlnode_free(chain);
}

void MenuPageRun::Run(int slots) {
    ParallelJobs jobs;
    for (size_t page = 0; page < m_chains.size() && !m_failed; ++page) {
        if (jobs.Running() >= slots) jobs.WaitOne();
        if (m_failed) break;
        jobs.Start(static_cast<int>(page), [this, page] {
            m_chains[page] = m_makePage(static_cast<int>(page));
            if (!m_chains[page]) m_failed = true;
        });
    }
    jobs.WaitAll();
}

std::vector<xmlnode_t*> MenuPageRun::Take() {
    if (m_thread.joinable()) m_thread.join();
    std::vector<xmlnode_t*> chains;
    chains.swap(m_chains);
    return chains;
}
