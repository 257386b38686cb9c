#pragma once
// File, folder and disk utility functions.
//
// Every function returns 0 on success and -1 on failure, and writes its failure
// messages, framed by line feeds, on standard error. Outputs go into buffers the
// caller supplies. All of them are safe to call from any thread.
#include <cstdint>
#include <sys/types.h>

// Reads at most `size` bytes from the start of the file; *outLength gets what was read.
// Fails when nothing could be read (an empty file fails too).
int AutoReadFile(const char* path, char* buffer, int size, int* outLength);

// Creates or empties the file and writes exactly `length` bytes. `mode` is the permission
// for a newly created file (the process umask applies).
int AutoWriteFile(const char* path, const char* data, int length, mode_t mode = 0666);

int AutoGetFileSize(const char* path, uint64_t* size);

// The st_mode bits of the path (not following a final symbolic link), or -1.
int AutoJudgePathType(const char* path);

// Makes every folder of the folder part of `filePath` (the text before its last "/").
// `filePath` is not changed.
int AutoCreateFileDir(char* filePath);

// Bytes available to the user on the volume that holds the path.
int AutoFreeSpaceByPath(const char* path, uint64_t* freeBytes);

// Bytes a file or folder tree occupies on disk: allocated blocks, each hard-linked file
// counted once, symbolic links not followed, rounded up to whole KiB (what "du -ck"
// reports). Fails when any part of the tree cannot be read.
int AutoGetPathSize(const char* path, uint64_t* bytes);

// The executable of an application bundle, from its Contents/Info.plist: 0 with its path,
// -1 with an empty `out` when none is named there; see the .cpp.
int AutoGetMacExeNameByDir(const char* bundlePath, char* out, int outSize);

// Local 8-bit text (UTF-8 here) to NUL-terminated UTF-8 that fits in outSize bytes.
int AutoToolsMacLocalToUTF8(const char* text, char* out, int outSize);

// UTF-16 (lengthBytes / 2 code units, machine byte order) to NUL-terminated UTF-8.
int AutoToolsUnicodeToUTF8(const void* text, unsigned lengthBytes, char* out, int outSize);
