/*
 * Reads an authored DVD-Video back through libdvdread into plain structs for tests. ReadDvd
 * follows each title of the VMG title table into its title set's IFO for picture, audio and first
 * program chain. It then reads the main menu's chains, their commands and the buttons of each
 * chain's first navigation pack. The two copy functions reopen the disc on each call and write raw
 * 2048-byte blocks to a file.
 */
#include "dvd_checker.h"

#include <cstdio>
#include <cstring>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/nav_read.h>

namespace {

// Binary-coded decimal: each nibble is one digit, so 0x25 gives 2 * 10 + 5 = 25.
int Bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

double Seconds(const dvd_time_t& t) {
    // The two high bits of frame_u choose the rate and the low six hold the BCD frame count. For
    // example, hour 0x01, minute 0x30, second 0x05 and frame_u 0x52 give 25 fps and 12 frames, so
    // 3600 + 1800 + 5 + 12/25 = 5405.48 seconds.
    const double fps = ((t.frame_u & 0xC0) >> 6) == 1 ? 25.0 : 29.97;
    return Bcd(t.hour) * 3600 + Bcd(t.minute) * 60 + Bcd(t.second) + Bcd(t.frame_u & 0x3F) / fps;
}

void ReadVideoAttributes(const video_attr_t& v, DvdTitle* title) {
    title->pal = v.video_format == 1;
    title->wide = v.display_aspect_ratio == 3;
    const int full = title->pal ? 576 : 480;
    // Any picture size code above 2 is taken as the half-height size, 352x288 for PAL or 352x240
    // for NTSC. The other codes keep the full 576 or 480 lines.
    switch (v.picture_size) {
    case 0: title->width = 720; title->height = full; break;
    case 1: title->width = 704; title->height = full; break;
    case 2: title->width = 352; title->height = full; break;
    default: title->width = 352; title->height = full / 2; break;
    }
}

// The buttons of the first navigation pack of a menu chain.
void ReadButtons(dvd_reader_t* dvd, pgc_t* pgc, std::vector<DvdButton>* buttons) {
    if (!pgc || !pgc->cell_playback || pgc->nr_of_cells == 0) return;
    dvd_file_t* vobs = DVDOpenFile(dvd, 0, DVD_READ_MENU_VOBS);
    if (!vobs) return;
    unsigned char block[DVD_VIDEO_LB_LEN];
    const uint32_t first = pgc->cell_playback[0].first_sector;
    // Only the first 16 sectors of the chain's first cell are searched, and a failed read ends the
    // search with no buttons added.
    for (uint32_t sector = first; sector < first + 16; ++sector) {
        if (DVDReadBlocks(vobs, sector, 1, block) != 1) break;
        const bool navPack = block[38] == 0 && block[39] == 0 && block[40] == 1 && block[41] == 0xBF;
        if (!navPack) continue;
        pci_t pci;
        navRead_PCI(&pci, block + 0x2d);
        // The count is masked to six bits, and the loop also stops at 36, the size of the button
        // table, so it never indexes past it.
        const int count = pci.hli.hl_gi.btn_ns & 0x3F;
        for (int i = 0; i < count && i < 36; ++i) {
            const btni_t& b = pci.hli.btnit[i];
            DvdButton button;
            button.x0 = b.x_start;
            button.x1 = b.x_end;
            button.y0 = b.y_start;
            button.y1 = b.y_end;
            std::memcpy(button.command, b.cmd.bytes, 8);
            buttons->push_back(button);
        }
        break;
    }
    DVDCloseFile(vobs);
}

// The image's primary volume descriptor (sector 16) read as it lies, since libdvdread
// ends the name at its first blank; empty for a folder.
std::string IsoVolumeId(const std::string& image) {
    std::FILE* file = std::fopen(image.c_str(), "rb");
    if (!file) return std::string();
    char id[32];
    // The 32-byte volume identifier lies 40 bytes into sector 16, with sectors of 2048 bytes. A
    // failed seek or short read, as for a folder, gives an empty name.
    const bool read = std::fseek(file, 16 * 2048 + 40, SEEK_SET) == 0 && std::fread(id, 1, sizeof id, file) == sizeof id;
    std::fclose(file);
    if (!read) return std::string();
    std::string name(id, sizeof id);
    // For an all-blank name, find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

DvdCommandList Commands(const vm_cmd_t* commands, int count) {
    DvdCommandList list;
    // A null command array gives an empty list whatever the count.
    for (int i = 0; commands && i < count; ++i) list.texts.push_back(DescribeDvdCommand(commands[i].bytes));
    return list;
}

DvdMenuChain ReadMenuChain(const pgc_t* pgc) {
    DvdMenuChain chain;
    if (!pgc) return chain;
    chain.seconds = Seconds(pgc->playback_time);
    chain.cells = pgc->nr_of_cells;
    if (const pgc_command_tbl_t* t = pgc->command_tbl) {
        chain.pre = Commands(t->pre_cmds, t->nr_of_pre);
        chain.post = Commands(t->post_cmds, t->nr_of_post);
    }
    return chain;
}

}  // namespace

std::string DvdButton::CommandHex() const {
    char text[32];
    snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x%02x%02x", command[0], command[1], command[2], command[3],
             command[4], command[5], command[6], command[7]);
    return text;
}

