#include "dvd_remote.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dvdnav/dvdnav.h>
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

namespace {

// Blocks a settling player may read before it counts as lost: far more than any test
// disc's menu chain or title start needs, far fewer than a player looping would read.
constexpr int kSettleBlocks = 20000;
// Blocks a title may play before it counts as never ending (a 3-minute title at the DVD
// peak rate is about 100,000 blocks).
constexpr int kTitleBlocks = 400000;
// The child's processor time in seconds: only a player looping inside the library, where
// no block is read and so no block can be counted, ever reaches it.
constexpr rlim_t kChildCpuSeconds = 20;

struct Place {
    enum Kind { PAGE, TITLE, TITLE_SET_MENU, STOPPED, LOST, FAILED } kind = LOST;
    int number = 0;  // the page or the title
    std::string Text() const {
        switch (kind) {
        case PAGE: return "page " + std::to_string(number);
        case TITLE: return "title " + std::to_string(number);
        case TITLE_SET_MENU: return "title set menu";
        case STOPPED: return "stopped";
        case LOST: return "lost";
        case FAILED: break;
        }
        return "failed";
    }
    bool operator==(const Place& o) const { return kind == o.kind && number == o.number; }
};

// The sectors of each main-menu chain's cells in the menu VOB: the player tells no chain
// number in the main menu's domain, but the navigation pack it plays tells its sector.
struct PageSectors {
    std::vector<std::pair<uint32_t, uint32_t>> first;  // per chain: first and last sector
    explicit PageSectors(const std::string& folder) {
        dvd_reader_t* dvd = DVDOpen(folder.c_str());
        if (!dvd) return;
        ifo_handle_t* vmg = ifoOpen(dvd, 0);
        if (vmg && vmg->pgci_ut && vmg->pgci_ut->nr_of_lus > 0) {
            const pgcit_t* chains = vmg->pgci_ut->lu[0].pgcit;
            for (int i = 0; chains && i < chains->nr_of_pgci_srp; ++i) {
                const pgc_t* pgc = chains->pgci_srp[i].pgc;
                std::pair<uint32_t, uint32_t> range{1, 0};  // empty for a chain without cells
                if (pgc && pgc->nr_of_cells > 0 && pgc->cell_playback) {
                    const uint32_t from = pgc->cell_playback[0].first_sector;
                    const uint32_t to = pgc->cell_playback[pgc->nr_of_cells - 1].last_sector;
                    range = {from, to};
                }
                first.push_back(range);
            }
        }
        if (vmg) ifoClose(vmg);
        DVDClose(dvd);
    }
    int PageOf(uint32_t sector) const {
        for (size_t i = 0; i < first.size(); ++i)
            if (sector >= first[i].first && sector <= first[i].second) return static_cast<int>(i) + 1;
        return 0;
    }
};

class Remote {
public:
    Remote(dvdnav_t* nav, const PageSectors& pages) : nav_(nav), pages_(pages) {}

    // Plays on until the player shows a menu with buttons or plays a title.
    Place Settle(int budget = kSettleBlocks) {
        for (int n = 0; n < budget; ++n) {
            int32_t event = 0, len = 0;
            ++blocksRead_;
            if (dvdnav_get_next_block(nav_, block_, &event, &len) != DVDNAV_STATUS_OK) return {Place::FAILED, 0};
            switch (event) {
            case DVDNAV_STILL_FRAME: dvdnav_still_skip(nav_); break;
            case DVDNAV_WAIT: dvdnav_wait_skip(nav_); break;
            case DVDNAV_STOP: return {Place::STOPPED, 0};
            case DVDNAV_NAV_PACKET: {
                const Place here = Here();
                if (here.kind != Place::LOST) return here;
                break;
            }
            default: break;
            }
        }
        return {Place::LOST, 0};
    }

    // Lets the title playing now go on until the player is somewhere else.
    Place PlayToEnd(int title) {
        const long start = blocksRead_;
        while (blocksRead_ - start < kTitleBlocks) {
            const Place next = Settle(static_cast<int>(kTitleBlocks - (blocksRead_ - start)));
            if (!(next.kind == Place::TITLE && next.number == title)) return next;
        }
        return {Place::LOST, 0};
    }

    Place PressButton(int button) {
        pci_t* pci = dvdnav_get_current_nav_pci(nav_);
        if (!pci || dvdnav_button_select_and_activate(nav_, pci, button) != DVDNAV_STATUS_OK) return {Place::FAILED, 0};
        return Settle();
    }

    // "no menu" when the player refuses the key.
    std::string PressKey(DVDMenuID_t key) {
        if (dvdnav_menu_call(nav_, key) != DVDNAV_STATUS_OK) return "no menu";
        return Settle().Text();
    }

