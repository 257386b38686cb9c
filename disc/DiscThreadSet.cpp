/*
 * Keeps the set's threads in one vector: adding a thread first reaps the ones no longer alive, and
 * WaitAll joins and deletes all that remain.
 */
#include "DiscThreadSet.h"

#include <algorithm>

#include <wx/thread.h>

namespace {

void JoinAndFree(wxThread* thread) {
    thread->Wait();
    delete thread;
}

}  // namespace

void DiscThreadSet::Add(wxThread* thread) {
    ReapFinished();
    if (thread) m_threads.push_back(thread);
}

void DiscThreadSet::ReapFinished() {
    // Live threads move to the front and keep their order; the finished tail is joined, freed and
    // erased.
    auto finished = std::stable_partition(m_threads.begin(), m_threads.end(),
                                          [](wxThread* t) { return t->IsAlive(); });
    std::for_each(finished, m_threads.end(), JoinAndFree);
    m_threads.erase(finished, m_threads.end());
}

void DiscThreadSet::WaitAll() {
    for (wxThread* thread : m_threads) JoinAndFree(thread);
    m_threads.clear();
}
