/*
 * Turns a command line into argument words without a shell, and quotes or escapes a text so that
 * splitting gives it back unchanged. The splitter scans word by word. It skips blanks, opens an
 * optional quote, and lets a backslash copy the next character literally. It stops with an empty
 * result on a trailing backslash or on too many words.
 */
#include "CommandSplit.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool SplitCommandLine(const std::string& command, std::vector<std::string>* words) {
    words->clear();
    const size_t end = command.size();
    size_t pos = 0;
    while (true) {
        while (pos < end && IsBlank(command[pos])) ++pos;
        if (pos >= end) break;
        char quote = 0;
        if (command[pos] == '"' || command[pos] == '\'') quote = command[pos++];
        std::string word;
        bool ended = false;
        while (pos < end) {
            const char c = command[pos];
            // A quoted word ends only at its matching quote, and whatever follows starts a new
            // word, so "a"b gives the two words a and b.
            if (quote ? c == quote : IsBlank(c)) {
                ended = true;
                break;
            }
            if (c == '\\') {
                // A trailing lone backslash leaves the word unfinished: the whole split stops.
                if (pos + 1 >= end) {
                    words->clear();
                    return false;
                }
                word += command[pos + 1];
                pos += 2;
                continue;
            }
            word += c;
            ++pos;
        }
        if (static_cast<int>(words->size()) >= kMaxCommandWords) {
            words->clear();
            return false;
        }
        words->push_back(word);
        // An unclosed quote takes the rest of the line as its word, and the split ends there.
        if (!ended) break;
        ++pos;  // the closing quote or the blank that ended the word
    }
    return !words->empty();
}

std::string EscapeInsideQuotes(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string QuoteCommandWord(const std::string& text) {
    return "\"" + EscapeInsideQuotes(text) + "\"";
}
