/*
 * Formats each log message with printf rules and passes the text and its level to one process-wide
 * handler. The handler starts as the silent default, and lg_set_handler swaps it without ever
 * leaving it null.
 */
#include "Jpeg2YuvLog.h"

#include <cstdarg>
#include <cstdio>

static lg_handler_t g_handler = default_lg_handler;

void default_lg_handler(int, const char*) {}

lg_handler_t lg_set_handler(lg_handler_t handler) {
    lg_handler_t previous = g_handler;
    g_handler = handler ? handler : default_lg_handler;
    return previous;
}

static void Emit(int level, const char* format, va_list args) {
    char text[1024];
    // A message longer than 1023 characters is cut off; vsnprintf still ends the text with a
    // terminator, so the handler always gets a complete string.
    vsnprintf(text, sizeof text, format, args);
    g_handler(level, text);
}

#define LG_FORWARD(level)          \
    va_list args;                  \
    va_start(args, format);        \
    Emit(level, format, args);     \
    va_end(args)

void lg_log(int level, const char* format, ...) { LG_FORWARD(level); }
void lg_debug(const char* format, ...) { LG_FORWARD(LG_DEBUG); }
void lg_info(const char* format, ...) { LG_FORWARD(LG_INFO); }
void lg_warn(const char* format, ...) { LG_FORWARD(LG_WARN); }
void lg_error(const char* format, ...) { LG_FORWARD(LG_ERROR); }
