#pragma once
// Makes a build's menu pages side by side on a thread of its own, so that the caller can
// go on with other work (the title conversions) meanwhile.
//
// Owner's thread: construct, Take or destroy. `makePage` runs on the pages' threads.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

struct xmlnode_t;

class MenuPageRun {
public:
    // Starts pages 0 .. pages - 1, at most `slots` at once, in page order; once a page
    // has failed no further page starts.
    MenuPageRun(std::function<xmlnode_t*(int page)> makePage, int pages, int slots);
    // Waits for the pages and frees the chains nobody took.
    ~MenuPageRun();
    MenuPageRun(const MenuPageRun&) = delete;
    MenuPageRun& operator=(const MenuPageRun&) = delete;

    // Waits for every page; the chains in page order, null for a page that failed or
    // never started. The caller frees them; a second call gives nothing.
    std::vector<xmlnode_t*> Take();

private:
    void Run(int slots);

    std::function<xmlnode_t*(int)> m_makePage;
    std::vector<xmlnode_t*> m_chains;
    std::atomic<bool> m_failed{false};
    std::thread m_thread;
};