DvdContents ReadDvd(const std::string& folder) {
    DvdContents result;
    dvd_reader_t* dvd = DVDOpen(folder.c_str());
    if (!dvd) {
        result.error = "DVDOpen failed";
        return result;
    }
    // The volume identifier is read before the IFO, so it is filled in even when the IFO checks
    // below fail.
    result.volumeId = IsoVolumeId(folder);
    ifo_handle_t* vmg = ifoOpen(dvd, 0);
    if (!vmg || !vmg->tt_srpt) {
        result.error = "no VIDEO_TS.IFO";
        if (vmg) ifoClose(vmg);
        DVDClose(dvd);
        return result;
    }
    for (int t = 0; t < vmg->tt_srpt->nr_of_srpts; ++t) {
        const title_info_t& info = vmg->tt_srpt->title[t];
        DvdTitle title;
        title.chapters = info.nr_of_ptts;
        ifo_handle_t* vts = ifoOpen(dvd, info.title_set_nr);
        if (!vts || !vts->vtsi_mat || !vts->vts_ptt_srpt || !vts->vts_pgcit) {
            result.error = "title set " + std::to_string(info.title_set_nr) + " unreadable";
            if (vts) ifoClose(vts);
            // An unreadable title set records an error and ends the title loop while keeping the
            // titles read so far. The menus are still read, but ok ends false.
            break;
        }
        ReadVideoAttributes(vts->vtsi_mat->vts_video_attr, &title);
        title.audioStreams = vts->vtsi_mat->nr_of_vts_audio_streams;
        title.ac3 = title.audioStreams > 0 && vts->vtsi_mat->vts_audio_attr[0].audio_format == 0;
        // The title's first part-of-title gives its program chain number. Both vts_ttn and pgcn
        // count from 1, hence the - 1 on each.
        const int pgcn = vts->vts_ptt_srpt->title[info.vts_ttn - 1].ptt[0].pgcn;
        pgc_t* pgc = vts->vts_pgcit->pgci_srp[pgcn - 1].pgc;
        title.seconds = Seconds(pgc->playback_time);
        title.cells = pgc->nr_of_cells;
        title.post = ReadMenuChain(pgc).post;
        result.titles.push_back(title);
        ifoClose(vts);
    }
    // Only the first language unit of the main menu is read.
    if (vmg->pgci_ut && vmg->pgci_ut->nr_of_lus > 0 && vmg->pgci_ut->lu[0].pgcit) {
        pgcit_t* menus = vmg->pgci_ut->lu[0].pgcit;
        result.menuChains = menus->nr_of_pgci_srp;
        for (int i = 0; i < menus->nr_of_pgci_srp; ++i) {
            result.menus.push_back(ReadMenuChain(menus->pgci_srp[i].pgc));
            ReadButtons(dvd, menus->pgci_srp[i].pgc, &result.menus.back().buttons);
        }
        if (!result.menus.empty()) result.firstMenuButtons = result.menus[0].buttons;
    }
    if (vmg->first_play_pgc) result.firstPlay = ReadMenuChain(vmg->first_play_pgc).pre;
    ifoClose(vmg);
    DVDClose(dvd);
    result.ok = result.error.empty();
    return result;
}

