// The files of a run: finding and opening the listing, opening the output.
#pragma once

#include <string>

// Opens the listing for reading: `name` itself when it exists, otherwise the
// entry of the current folder whose name equals it ignoring ASCII letter case
// (the first in byte order when there are several), as DOS would find it.
// Stores the name actually opened in `opened_name`. Returns -1 when there is
// no such file or it is a folder.
int open_listing(const char* name, std::string& opened_name);

// Opens the output for writing, created when missing, then empties it. Refuses
// (returns -1, nothing touched) when it is the listing itself under any name or
// link, since emptying it would destroy the listing before it is read.
int open_output(const char* name, int listing_fd);

// Closes a file; false if the close reported an error (data may be lost).
bool close_file(int fd);
