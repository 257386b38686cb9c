// Text conversions to UTF-8 and the bundle executable lookup from Info.plist.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AutoTools.h"
#include "TextConversion.h"

// There must be room for the text and its NUL; with too little room `out` is left as it was.
static int CopyOut(const std::string& text, char* out, int outSize) {
    if (text.size() + 1 > static_cast<size_t>(outSize)) {
        fprintf(stderr, "\ncall CFStringGetCString failed.\n");
        return -1;
    }
    memcpy(out, text.c_str(), text.size() + 1);
    return 0;
}

int AutoToolsMacLocalToUTF8(const char* text, char* out, int outSize) {
    if (!text || !out) {
        fprintf(stderr, "\ninvalid parameters.\n");
        return -1;
    }
    std::string utf8;
    if (!platform::LocalToUTF8(text, utf8)) {
        fprintf(stderr, "\ncall CFStringCreateWithCString failed.\n");
        return -1;
    }
    return CopyOut(utf8, out, outSize);
}

int AutoToolsUnicodeToUTF8(const void* text, unsigned lengthBytes, char* out, int outSize) {
    if (!text || !out || lengthBytes == 0 || outSize <= 0) {
        fprintf(stderr, "\ninvalid parameters.\n");
        return -1;
    }
    std::string utf8;
    // An odd trailing byte is dropped so that only whole UTF-16 units are converted: 7 bytes give
    // 3 units.
    if (!platform::UTF16ToUTF8(text, lengthBytes - lengthBytes % 2, utf8)) {
        fprintf(stderr, "\ncall CFStringCreateWithCharacters failed.\n");
        return -1;
    }
    return CopyOut(utf8, out, outSize);
}

// Writes "<bundle>/Contents/MacOS/<name>" where the name comes from the line after the
// "CFBundleExecutable" key in Contents/Info.plist. Returns 0 with that path; -1 with an
// empty `out` when the bundle path is missing or Info.plist names no executable (a
// warning says why): a path guessed from the bundle's name could start the wrong program.
int AutoGetMacExeNameByDir(const char* bundlePath, char* out, int outSize) {
    if (!bundlePath || !*bundlePath || !out || outSize <= 0) {
        fprintf(stderr, "\ninvalid parameter.\n");
        return -1;
    }
    // Emptied first, so every failure below leaves an empty string.
    out[0] = '\0';
    const std::string bundle(bundlePath);
    const int capacity = 1 << 20;
    // A zeroed buffer of 1 MiB plus a spare byte; AutoReadFile fills at most 1 MiB of it, so a
    // longer Info.plist is cut there.
    char* buffer = static_cast<char*>(calloc(1, capacity + 1));
    if (!buffer) {
        fprintf(stderr, "\nwarning: memory alloc failed.\n");
        return -1;
    }
    const std::string plist = bundle + "/Contents/Info.plist";
    int length = 0;
    if (AutoReadFile(plist.c_str(), buffer, capacity, &length) != 0) {
        fprintf(stderr, "\nwarning: can not get Info.plist file.\n");
        free(buffer);
        return -1;
    }
    const std::string text(buffer, static_cast<size_t>(length));
    free(buffer);

    // The first occurrence of the key anywhere in the text counts, in a tag or not, and its value
    // must be on the very next line.
    size_t key = text.find("CFBundleExecutable");
    if (key == std::string::npos) return -1;
    size_t lineEnd = text.find('\n', key);
    if (lineEnd == std::string::npos) {
        fprintf(stderr, "\nbad format of Info.plist\n");
        return -1;
    }
    size_t nextEnd = text.find('\n', lineEnd + 1);
    const std::string next = text.substr(lineEnd + 1, nextEnd == std::string::npos ? std::string::npos
                                                                                  : nextEnd - lineEnd - 1);
    // The value lies between the line's first '>' and the next '<': "
    // <string>discagent</string>" gives "discagent". An empty next line, or one with no '<' after
    // the '>', is bad format.
    size_t gt = next.find('>');
    size_t lt = gt == std::string::npos ? std::string::npos : next.find('<', gt + 1);
    if (lt == std::string::npos) {
        fprintf(stderr, "\nbad format of Info.plist\n");
        return -1;
    }
    // Blanks around the name are trimmed; a value of blanks only puts start at lt and so gives an
    // empty name.
    size_t start = next.find_first_not_of(" \t", gt + 1);
    if (start == std::string::npos || start > lt) start = lt;
    size_t end = lt;
    while (end > start && (next[end - 1] == ' ' || next[end - 1] == '\t')) --end;
    if (end == start) {
        fprintf(stderr, "\ncan not get program name.\n");
        return -1;
    }
    // A full path longer than `outSize` allows also gives -1, and `out` stays empty.
    return CopyOut(bundle + "/Contents/MacOS/" + next.substr(start, end - start), out, outSize);
}
