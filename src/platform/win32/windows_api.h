#pragma once

// <windows.h> for every Win32 file of the program and its tests.
#include <windows.h>
