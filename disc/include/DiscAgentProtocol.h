#pragma once
// What passes between the application and the disc agent for one run of the agent:
// the parameter file, the shared file, the one-byte FIFO messages and the drive records.
//
// This header is shared by both sides (the disc engine and tools/discagent), so it uses
// nothing but the C++ standard library. All integers are little-endian; the blocks are
// plain byte arrays read and written through the accessors below, never through casts,
// because several fields sit at unaligned offsets.
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the agent's files are little-endian");

// One-byte messages on the agent-to-application FIFO. AGENT_MSG_END is also the
// acknowledgement byte on the other FIFO.
enum : unsigned {
    AGENT_MSG_INFO = 0,      // a new information code and its text are in the shared file
    AGENT_MSG_PROGRESS = 4,  // the byte counters in the shared file were updated
    AGENT_MSG_END = 16,      // no more messages
    AGENT_MSG_PID = 17,      // the agent's process id is in the shared file
};

// Command codes written at PARAM_COMMAND.
enum : int32_t {
    AGENT_CMD_BURN_IMAGE = 1,    // image file to a drive
    AGENT_CMD_BURN_FOLDER = 2,   // DVD folder to a drive
    AGENT_CMD_WRITE_IMAGE = 3,   // DVD folder to an image file
    AGENT_CMD_DRIVE = 8,         // drive operation (eject)
    AGENT_CMD_SOURCE_INFO = 9,   // check a DVD folder or image
    AGENT_CMD_LIST_DRIVES = 11,  // drive records into the result file
};

constexpr int32_t AGENT_DRIVE_OP_EJECT = 2;

// Information codes the agent reports with AGENT_MSG_INFO; the burn progress model
// gives the first three a meaning, the rest only name the phase.
enum : int32_t {
    AGENT_INFO_OBJECT = 1601,       // an object is being written
    AGENT_INFO_BURN_BEGINS = 1616,  // the drive's lead-in is over, bytes follow
    AGENT_INFO_LEAD_OUT = 1627,     // the last byte is written, the disc is being closed
};

// The fixed word that ties a parameter block to its two FIFO names.
constexpr uint32_t AGENT_MARKER_WORD = 0x4D41564Cu;

// ---- The parameter file (AGENT_PARAM_BLOCK) ----
constexpr size_t AGENT_PARAM_BLOCK_SIZE = 65536;
constexpr size_t AGENT_TEXT_WIDTH = 512;
constexpr size_t PARAM_COMMAND = 4;         // int32
constexpr size_t PARAM_MARKER = 8;          // uint32
constexpr size_t PARAM_SHARED_FILE = 12;    // char[512]
constexpr size_t PARAM_RESULT_FILE = 524;   // char[512], empty when the command has none
constexpr size_t PARAM_APP_FOLDER = 1548;   // char[512], the FIFOs' folder (the run's work folder)
constexpr size_t PARAM_ARG1 = 8196;         // char[512]
constexpr size_t PARAM_ARG2 = 8708;         // char[512]
constexpr size_t PARAM_ARG3 = 9220;         // char[512]
constexpr size_t PARAM_ARG4 = 9732;         // char[512]
constexpr size_t PARAM_ARG5 = 10244;        // char[512]; command 3: the image's work file, made by the application
constexpr size_t PARAM_SOURCE_VALUE = 8196;  // command 9: uint32
constexpr size_t PARAM_SOURCE_PATH = 8200;   // command 9: char[508]
constexpr size_t PARAM_SOURCE_PATH_WIDTH = 508;
constexpr size_t PARAM_EJECT_OP = 8708;      // command 8: int32
constexpr size_t PARAM_BURN_FLAGS = 9220;    // command 1: int32 then uint32 at 9224
constexpr size_t PARAM_BURN_MODE = 9224;

// ---- The shared file (DVDCOPYSHRMEM) ----
constexpr size_t AGENT_SHARED_SIZE = 4194304;
constexpr size_t SHM_INFO_CODE = 4;      // int32
constexpr size_t SHM_INFO_TEXT = 8;      // char[4092], values joined by ";"
constexpr size_t SHM_INFO_TEXT_WIDTH = 4092;
constexpr size_t SHM_TOTAL_BYTES = 4100;  // uint64; low 32 bits: the process id for AGENT_MSG_PID
constexpr size_t SHM_DONE_BYTES = 4108;   // uint64

// The mapped shared file as the run's callback sees it.
struct DVDCOPYSHRMEM {
    unsigned char bytes[AGENT_SHARED_SIZE];
};

