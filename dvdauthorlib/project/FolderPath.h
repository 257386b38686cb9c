#pragma once
// Folder paths as the project keeps them.
#include <string>

// The path without one trailing slash ("/" stays "/"); null gives "".
std::string WithoutTrailingSlash(const char* folder);
