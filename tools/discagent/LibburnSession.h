#pragma once
// libburn is started once per agent process, by whichever part needs it first (the drive
// list of the real drives or a burn), and shut down when the process exits.
#include <string>

// True once libburn runs; false with *error when it cannot start.
bool EnsureLibburn(std::string* error);
