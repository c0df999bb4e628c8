#pragma once

// <windows.h> for every Win32 file of the program and its tests, without its
// SetCurrentDirectory macro: that would rename FileSystem::SetCurrentDirectory
// wherever the two meet, and files compiled together in one batch would
// disagree on the method's name.
#include <windows.h>
#undef SetCurrentDirectory
