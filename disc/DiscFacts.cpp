/*
 * Answers questions about drive records and disc kinds: whether a record is counted, a DVD writer,
 * or offered as a destination, whether a kind is write-once or unusable, and how a kind or a byte
 * count reads to the user.
 */
#include "DiscFacts.h"

#include <cstdio>

#include "FileFacts.h"

namespace {

struct KindName {
    int kind;
    const char* name;
};

// Any kind not listed here, including -1 and the unusable kind, reads as N/A.
const KindName KIND_NAMES[] = {
    {DISC_KIND_DVD_R, "DVD-R"},         {DISC_KIND_DVD_RW, "DVD-RW"},
    {DISC_KIND_DVD_R_DL, "DVD-R DL"},   {DISC_KIND_DVD_RW_DL, "DVD-RW DL"},
    {DISC_KIND_DVD_PLUS_R, "DVD+R"},    {DISC_KIND_DVD_PLUS_RW, "DVD+RW"},
    {DISC_KIND_DVD_PLUS_R_DL, "DVD+R DL"}, {DISC_KIND_DVD_PLUS_RW_DL, "DVD+RW DL"},
};

constexpr uint8_t FURTHER_WRITE_CAPABILITIES = 0xF9;  // bits 0 and 3 to 7 of byte B

}  // namespace

bool IsCountedRecord(const CDROMINFOMINI& record) { return record.recordWord > DRIVE_RECORD_VALID_ABOVE; }

bool IsWriterRecord(const CDROMINFOMINI& record) { return (record.capabilityB & DRIVE_CAP_B_DVD_WRITER) != 0; }

// A counted writer is offered only if it can read or has at least one of the further write bits.
bool IsOfferedDestination(const CDROMINFOMINI& record) {
    return IsCountedRecord(record) && IsWriterRecord(record) &&
           ((record.capabilityA & DRIVE_CAP_A_READ) || (record.capabilityB & FURTHER_WRITE_CAPABILITIES));
}

bool IsWriteOnceKind(int kind) {
    return kind == DISC_KIND_DVD_R || kind == DISC_KIND_DVD_R_DL || kind == DISC_KIND_DVD_PLUS_R ||
           kind == DISC_KIND_DVD_PLUS_R_DL;
}

bool IsUnusableKind(int kind) { return kind == DISC_KIND_UNUSABLE || kind == -1; }

const char* DiscKindName(int kind) {
    for (const KindName& k : KIND_NAMES)
        if (k.kind == kind) return k.name;
    return "N/A";
}

std::string FormatGiB(uint64_t bytes) {
    char text[64];
    // ShownGB does the conversion; the text has two decimals, is at least four characters wide and
    // ends in G.
    snprintf(text, sizeof text, "%4.2fG", ShownGB(bytes));
    return text;
}
