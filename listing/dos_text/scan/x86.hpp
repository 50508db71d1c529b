// The ways of x86-64 processors, picked at run time by pick_x86.cpp.
#pragma once

#include "listing/dos_text/scan/window_scan.hpp"

void scan_windows_sse2(const char* bytes, std::size_t count, text_window* windows);
