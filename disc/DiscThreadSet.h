#pragma once
// The joinable threads a worker started and nobody else waits for (drive-list and eject
// threads, burn threads replaced while still running). Finished ones are joined and freed
// whenever a new one is added; the rest when the set is destroyed, which waits for them.
// Main thread.
#include <vector>

class wxThread;

class DiscThreadSet {
public:
    DiscThreadSet() = default;
    ~DiscThreadSet() { WaitAll(); }
    DiscThreadSet(const DiscThreadSet&) = delete;
    DiscThreadSet& operator=(const DiscThreadSet&) = delete;

    // Takes ownership of a joinable thread that has been started (or failed to start).
    void Add(wxThread* thread);
    void WaitAll();

private:
    void ReapFinished();

    std::vector<wxThread*> m_threads;
};
