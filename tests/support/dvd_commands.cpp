/*
 * Turns 8-byte DVD navigation commands into short texts. DescribeDvdCommand takes the type from
 * the top three bits of byte 0 and passes the bytes to the decoder for that type. A form no
 * decoder knows comes back from Unknown as "? " followed by 16 hex digits. A condition adds its
 * prefix afterwards.
 */
#include "dvd_commands.h"

#include <cstdio>

namespace {

std::string Hex(const uint8_t* c) {
    // Sixteen hex digits plus the terminator fit in 24 bytes.
    char text[24];
    snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x%02x%02x", c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    return text;
}

std::string Unknown(const uint8_t* c) { return "? " + Hex(c); }

// The target of a JumpSS or CallSS: byte 5's two high bits choose the domain.
std::string SystemSpaceTarget(const uint8_t* c) {
    // For example, byte 5 = 0x43 has high bits 1 and menu 3, giving "vmgm menu 3". Domain 3
    // instead reads a 15-bit chain number from bytes 2 and 3.
    const int menu = c[5] & 0x0F;
    switch (c[5] >> 6) {
    case 0: return "first play";
    case 1: return "vmgm menu " + std::to_string(menu);
    case 2: return "titleset " + std::to_string(c[4]) + " menu " + std::to_string(menu);
    default: return "vmgm pgc " + std::to_string(((c[2] & 0x7F) << 8) | c[3]);
    }
}

std::string LinkOrJump(const uint8_t* c) {
    const int op = c[1] & 0x0F;
    // Bit 0x10 of byte 0 separates jumps from links, and the low nibble of byte 1 picks the
    // operation. For example, bytes 30 02 with byte 5 = 4 give "jump title 4".
    if (c[0] & 0x10) {  // the jump group
        switch (op) {
        case 1: return "exit";
        case 2: return "jump title " + std::to_string(c[5] & 0x7F);
        case 3: return "jump vts title " + std::to_string(c[5] & 0x7F);
        case 5:
            return "jump vts title " + std::to_string(c[5] & 0x7F) + " chapter " +
                   std::to_string(((c[2] & 0x03) << 8) | c[3]);
        case 6: return "jump " + SystemSpaceTarget(c);
        case 8: return "call " + SystemSpaceTarget(c);
        default: return Unknown(c);
        }
    }
    switch (op) {
    case 1: {
        static const char* const kSub[] = {nullptr,        "link top cell", "link next cell", "link prev cell",
                                           nullptr,        "link top pg",   "link next pg",   "link prev pg",
                                           nullptr,        "link top pgc",  "link next pgc",  "link prev pgc",
                                           "link up pgc",  "link tail pgc"};
        // The low five bits of byte 7 pick the link. The value 16 is resume, and 0, 4, 8, and
        // anything above 13 other than 16 have no name.
        const int sub = c[7] & 0x1F;
        if (sub == 0x10) return "resume";
        if (sub < 14 && kSub[sub]) return kSub[sub];
        return Unknown(c);
    }
    case 4: return "link pgc " + std::to_string(((c[6] & 0x7F) << 8) | c[7]);
    case 5: return "link chapter " + std::to_string(((c[6] & 0x03) << 8) | c[7]);
    case 6: return "link program " + std::to_string(c[7] & 0x7F);
    case 7: return "link cell " + std::to_string(c[7]);
    default: return Unknown(c);
    }
}

std::string SetRegister(const uint8_t* c) {
    static const char* const kOps[] = {nullptr, "=", "swap", "+=", "-=", "*=", "/=", "%=", "rnd", "&=", "|=", "^="};
    const int op = c[0] & 0x0F;
    // Operation codes 1 to 11 index kOps, while 0 and 12 to 15 are unknown.
    if (op == 0 || op > 11) return Unknown(c);
    const std::string target = "g" + std::to_string(c[3] & 0x0F);
    std::string source;
    // With bit 0x10 set, the source is the 16-bit value in bytes 4 and 5. Otherwise it is a
    // register in byte 5, whose high bit marks a system register. For example, bytes 71 00 00 02
    // 00 05 00 00 give "g2 = 5".
    if (c[0] & 0x10)
        source = std::to_string((c[4] << 8) | c[5]);
    else
        source = (c[5] & 0x80 ? "s" : "g") + std::to_string(c[5] & 0x1F);
    if (op == 2) return "swap(" + target + ", " + source + ")";
    return target + " " + kOps[op] + " " + source;
}

std::string SetSystem(const uint8_t* c) {
    if ((c[0] & 0x0F) != 6) return Unknown(c);
    // Only operation 6 is named. An immediate button number is the 16-bit value shifted right by
    // 10, so bytes 4 and 5 = 08 00 give "button = 2".
    if (c[0] & 0x10) return "button = " + std::to_string(((c[4] << 8) | c[5]) >> 10);
    return "button = g" + std::to_string(c[5] & 0x0F);
}

std::string Special(const uint8_t* c) {
    switch (c[1] & 0x0F) {
    case 0: return "nop";
    case 1: return "goto line " + std::to_string(c[7]);
    case 2: return "break";
    default: return Unknown(c);
    }
}

}  // namespace

std::string DescribeDvdCommand(const uint8_t command[8]) {
    const int type = command[0] >> 5;
    std::string text;
    switch (type) {
    case 0: text = Special(command); break;
    case 1: text = LinkOrJump(command); break;
    case 2: text = SetSystem(command); break;
    case 3: text = SetRegister(command); break;
    default: return Unknown(command);
    }
    // The comparison operator sits in the same bits for these four types.
    if ((command[1] >> 4) & 0x07) text = "if (...) " + text;
    return text;
}

bool DvdCommandList::Contains(const std::string& text) const {
    for (const auto& t : texts)
        if (t == text) return true;
    return false;
}

std::string DvdCommandList::Joined() const {
    std::string out;
    // The separator goes only between texts, so an empty list joins to an empty string.
    for (const auto& t : texts) out += (out.empty() ? "" : "; ") + t;
    return out;
}
