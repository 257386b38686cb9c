#pragma once
// The texts the title list shows for a title, taken from its path and its file. Each
// fills one field of the title and leaves the others alone; the project calls them when
// it opens a title.
class TitleFile;

// The file name without its folder and its extension: /x/movie.avi gives movie. A dot
// in a folder name does not shorten the name (/a.b/clip gives clip).
void TitleFileSetDisplayName(TitleFile* title);

// The text after the path's last "." in capitals (/x/movie.avi gives AVI); empty when the
// path has no ".". The dot may lie in a folder name: /a.b/clip gives B/CLIP.
void TitleFileSetType(TitleFile* title);

// The file's modification time in UTC as "2007-6-14 10:03:22"; empty when it cannot be
// read.
void TitleFileSetCreateTime(TitleFile* title);

// Changes the text to capitals in place and returns it.
char* TitleTextToUpper(char* text);