bool CopyMainMenuVob(const std::string& folder, const std::string& out) {
    dvd_reader_t* dvd = DVDOpen(folder.c_str());
    if (!dvd) return false;
    bool ok = false;
    if (dvd_file_t* vobs = DVDOpenFile(dvd, 0, DVD_READ_MENU_VOBS)) {
        // DVDFileSize counts 2048-byte blocks. An empty menu VOB leaves ok false, though the
        // output file is still created.
        const ssize_t blocks = DVDFileSize(vobs);
        if (FILE* file = fopen(out.c_str(), "wb")) {
            unsigned char block[DVD_VIDEO_LB_LEN];
            ok = blocks > 0;
            for (ssize_t i = 0; ok && i < blocks; ++i)
                ok = DVDReadBlocks(vobs, static_cast<int>(i), 1, block) == 1 && fwrite(block, sizeof block, 1, file) == 1;
            // The fclose result counts as well, so a write that fails only when buffered data is
            // flushed still reports failure.
            ok = fclose(file) == 0 && ok;
        }
        DVDCloseFile(vobs);
    }
    DVDClose(dvd);
    return ok;
}

bool CopyTitleVob(const std::string& folder, int title, const std::string& out) {
    dvd_reader_t* dvd = DVDOpen(folder.c_str());
    if (!dvd) return false;
    bool ok = false;
    ifo_handle_t* vmg = ifoOpen(dvd, 0);
    // Titles count from 1 and must not exceed the title table's count. Otherwise nothing is opened
    // and the result is false.
    if (vmg && vmg->tt_srpt && title >= 1 && title <= vmg->tt_srpt->nr_of_srpts) {
        const title_info_t& info = vmg->tt_srpt->title[title - 1];
        ifo_handle_t* vts = ifoOpen(dvd, info.title_set_nr);
        dvd_file_t* vobs = vts ? DVDOpenFile(dvd, info.title_set_nr, DVD_READ_TITLE_VOBS) : nullptr;
        FILE* file = vobs ? fopen(out.c_str(), "wb") : nullptr;
        if (file && vts->vts_ptt_srpt && vts->vts_pgcit) {
            const int pgcn = vts->vts_ptt_srpt->title[info.vts_ttn - 1].ptt[0].pgcn;
            const pgc_t* pgc = vts->vts_pgcit->pgci_srp[pgcn - 1].pgc;
            unsigned char block[DVD_VIDEO_LB_LEN];
            ok = pgc && pgc->nr_of_cells > 0;
            for (int c = 0; ok && c < pgc->nr_of_cells; ++c) {
                const cell_playback_t& cell = pgc->cell_playback[c];
                // Cells are copied in playback order, and each cell's sector range includes its
                // last sector, so a cell from 100 to 103 writes four blocks.
                for (uint32_t sector = cell.first_sector; ok && sector <= cell.last_sector; ++sector)
                    ok = DVDReadBlocks(vobs, static_cast<int>(sector), 1, block) == 1 &&
                         fwrite(block, sizeof block, 1, file) == 1;
            }
        }
        if (file) ok = fclose(file) == 0 && ok;
        if (vobs) DVDCloseFile(vobs);
        if (vts) ifoClose(vts);
    }
    if (vmg) ifoClose(vmg);
    DVDClose(dvd);
    return ok;
}
