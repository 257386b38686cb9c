#pragma once
// Files the isolated probe tool refused. Opening a file in-process (the preview player)
// may crash the application where the probe tool only lost its own process, so a file
// refused once is never opened here again. Files are known by device and inode, so
// another name for the same file is refused as well. Any thread.

// Records that the probe tool refused the file `path` names now.
void media_note_probe_refusal(const char* path);

// True when the file `path` names was refused by the probe tool.
bool media_probe_refused(const char* path);
