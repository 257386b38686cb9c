#pragma once
// The earlier VIDEO_TS of a DVD folder destination, set aside in the work folder beside it
// while the new one takes its name, where the file system cannot exchange the two in one
// rename (DvdFolderPlace.h). A run killed between the two renames leaves the destination
// without a VIDEO_TS and the earlier one in the work folder, which the next start removes:
// that start puts the earlier one back first, so the destination again holds a whole DVD.
// Any thread.
#include <string>

// Notes `destination` in `workFolder`, then moves its VIDEO_TS there. False (errno set)
// when the VIDEO_TS did not move.
bool SetEarlierDvdAside(const std::string& workFolder, const std::string& destination);

// Moves the VIDEO_TS set aside in `workFolder` back into the destination noted with it,
// only when the destination has no VIDEO_TS (the new one never took its place). True when
// it was put back.
bool PutEarlierDvdBack(const std::string& workFolder);