    int Buttons() {
        pci_t* pci = dvdnav_get_current_nav_pci(nav_);
        return pci ? pci->hli.hl_gi.btn_ns : 0;
    }

    std::string Chapters(int title, std::string* length) {
        uint64_t* times = nullptr;
        uint64_t duration = 0;
        const uint32_t parts = dvdnav_describe_title_chapters(nav_, title, &times, &duration);
        // The library gives each chapter's end; a chapter starts where the one before ends.
        std::ostringstream out;
        out.setf(std::ios::fixed);
        out.precision(1);
        out << 0.0;
        for (uint32_t i = 0; i + 1 < parts; ++i) out << " " << times[i] / 90000.0;
        free(times);
        std::ostringstream total;
        total.setf(std::ios::fixed);
        total.precision(1);
        total << duration / 90000.0;
        *length = total.str();
        return parts > 0 ? out.str() : "";
    }

private:
    // Where a navigation pack just read says the player is; LOST while it passes through.
    Place Here() {
        if (dvdnav_is_domain_vts(nav_)) {
            int32_t title = 0, part = 0;
            dvdnav_current_title_info(nav_, &title, &part);
            return {Place::TITLE, title};
        }
        if (Buttons() <= 0) return {Place::LOST, 0};
        if (dvdnav_is_domain_vtsm(nav_)) return {Place::TITLE_SET_MENU, 0};
        return {Place::PAGE, pages_.PageOf(dvdnav_get_current_nav_pci(nav_)->pci_gi.nv_pck_lbn)};
    }

    dvdnav_t* nav_;
    const PageSectors& pages_;
    long blocksRead_ = 0;
    uint8_t block_[DVD_VIDEO_LB_LEN];
};

// Opens the disc afresh: every check starts from power-on, as a viewer's would after the
// disc went somewhere unexpected.
struct Disc {
    dvdnav_t* nav = nullptr;
    explicit Disc(const std::string& folder) {
        if (dvdnav_open(&nav, folder.c_str()) != DVDNAV_STATUS_OK) {
            nav = nullptr;
            return;
        }
        dvdnav_set_readahead_flag(nav, 0);
        dvdnav_set_PGC_positioning_flag(nav, 1);
    }
    ~Disc() {
        if (nav) dvdnav_close(nav);
    }
};

// From power-on to page `page`, turning pages with the buttons that lead to the next page.
Place ReachPage(Remote& remote, Place at, int page, const std::vector<std::vector<Place>>* seen) {
    while (at.kind == Place::PAGE && at.number != page) {
        const std::vector<Place>& outcomes = (*seen)[static_cast<size_t>(at.number)];
        int forward = 0;
        for (size_t b = 0; b < outcomes.size(); ++b)
            if (outcomes[b] == Place{Place::PAGE, at.number + 1}) forward = static_cast<int>(b) + 1;
        if (forward == 0) return {Place::LOST, 0};
        at = remote.PressButton(forward);
    }
    return at;
}

void Session(const std::string& folder, int titles, FILE* out) {
    auto say = [out](const std::string& line) {
        fprintf(out, "%s\n", line.c_str());
        fflush(out);
    };
    const PageSectors pages(folder);
    Place start;
    {
        Disc disc(folder);
        if (!disc.nav) {
            say("cannot open the disc");
            return;
        }
        Remote remote(disc.nav, pages);
        start = remote.Settle();
        say("power on: " + start.Text());
        for (int t = 1; t <= titles; ++t) {
            std::string length;
            say("title " + std::to_string(t) + " chapters: " + remote.Chapters(t, &length));
            say("title " + std::to_string(t) + " length: " + length);
        }
    }

    // Every button of every page, each pressed from a fresh start; pages are learnt in
    // order, each reached through the buttons found on the pages before.
    std::vector<std::vector<Place>> seen(1);
    if (start.kind == Place::PAGE) {
        for (int page = 1; page < 100; ++page) {
            Disc disc(folder);
            Remote remote(disc.nav, pages);
            Place at = ReachPage(remote, remote.Settle(), page, &seen);
            if (at.kind != Place::PAGE) break;
            const int buttons = remote.Buttons();
            seen.emplace_back();
            for (int b = 1; b <= buttons; ++b) {
                Disc fresh(folder);
                Remote press(fresh.nav, pages);
                if (!(ReachPage(press, press.Settle(), page, &seen) == at)) break;
                const Place outcome = press.PressButton(b);
                seen.back().push_back(outcome);
                say("page " + std::to_string(page) + " button " + std::to_string(b) + ": " + outcome.Text());
            }
            bool forward = false;
            for (const Place& p : seen.back()) forward = forward || p == Place{Place::PAGE, page + 1};
            if (!forward) break;
        }
    }

    // The keys during each title, the title reached from power-on by the menus' buttons or
    // by playing on.
    const struct {
        DVDMenuID_t id;
        const char* name;
    } keys[] = {{DVD_MENU_Root, "root"}, {DVD_MENU_Escape, "escape"}, {DVD_MENU_Title, "title"}, {DVD_MENU_Part, "chapter"}};
    for (int t = 1; t <= titles; ++t) {
        for (const auto& key : keys) {
            Disc disc(folder);
            Remote remote(disc.nav, pages);
            Place at = remote.Settle();
            // Through the titles before it, or through the first button that starts it.
            for (size_t page = 1; page < seen.size() && at.kind == Place::PAGE; ++page) {
                for (size_t b = 0; b < seen[page].size(); ++b) {
                    if (seen[page][b] == Place{Place::TITLE, t}) {
                        at = ReachPage(remote, at, static_cast<int>(page), &seen);
                        if (at.kind == Place::PAGE) at = remote.PressButton(static_cast<int>(b) + 1);
                        break;
                    }
                }
            }
            for (int guard = 0; guard < titles && at.kind == Place::TITLE && at.number != t; ++guard)
                at = remote.PlayToEnd(at.number);
            if (!(at == Place{Place::TITLE, t})) {
                say("title " + std::to_string(t) + " key " + key.name + ": title never reached (" + at.Text() + ")");
                continue;
            }
            // The key is the last thing the session does on this disc: a player looping
            // inside the library never returns from it.
            say("title " + std::to_string(t) + " key " + key.name + ": pressing");
            say("title " + std::to_string(t) + " key " + key.name + ": " + remote.PressKey(key.id));
        }
    }

    // Each title played to its end, from its start.
    for (int t = 1; t <= titles; ++t) {
        Disc disc(folder);
        Remote remote(disc.nav, pages);
        remote.Settle();
        if (dvdnav_title_play(disc.nav, t) != DVDNAV_STATUS_OK) {
            say("after title " + std::to_string(t) + ": cannot start it");
            continue;
        }
        const Place playing = remote.Settle();
        if (!(playing == Place{Place::TITLE, t})) {
            say("after title " + std::to_string(t) + ": started " + playing.Text());
            continue;
        }
        say("after title " + std::to_string(t) + ": " + remote.PlayToEnd(t).Text());
    }
    say("done");
}

}  // namespace

