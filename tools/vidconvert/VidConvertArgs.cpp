/*
 * Parses the converter's command line in one pass. Output options gather in a Pending record until
 * a word without a leading '-' names the output; that output takes a copy of them, gets its kind
 * from -f or its extension, and joins the request. -i, -ss, -t, -y and -@ act on the request
 * itself and leave the pending options alone. Numbers must be plain digits within fixed ranges, so
 * signs, spaces and hex never pass.
 */
#include "VidConvertArgs.h"

#include <cstring>

namespace {

// A whole decimal number in [low, high].
bool ParseNumber(const std::string& text, long long low, long long high, long long* value) {
    // Twelve digits at most keeps v below 10^12, far inside long long, so the loop cannot
    // overflow; an empty text or any non-digit, a sign included, fails.
    if (text.empty() || text.size() > 12) return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    *value = v;
    return true;
}

// The range check runs in long long before the narrowing cast, and the bounds are ints, so the
// cast never loses digits.
bool ParseInt(const std::string& text, int low, int high, int* value) {
    long long v = 0;
    if (!ParseNumber(text, low, high, &v)) return false;
    *value = static_cast<int>(v);
    return true;
}

// Splits at the first 'x': "720x576" gives 720 and 576, while "720x576x2" fails because "576x2" is
// not all digits; each side must lie in 1..8192.
bool ParseSize(const std::string& text, int* width, int* height) {
    const size_t x = text.find('x');
    return x != std::string::npos && ParseInt(text.substr(0, x), 1, 8192, width) &&
           ParseInt(text.substr(x + 1), 1, 8192, height);
}

bool EndsWith(const std::string& text, const char* tail) {
    const size_t n = strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// The -f names that make a video output; "ac3", the only audio one, is checked by the caller.
bool IsVideoFormat(const std::string& f) { return f == "mpeg1video" || f == "mpeg2video" || f == "m2v"; }

// The options of the output being described, until its path arrives.
struct Pending {
    ConvertOutput output;
    std::string format;
    // Set by every option that describes an output, -f included; with the format, it tells apart
    // options left after the last output.
    bool any = false;
    bool videoOnly = false;  // an option that only a video output takes
    // A pending output may carry both flags, and then it is refused whichever kind it gets.
    bool audioOnly = false;
};

// How an option limits the kind of output it may describe; Either, as for -f and -r, limits
// nothing.
enum class Takes { Video, Audio, Either };

}  // namespace

// A digit must stand before each ':' or '.', and at the end: "1:02:05.5" passes, but "1::2",
// ":30", "5." and "1.5:2" fail, the last because no colon may follow the dot. Two colons at most.
bool IsTimeText(const std::string& text) {
    if (text.empty() || text.size() > 20) return false;
    int colons = 0;
    bool dot = false;
    bool digitBefore = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digitBefore = true;
        } else if (c == ':' && !dot && colons < 2 && digitBefore) {
            ++colons;
            digitBefore = false;
        } else if (c == '.' && !dot && digitBefore) {
            dot = true;
            digitBefore = false;
        } else {
            return false;
        }
    }
    return digitBefore;
}

