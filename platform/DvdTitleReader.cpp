// Reading a title: sectors of the program chain's cells, in order, through the pack
// splitter into the decoders; pictures leave at the output picture rate (repeated or
// dropped by their presentation times), sound with them.
#include "DvdTitleReader.h"

#include <cmath>

#include "DvdChainSectors.h"
#include "DvdPackDemux.h"
#include "DvdStreamDecoders.h"

extern "C" {
#include <dvdread/nav_read.h>
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {
// How far InitDec reads for the first picture before it gives up (8 MB).
constexpr int kFirstPictureSectors = 4096;
// A picture whose time lies this far from the output clock restarts the clock (a seek
// or a jump between cells) instead of being repeated or dropped many times over.
constexpr double kClockJumpSeconds = 1.0;
}  // namespace

struct DvdTitleReader::State : DvdPackSink {
    DvdChainSectors chain;
    DvdVideoDecoder video;
    DvdAudioDecoder audio;
    DvdDecoderOptions options{};
    int audioId = 0;
    int sampleRate = 44100;
    double slotSeconds = 1.0 / 25;
    int width = 0, height = 0;

    // Reading state.
    bool drained = false;    // every sector read and the decoders emptied
    bool waitForNav = false; // after a jump: skip to the next VOBU start
    bool waitForKey = true;  // after a jump: skip pictures up to a key picture
    bool scrambled = false;

    // The VOBU being read: its time from the chain's start and its first picture's PTS.
    bool haveVobu = false;
    double vobuSeconds = 0;
    int64_t vobuPts = 0;
    double lastPictureTime = 0;

    // Output picture clock.
    bool clockSet = false;
    double nextSlot = 0;
    AVFrame* current = nullptr;
    int repeats = 0;
    double currentSlot = 0;

    std::vector<uint8_t> pictureBuffer;
    std::vector<int16_t> handedSamples;
    SwsContext* sws = nullptr;
    // The media library's parsers read up to its padding size past the bytes they are given.
    uint8_t sectorBuffer[kDvdSectorSize + AV_INPUT_BUFFER_PADDING_SIZE] = {};

    ~State() override {
        av_frame_free(&current);
        sws_freeContext(sws);
    }

    void OnPiece(const DvdPackPiece& piece) override {
        switch (piece.kind) {
            case DvdPackPiece::kNavPci: {
                // A packet too short for its table (damaged data) would be read past; the
                // table sizes count the sub-stream byte that the piece goes without.
                if (piece.size < PCI_BYTES - 1) break;
                pci_t pci;
                navRead_PCI(&pci, const_cast<unsigned char*>(piece.data));
                vobuPts = pci.pci_gi.vobu_s_ptm;
                break;
            }
            case DvdPackPiece::kNavDsi: {
                if (piece.size < DSI_BYTES - 1) break;
                dsi_t dsi;
                navRead_DSI(&dsi, const_cast<unsigned char*>(piece.data));
                const dvd_time_t& t = dsi.dsi_gi.c_eltm;
                auto bcd = [](uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); };
                const int rateBits = (t.frame_u & 0xC0) >> 6;
                const double fps = rateBits == 1 ? 25.0 : rateBits == 3 ? 30000.0 / 1001.0 : 0.0;
                vobuSeconds = chain.TitleSet().CellStart(options.pgc, chain.Cell()) + bcd(t.hour) * 3600.0 + bcd(t.minute) * 60.0 +
                              bcd(t.second) + (fps > 0 ? bcd(t.frame_u & 0x3F) / fps : 0);
                haveVobu = true;
                waitForNav = false;
                break;
            }
            case DvdPackPiece::kVideo:
                if (!waitForNav) video.Feed(piece.data, piece.size, piece.pts);
                break;
            case DvdPackPiece::kAudio:
                if (!waitForNav) audio.Feed(piece.data, piece.size, piece.pts);
                break;
        }
    }

    // Reads the next sector of the chain into the decoders. False at the end of the
    // chain, on a read fault or on a scrambled sector.
    bool ReadNextSector() {
        if (chain.Next(sectorBuffer) != DvdChainSectors::Step::kSector) return false;
        if (DvdSplitPack(sectorBuffer, audioId, this) == DvdPackResult::kScrambled) {
            scrambled = true;
            return false;
        }
        return true;
    }

    double PictureTime(const AVFrame* f) {
        const int64_t pts = f->best_effort_timestamp;
        if (haveVobu && pts != AV_NOPTS_VALUE) return vobuSeconds + (pts - vobuPts) / 90000.0;
        return lastPictureTime + video.PictureSeconds();
    }

    // Takes the next decoded picture into `current` with how often it goes out at the
    // output rate. False when the decoder has none ready.
    bool NextPicture() {
        while (AVFrame* f = video.TakePicture()) {
            if (waitForKey && !f->key_frame) {
                av_frame_free(&f);
                continue;
            }
            waitForKey = false;
            const double t = PictureTime(f);
            lastPictureTime = t;
            const double lasts = video.PictureSeconds() * (1 + f->repeat_pict / 2.0);
            if (!clockSet || std::fabs(t - nextSlot) > kClockJumpSeconds) {
                nextSlot = t;
                clockSet = true;
            }
            int n = 0;
            const double firstSlot = nextSlot;
            while (nextSlot < t + lasts - 1e-6) {
                ++n;
                nextSlot += slotSeconds;
            }
            if (n == 0) {
                av_frame_free(&f);
                continue;
            }
            av_frame_free(&current);
            current = f;
            repeats = n;
            currentSlot = firstSlot;
            return true;
        }
        return false;
    }

    // Packs `current` into pictureBuffer at the size the title was opened with.
    bool PackPicture(DvdPicture* picture) {
        const int size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, width, height, 1);
        if (size <= 0) return false;
        pictureBuffer.resize(size);
        uint8_t* planes[4];
        int lines[4];
        av_image_fill_arrays(planes, lines, pictureBuffer.data(), AV_PIX_FMT_YUV420P, width, height, 1);
        if (current->format == AV_PIX_FMT_YUV420P && current->width == width && current->height == height) {
            av_image_copy(planes, lines, const_cast<const uint8_t**>(current->data), current->linesize,
                          AV_PIX_FMT_YUV420P, width, height);
        } else {
            sws = sws_getCachedContext(sws, current->width, current->height, static_cast<AVPixelFormat>(current->format),
                                       width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
            if (!sws) return false;
            sws_scale(sws, current->data, current->linesize, 0, current->height, planes, lines);
        }
        for (int i = 0; i < 3; ++i) picture->planes[i] = planes[i];
        picture->width = width;
        picture->height = height;
        return true;
    }

    void Forget() {
        video.Flush();
        video.DropPictures();
        audio.Flush();
        audio.Samples().clear();
        av_frame_free(&current);
        repeats = 0;
        clockSet = false;
        haveVobu = false;
        drained = false;
        waitForNav = true;
        waitForKey = true;
    }
};

