// The console: clearing the screen and writing messages as DOS text.
#pragma once

#include <string_view>

// Clears the screen and homes the cursor, but only on a terminal that takes
// control codes: a redirected run must not put them into a file or a pipe.
void clear_console();

// Writes text to standard output followed by `name` exactly as given (never
// read as a format), each "\n" of either as CR LF. A message that cannot be
// written changes nothing else: the exit status already tells.
void write_console(std::string_view text, std::string_view name = {});
