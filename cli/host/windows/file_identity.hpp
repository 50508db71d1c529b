// Windows only: telling two open files apart.
#pragma once

#include <windows.h>

// True only when both files' identities (volume serial and file index) can be
// read and differ: a file that cannot be told apart from the listing must not
// be emptied.
bool known_to_be_other_files(HANDLE a, HANDLE b);
