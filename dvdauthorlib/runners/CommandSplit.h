#pragma once
// The one way a child command line becomes an argument vector. No shell is involved:
// blanks separate words, a word may be enclosed in single or double quotes, and a
// backslash makes the next character literal (a blank, a quote or a backslash).
#include <string>
#include <vector>

// Most words a command may have.
constexpr int kMaxCommandWords = 126;

// Splits `command` into *words. False (and *words empty) for an empty command, one of
// more than kMaxCommandWords words, or one that ends in an unpaired backslash.
bool SplitCommandLine(const std::string& command, std::vector<std::string>* words);

// `text` enclosed in double quotes, with every double quote and backslash inside it
// preceded by a backslash, so that SplitCommandLine gives back exactly `text`.
std::string QuoteCommandWord(const std::string& text);

// `text` with every double quote and backslash preceded by a backslash, for a caller
// that writes the enclosing double quotes itself.
std::string EscapeInsideQuotes(const std::string& text);
