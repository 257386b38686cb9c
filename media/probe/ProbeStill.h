#pragma once
// Whether a file's video moves. A picture file (a PNG, a JPEG...) or a picture attached
// to sound opens as a video stream of one picture; as a title it would be a disc title of
// no length, so adding it is refused.
struct av_file_s;

// True when the first video stream of `file` holds no moving pictures: the file is read by
// one of the media library's single-picture readers, the stream is a picture attached to
// sound (cover art) or marked as still pictures, or it ends after its first picture. The
// decoder of the stream must be open and the first picture taken: the check decodes on
// from there. False for a file without video (nothing to judge) and on a decoding error.
bool av_video_is_still(av_file_s* file);
