#pragma once
// The JPEG converter's own small logger. Its default handler discards everything, so
// the converter is silent unless a handler is installed. Process-wide, unlocked.
typedef void (*lg_handler_t)(int level, const char* text);

enum { LG_DEBUG = 1, LG_INFO = 2, LG_WARN = 3, LG_ERROR = 4 };

void lg_log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void lg_debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void lg_info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void lg_warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void lg_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Installs `handler` (null restores the silent default) and returns the previous one.
lg_handler_t lg_set_handler(lg_handler_t handler);
void default_lg_handler(int level, const char* text);
