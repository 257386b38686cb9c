/*
 * Implements mstring and the malloc-based text helpers, so every buffer handed out is released
 * with free(). mstring's copy constructor and both assignments go through operator=(const char*),
 * and Append goes through append_string. After either of these, m_size is strlen + 1, or 0 when
 * the text is null.
 */
#include "myStrings.h"

#include <cstdlib>
#include <string>

#include "TextConversion.h"

static char* CopyText(const char* text) {
    size_t n = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

mstring::mstring(int size) {
    if (size > 0) {
        m_sString = static_cast<char*>(std::calloc(1, static_cast<size_t>(size)));
        m_size = size;
    }
}

mstring::mstring(const char* text) { *this = text; }

mstring::mstring(const mstring& other) { *this = other.m_sString; }

mstring::~mstring() { std::free(m_sString); }

mstring& mstring::operator=(const char* text) {
    // The copy is made before the old buffer is freed, so a text pointing into m_sString itself
    // stays readable; the very same pointer skips the work.
    if (text == m_sString) return *this;
    char* copy = text ? CopyText(text) : nullptr;
    std::free(m_sString);
    m_sString = copy;
    m_size = copy ? static_cast<int>(std::strlen(copy)) + 1 : 0;
    return *this;
}

void mstring::Append(const char* text) {
    if (!text) return;
    if (!m_sString) {
        // An empty text appended to an empty mstring leaves it null instead of allocating "".
        if (*text) *this = text;
        return;
    }
    m_sString = append_string(m_sString, text);
    m_size = static_cast<int>(std::strlen(m_sString)) + 1;
}

int safestrcmp(const char* a, const char* b) {
    // The null test on `a` comes first, so two nulls give 1, not 0.
    if (!a) return 1;
    if (a == b) return 0;
    if (!b) return -1;
    return std::strcmp(a, b);
}

char* append_string(char* text, const char* tail) {
    if (!tail) return text;
    if (!text) return *tail ? CopyText(tail) : nullptr;
    size_t a = std::strlen(text);
    size_t b = std::strlen(tail);
    char* grown = static_cast<char*>(std::realloc(text, a + b + 1));
    std::memcpy(grown + a, tail, b + 1);
    return grown;
}

char* appendstring_ze(char* list, const char* text) {
    // An empty text is skipped because an empty entry would read as the list's closing NUL.
    if (!text || !*text) return list;
    size_t length = std::strlen(text);
    if (!list) {
        char* fresh = static_cast<char*>(std::calloc(1, length + 2));
        std::memcpy(fresh, text, length);
        return fresh;
    }
    size_t used = 0;
    while (list[used]) used += std::strlen(list + used) + 1;
    char* grown = static_cast<char*>(std::realloc(list, used + length + 2));
    std::memcpy(grown + used, text, length + 1);
    grown[used + length + 1] = '\0';
    return grown;
}

static char* ValidatedCopy(const char* text) {
    if (!text || !*text) return nullptr;
    std::string out;
    // Both directions share this check because the 8-bit encoding is UTF-8; a failed conversion
    // gives null.
    if (!platform::LocalToUTF8(text, out)) return nullptr;
    return CopyText(out.c_str());
}

char* utf8_to_str(const char* text) { return ValidatedCopy(text); }
char* str_to_utf8(const char* text) { return ValidatedCopy(text); }
