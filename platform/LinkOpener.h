#pragma once
// Opening a web or mail address, or a local page, in the user's default program.
// Main thread only (the opener is a process-wide setting that tests replace).
#include <functional>
#include <string>

// Opens `address` (UTF-8). Returns true when the opening program could be started,
// whatever it then does with the address.
using LinkOpener = std::function<bool(const std::string& address)>;

// Replaces the opener and returns the previous one; an empty function restores the
// default, which starts "xdg-open" with the address as its one argument (an argument
// vector, never a shell) and reaps it on a thread of its own.
LinkOpener SetLinkOpener(LinkOpener opener);

bool OpenLink(const std::string& address);

// As OpenLink; in addition, when the default opener's "xdg-open" ends in failure (it
// found nothing to open the address with, or could not be run at all), `whenFailed` is
// called on the thread that reaps it, which is never the main thread. A replaced opener
// reports through its result only.
using LinkFailed = std::function<void()>;
bool OpenLink(const std::string& address, LinkFailed whenFailed);
