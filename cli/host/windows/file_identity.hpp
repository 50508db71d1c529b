// Windows only: telling two open files apart.
#pragma once

#include <windows.h>

// True only when both files' indexes can be read and differ, whatever volumes
// they are said to be on: a file that cannot be told apart from the listing
// must not be emptied.
bool known_to_be_other_files(HANDLE a, HANDLE b);
