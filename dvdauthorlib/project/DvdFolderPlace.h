#pragma once
// Puts a DVD authored in a work folder into the folder the user chose, replacing the DVD
// that folder held only at this moment, when the new one is whole.
//
// `built` holds dvdauthor's VIDEO_TS (and AUDIO_TS); it must lie on the same file system
// as `destination` (beside it), so that every move is a rename. The destination is made
// (0777, less the umask) when it is missing. An earlier VIDEO_TS there is exchanged with
// the new one in one step, so no moment leaves the destination without a whole DVD; it
// ends in `built`, which the caller removes. A file system that cannot exchange gets two
// renames, the earlier VIDEO_TS put back when the second fails, or by the next start when
// the process is killed between them (EarlierDvdAside.h). An AUDIO_TS is moved
// only into a destination that has none (it is empty; a DVD plays without it).
//
// False with the reason (the system's words) in *why when the new VIDEO_TS is not in
// place; the destination is then as it was. Any thread.
#include <string>

bool PutDvdFolderInPlace(const std::string& built, const std::string& destination, std::string* why);