DvdTitleReader::DvdTitleReader() = default;
DvdTitleReader::~DvdTitleReader() = default;

bool DvdTitleReader::SetPass(int mode) { return mode == 1; }

int DvdTitleReader::InitDec(const std::string& ifo_path, const std::vector<std::string>& vob_files,
                            const DvdDecoderOptions& options, int* width, int* height) {
    EndDec();
    auto s = std::make_unique<State>();
    s->options = options;
    const int opened = s->chain.Open(ifo_path, vob_files, options.pgc);
    if (opened != kDvdOk) return opened;
    if (!s->video.Open()) return kDvdNoDecoder;
    const DvdAudioStream audio = s->chain.TitleSet().Audio(options.pgc, options.track);
    s->sampleRate = DvdOutputSampleRate(options.downsampling, audio.sample_rate);
    if (audio.coding != DvdAudioCoding::kNone && s->audio.Open(audio.coding, s->sampleRate, options.volume))
        s->audioId = audio.stream_id;
    int num = 25, den = 1;
    DvdOutputFrameRate(options.out_frame_rate, &num, &den);
    s->slotSeconds = static_cast<double>(den) / num;

    // The first picture tells the size, and shows that the title can be read at all.
    for (int i = 0; i < kFirstPictureSectors && !s->NextPicture(); ++i) {
        if (!s->ReadNextSector()) {
            if (s->scrambled) return kDvdEncrypted;
            s->video.Drain();
            if (!s->NextPicture()) return kDvdNoPicture;
            break;
        }
    }
    if (!s->current) return kDvdNoPicture;
    s->width = s->current->width;
    s->height = s->current->height;
    *width = s->width;
    *height = s->height;
    m_state = std::move(s);
    m_time = 0;
    return kDvdOk;
}

int DvdTitleReader::GetSampleFrequency() const { return m_state ? m_state->sampleRate : 0; }

int DvdTitleReader::GetRatio() const { return m_state ? m_state->chain.TitleSet().Aspect() : kDvdAspectUnknown; }

bool DvdTitleReader::GetFrameData(DvdPicture* picture, const int16_t** samples, int* sample_count) {
    *picture = DvdPicture{{nullptr, nullptr, nullptr}, 0, 0};
    *samples = nullptr;
    *sample_count = 0;
    State* s = m_state.get();
    if (!s) return false;
    // Sound goes out alone once a quarter of a second has gathered without a picture.
    const size_t soundAlone = static_cast<size_t>(s->sampleRate) / 2;
    for (;;) {
        if ((s->current && s->repeats > 0) || s->NextPicture()) {
            --s->repeats;
            if (!s->PackPicture(picture)) return false;
            m_time = s->currentSlot;
            s->currentSlot += s->slotSeconds;
            break;
        }
        if (s->audio.Samples().size() >= soundAlone) break;
        if (s->drained) break;
        if (!s->ReadNextSector()) {
            s->video.Drain();
            s->audio.Drain();
            s->drained = true;
        }
    }
    s->handedSamples.swap(s->audio.Samples());
    s->audio.Samples().clear();
    if (!s->handedSamples.empty()) {
        *samples = s->handedSamples.data();
        *sample_count = static_cast<int>(s->handedSamples.size());
    }
    return picture->planes[0] || *samples;
}

bool DvdTitleReader::Seek(int32_t sector) {
    State* s = m_state.get();
    if (!s) return false;
    if (!s->chain.MoveTo(sector)) return false;
    s->Forget();
    return true;
}

int64_t DvdTitleReader::ChainPosition() const {
    if (!m_state) return -1;
    // Sectors stay below 2^31 (the title set refuses other cells), so the cell number
    // above them keeps the order of the chain.
    return static_cast<int64_t>(m_state->chain.Cell()) << 31 | m_state->chain.Sector();
}

bool DvdTitleReader::ReachedChainEnd() const {
    return m_state && m_state->chain.AtEnd();
}

bool DvdTitleReader::ReInit() {
    if (!m_state) return false;
    m_state->Forget();
    return true;
}

void DvdTitleReader::EndDec() { m_state.reset(); }

const DvdIfoInfo* DvdTitleReader::IfoInfo() const { return m_state ? m_state->chain.TitleSet().Info() : nullptr; }