// Starts from an empty request, so a failure never leaves values from an earlier call; fail()
// records the reason and returns false at once.
bool ParseConvertArgs(int argc, const char* const argv[], ConvertRequest* request, std::string* error) {
    *request = ConvertRequest();
    auto fail = [error](const std::string& why) {
        *error = why;
        return false;
    };
    Pending pending;
    // Once -@ is seen, any further word is an error, so -@ must come last.
    bool sawEnd = false;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) return fail("missing argument");
        const std::string word = argv[i];
        if (sawEnd) return fail("'" + word + "' after -@");
        if (word == "-@") {
            sawEnd = true;
            continue;
        }
        if (word == "-y") {
            request->overwrite = true;
            continue;
        }
        if (word.empty() || word[0] != '-') {
            // The path of the output the pending options describe.
            if (request->source.empty()) return fail("output '" + word + "' before the source (-i)");
            // The output takes a copy of every pending option before its path is set.
            ConvertOutput out = pending.output;
            out.path = word;
            // -f outranks the extension: "-f ac3 x.m2v" makes an audio output.
            if (!pending.format.empty()) {
                if (IsVideoFormat(pending.format))
                    out.kind = OutputKind::Video;
                else if (pending.format == "ac3")
                    out.kind = OutputKind::Audio;
                else
                    return fail("unsupported output format '" + pending.format + "'");
            } else if (EndsWith(word, ".m2v") || EndsWith(word, ".mpv")) {
                out.kind = OutputKind::Video;
            } else if (EndsWith(word, ".ac3")) {
                out.kind = OutputKind::Audio;
            } else {
                return fail("cannot tell the format of '" + word + "'; give -f");
            }
            if (out.kind == OutputKind::Audio && pending.videoOnly)
                return fail("video options given for the audio output '" + word + "'");
            if (out.kind == OutputKind::Video && pending.audioOnly)
                return fail("audio options given for the video output '" + word + "'");
            // Only the same spelling is caught here; another name for the same file is left to the
            // device-and-inode check.
            if (word == request->source) return fail("the output would overwrite the source");
            for (const auto& earlier : request->outputs)
                if (earlier.path == word) return fail("'" + word + "' is named as two outputs");
            request->outputs.push_back(out);
            // Reset so the next output starts with no options and no format.
            pending = Pending();
            continue;
        }
        // Every remaining option takes one value, and the loop steps past it.
        if (i + 1 >= argc || !argv[i + 1]) return fail("option " + word + " needs a value");
        const std::string value = argv[++i];
        ConvertOutput& o = pending.output;
        Takes takes = Takes::Either;
        bool ok = true;
        // -i, -ss and -t continue before the pending flags are set below, so they may stand
        // between an output's options and its path without being charged to that output.
        if (word == "-i") {
            if (!request->source.empty()) return fail("only one source (-i) is accepted");
            if (value.empty()) return fail("empty source name");
            request->source = value;
            continue;
        } else if (word == "-ss" || word == "-t") {
            if (!IsTimeText(value)) return fail("bad time '" + value + "' for " + word);
            (word == "-ss" ? request->start : request->length) = value;
            continue;
        } else if (word == "-f") {
            pending.format = value;
        } else if (word == "-vcodec") {
            // The codec options store nothing and accept only the codec named; they still bind the
            // pending output to one kind.
            ok = value == "mpeg2video";
            takes = Takes::Video;
        } else if (word == "-acodec") {
            ok = value == "ac3";
            takes = Takes::Audio;
        } else if (word == "-b") {
            ok = ParseNumber(value, 64000, 100000000, &o.bitrate);
            takes = Takes::Video;
        } else if (word == "-r") {
            // The rate is stored as written; only these four spellings pass.
            ok = value == "25" || value == "29.9" || value == "29.97" || value == "30000/1001";
            o.frameRate = value;
        } else if (word == "-s") {
            ok = ParseSize(value, &o.width, &o.height);
            takes = Takes::Video;
        } else if (word == "-aspect") {
            ok = value == "4:3" || value == "16:9";
            o.aspect = value;
            takes = Takes::Video;
        } else if (word == "-qmin" || word == "-qmax" || word == "-qscale") {
            ok = ParseInt(value, 1, 31, word == "-qmin" ? &o.qmin : word == "-qmax" ? &o.qmax : &o.qscale);
            takes = Takes::Video;
        } else if (word == "-padtop" || word == "-padbottom" || word == "-padleft" || word == "-padright" ||
                   word == "-croptop" || word == "-cropbottom" || word == "-cropleft" ||
                   word == "-cropright") {
            // Picks which of the eight pad and crop fields the value is parsed into.
            int* target = word == "-padtop"      ? &o.padTop
                          : word == "-padbottom" ? &o.padBottom
                          : word == "-padleft"   ? &o.padLeft
                          : word == "-padright"  ? &o.padRight
                          : word == "-croptop"   ? &o.cropTop
                          : word == "-cropbottom" ? &o.cropBottom
                          : word == "-cropleft"  ? &o.cropLeft
                                                 : &o.cropRight;
            ok = ParseInt(value, 0, 8192, target);
            takes = Takes::Video;
        } else if (word == "-ac") {
            ok = ParseInt(value, 1, 2, &o.channels);
            takes = Takes::Audio;
        } else if (word == "-ar") {
            ok = ParseInt(value, 48000, 48000, &o.sampleRate);  // the only rate a DVD carries
            takes = Takes::Audio;
        } else if (word == "-ab") {
            ok = ParseInt(value, 32, 640, &o.audioKbits);
            takes = Takes::Audio;
        } else {
            return fail("unknown option " + word);
        }
        if (!ok) return fail("bad value '" + value + "' for " + word);
        pending.any = true;
        if (takes == Takes::Video) pending.videoOnly = true;
        if (takes == Takes::Audio) pending.audioOnly = true;
    }
    // Options or a -f with no output path after them are refused rather than dropped.
    if (pending.any || !pending.format.empty()) return fail("options after the last output");
    if (request->source.empty()) return fail("no source (-i)");
    if (request->outputs.empty()) return fail("no output");
    return true;
}
