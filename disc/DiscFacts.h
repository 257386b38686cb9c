#pragma once
// What the disc engine knows about drive records and disc kinds, and how it shows sizes.
#include <cstdint>
#include <string>

#include "DiscAgentProtocol.h"

// The free bytes a dual-layer job asks of a disc; real dual-layer discs offer a little
// more (8,547,991,552 bytes for DVD+R DL).
constexpr uint64_t DUAL_LAYER_JOB_BYTES = 8500000000ull;

// A record the agent reported as real (its record word is above the threshold).
bool IsCountedRecord(const CDROMINFOMINI& record);
// A DVD writer: bit 2 of capability byte B.
bool IsWriterRecord(const CDROMINFOMINI& record);
// What the destination lists offer: a counted writer that also reads DVDs or names a
// further write capability.
bool IsOfferedDestination(const CDROMINFOMINI& record);

// DVD-R, DVD-R DL, DVD+R and DVD+R DL.
bool IsWriteOnceKind(int kind);
// 1 and -1: a disc the system cannot write.
bool IsUnusableKind(int kind);
// The kind's name as the wait-for-disc dialog shows it; "N/A" for no disc, an unusable
// disc and unknown kinds.
const char* DiscKindName(int kind);

// Bytes as GiB, "%4.2fG"; a count that is not 0 shows at least "0.01G".
std::string FormatGiB(uint64_t bytes);