std::string DvdRemoteSession::Joined() const {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

bool DvdRemoteSession::Has(const std::string& line) const {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

std::vector<double> DvdRemoteSession::ChapterStarts(int title) const {
    const std::string head = "title " + std::to_string(title) + " chapters: ";
    std::vector<double> starts;
    for (const std::string& l : lines) {
        if (l.rfind(head, 0) != 0) continue;
        std::istringstream in(l.substr(head.size()));
        for (double s; in >> s;) starts.push_back(s);
    }
    return starts;
}

double DvdRemoteSession::TitleLength(int title) const {
    const std::string head = "title " + std::to_string(title) + " length: ";
    for (const std::string& l : lines)
        if (l.rfind(head, 0) == 0) return std::atof(l.c_str() + head.size());
    return -1;
}

DvdRemoteSession PlayDiscWithRemote(const std::string& folder, int titles) {
    DvdRemoteSession session;
    int fds[2];
    if (pipe(fds) != 0) return session;
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return session;
    }
    if (child == 0) {
        close(fds[0]);
        const struct rlimit cpu = {kChildCpuSeconds, kChildCpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        // The libraries' own complaints (no drive name, no decryption) only clutter the
        // test's output.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        FILE* out = fdopen(fds[1], "w");
        if (out) Session(folder, titles, out);
        if (out) fclose(out);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::vector<std::string> said;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) said.push_back(line);
    session.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !said.empty() && said.back() == "done";
    // A key pressed is followed by where it led, unless the player never came back.
    const std::string pressing = ": pressing";
    for (size_t i = 0; i < said.size(); ++i) {
        const std::string& line = said[i];
        const bool pressed = line.size() > pressing.size() &&
                             line.compare(line.size() - pressing.size(), pressing.size(), pressing) == 0;
        if (!pressed)
            session.lines.push_back(line);
        else if (i + 1 == said.size())
            session.lines.push_back(line.substr(0, line.size() - pressing.size()) + ": lost");
    }
    return session;
}

std::vector<std::string> KeysAndEndsAsBuilt(int titles, bool menu) {
    std::vector<std::string> lines;
    const std::string first = menu ? "page 1" : "title 1";
    for (int t = 1; t <= titles; ++t) {
        const std::string title = "title " + std::to_string(t);
        for (const char* key : {"root", "escape", "chapter"})
            lines.push_back(title + " key " + key + ": " + (menu ? first : title));
        lines.push_back(title + " key title: " + first);
        lines.push_back("after " + title + ": " + (t < titles ? "title " + std::to_string(t + 1) : first));
    }
    return lines;
}
