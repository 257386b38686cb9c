#pragma once
// The authoring engine's own text types: `mstring`, an owned heap copy of a text, and
// `CConstString<N>`, a fixed-capacity text built printf-style and cut at N - 1
// characters. Plus plain helpers on NUL-terminated 8-bit texts. Whatever a helper
// returns is malloc'd and freed by the caller with free().
#include <cstdarg>
#include <cstdio>
#include <cstring>

class mstring {
public:
    explicit mstring(int size);          // a zeroed buffer of `size` bytes; none for size <= 0
    mstring(const char* text = nullptr);  // a copy; null gives an empty mstring
    mstring(const mstring& other);
    ~mstring();

    mstring& operator=(const char* text);
    mstring& operator=(const mstring& other) { return *this = other.m_sString; }
    // Appends `text` (null changes nothing).
    void Append(const char* text);

    const char* c_str() const { return m_sString ? m_sString : ""; }
    bool empty() const { return !m_sString || !*m_sString; }
    int size() const { return m_size; }

    char* m_sString = nullptr;  // owned, NUL-terminated, null when empty

private:
    int m_size = 0;
};

template <int N>
class CConstString {
public:
    CConstString() { std::memset(m_text, 0, N); }
    explicit CConstString(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        VFormat(format, args);
        va_end(args);
    }
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        VFormat(format, args);
        va_end(args);
    }
    // Appends as much of `text` as still fits.
    void append(const char* text) {
        if (!text) return;
        size_t used = std::strlen(m_text);
        size_t room = N - 1 - used;
        size_t add = std::strlen(text);
        if (add > room) add = room;
        std::memcpy(m_text + used, text, add);
        m_text[used + add] = '\0';
    }
    // Copies `text` only when it fits whole; otherwise the old content stays.
    CConstString& operator=(const char* text) {
        if (text && std::strlen(text) < static_cast<size_t>(N)) {
            std::memset(m_text, 0, N);
            std::memcpy(m_text, text, std::strlen(text));
        }
        return *this;
    }
    operator const char*() const { return m_text; }
    const char* c_str() const { return m_text; }
    char* data() { return m_text; }
    size_t length() const { return std::strlen(m_text); }

private:
    void VFormat(const char* format, va_list args) {
        std::memset(m_text, 0, N);
        if (format) std::vsnprintf(m_text, N, format, args);
    }
    char m_text[N];
};

// 1 when `a` is null; 0 for the same pointer; -1 when only `b` is null; else strcmp.
int safestrcmp(const char* a, const char* b);
// Grows malloc'd `text` by `tail` and returns it (the old pointer is invalid afterwards).
char* append_string(char* text, const char* tail);
// Appends `text` to a list of NUL-terminated texts closed by an extra NUL.
char* appendstring_ze(char* list, const char* text);
// UTF-8 <-> the system's 8-bit encoding (UTF-8 here: validated copies). Null for null,
// empty or malformed input.
char* utf8_to_str(const char* text);
char* str_to_utf8(const char* text);