// ---- Accessors; `offset + width` must lie inside the block ----
inline void AgentPutU32(unsigned char* block, size_t offset, uint32_t v) { std::memcpy(block + offset, &v, 4); }
inline void AgentPutI32(unsigned char* block, size_t offset, int32_t v) { std::memcpy(block + offset, &v, 4); }
inline void AgentPutU64(unsigned char* block, size_t offset, uint64_t v) { std::memcpy(block + offset, &v, 8); }
inline uint32_t AgentGetU32(const unsigned char* block, size_t offset) {
    uint32_t v;
    std::memcpy(&v, block + offset, 4);
    return v;
}
inline int32_t AgentGetI32(const unsigned char* block, size_t offset) {
    int32_t v;
    std::memcpy(&v, block + offset, 4);
    return v;
}
inline uint64_t AgentGetU64(const unsigned char* block, size_t offset) {
    uint64_t v;
    std::memcpy(&v, block + offset, 8);
    return v;
}

// Writes `text` NUL-terminated into a field of `width` bytes, zero-filling the rest.
// A text that does not fit whole is refused (false, field untouched): a cut path would
// name a different file.
inline bool AgentPutText(unsigned char* block, size_t offset, size_t width, const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    if (length >= width) return false;
    std::memset(block + offset, 0, width);
    if (length) std::memcpy(block + offset, text, length);
    return true;
}

// Length of the NUL-terminated text in a field, or -1 when the field holds no NUL.
inline long AgentTextLength(const unsigned char* block, size_t offset, size_t width) {
    const void* nul = std::memchr(block + offset, 0, width);
    return nul ? static_cast<const unsigned char*>(nul) - (block + offset) : -1;
}

// ---- Drive records (CDROMINFOMINI), 1,060 bytes each, in the drive-list result file ----
constexpr size_t DRIVE_RECORD_SIZE = 1060;
constexpr int DRIVE_TABLE_COUNT = 32;
constexpr uint32_t DRIVE_RECORD_VALID_ABOVE = 0x01010100u;  // a record counts above this
constexpr size_t DRIVE_DEVICE_WIDTH = 4;
constexpr size_t DRIVE_DISPLAY_WIDTH = 516;

#pragma pack(push, 1)
struct CDROMINFOMINI {
    uint32_t recordWord;                   // counts only above DRIVE_RECORD_VALID_ABOVE
    char deviceName[DRIVE_DEVICE_WIDTH];   // the agent's name of the drive; empty ends the list
    uint64_t freeBytes;                    // free bytes on the inserted disc
    unsigned char unused16[4];
    int32_t discKind;                      // DISC_KIND_*
    unsigned char unused24[512];
    uint8_t capabilityA;                   // bit 7: reads DVDs
    uint8_t capabilityB;                   // bit 2: DVD writer; bits 0, 3-7 further write kinds
    uint8_t discState;                     // bit 0: blank
    unsigned char unused539[5];
    char displayName[DRIVE_DISPLAY_WIDTH];  // UTF-8, shown to the user
};
#pragma pack(pop)
static_assert(sizeof(CDROMINFOMINI) == DRIVE_RECORD_SIZE, "drive record layout");
static_assert(offsetof(CDROMINFOMINI, discKind) == 20 && offsetof(CDROMINFOMINI, capabilityA) == 536 &&
                  offsetof(CDROMINFOMINI, displayName) == 544,
              "drive record layout");

// The record word the agent writes into every record it reports.
constexpr uint32_t DRIVE_RECORD_WORD = 0x02000001u;

constexpr uint8_t DRIVE_CAP_A_READ = 0x80;
constexpr uint8_t DRIVE_CAP_B_DVD_WRITER = 0x04;
constexpr uint8_t DRIVE_CAP_B_DVD_R = 0x01;       // further write capabilities
constexpr uint8_t DRIVE_CAP_B_DVD_RW = 0x08;
constexpr uint8_t DRIVE_CAP_B_DVD_PLUS_R = 0x10;
constexpr uint8_t DRIVE_CAP_B_DVD_PLUS_RW = 0x20;
constexpr uint8_t DRIVE_CAP_B_DVD_R_DL = 0x40;
constexpr uint8_t DRIVE_CAP_B_DVD_PLUS_R_DL = 0x80;
constexpr uint8_t DRIVE_STATE_BLANK = 0x01;

enum : int32_t {
    DISC_KIND_NONE = 0,
    DISC_KIND_UNUSABLE = 1,  // -1 means the same
    DISC_KIND_DVD_R = 256,
    DISC_KIND_DVD_RW = 512,
    DISC_KIND_DVD_R_DL = 1024,
    DISC_KIND_DVD_RW_DL = 2048,
    DISC_KIND_DVD_PLUS_R = 0x10000,
    DISC_KIND_DVD_PLUS_RW = 0x20000,
    DISC_KIND_DVD_PLUS_R_DL = 0x40000,
    DISC_KIND_DVD_PLUS_RW_DL = 0x80000,
};

// The two FIFO names in the run's work folder: "<folder>/discagent_<marker>.fifo" carries
// messages to the application, "<folder>/discagent_c_<marker>.fifo" the acknowledgements.
constexpr const char* AGENT_MESSAGE_FIFO_FORMAT = "%s/discagent_%u.fifo";
constexpr const char* AGENT_ACK_FIFO_FORMAT = "%s/discagent_c_%u.fifo";
