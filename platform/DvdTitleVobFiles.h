#pragma once
// Finding a DVD title's VOB files beside its IFO file.
#include <string>
#include <vector>

// The VOB files of the title whose IFO is `ifo_path`: the IFO's name up to the
// character before its last "." followed by 1, 2, ... and ".vob" (VTS_01_0.IFO gives
// VTS_01_1.VOB, VTS_01_2.VOB, ...), matched without regard to case, taken in order up to
// the first one missing, at most 255.
std::vector<std::string> DvdTitleVobFiles(const std::string& ifo_path);
