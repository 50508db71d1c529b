/*
 * Writes to standard output through a dos_text_writer over a stack buffer, flushed before each
 * function returns because the buffer ends with it.
 */
#include "cli/host/console.hpp"

#include "listing/dos_text/writer.hpp"
#include "cli/host/files.hpp"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

void clear_console()
{
    const char* term = std::getenv("TERM");
    // In a file, a pipe or a dumb terminal the escape codes would be stray bytes.
    if (!isatty(STDOUT_FILENO) || term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0)
        return;
    char storage[16];
    dos_text_writer console = open_dos_text_writer(file_sink(STDOUT_FILENO), storage, sizeof storage);
    // Homes the cursor, then erases the screen: 7 bytes, within the 16 of storage.
    write_bytes(console, "\x1b[H\x1b[2J");
    flush(console);
}

void write_console(std::string_view text, std::string_view name)
{
    // On the stack: a message must go out even when memory has run out.
    char storage[512];
    dos_text_writer console = open_dos_text_writer(file_sink(STDOUT_FILENO), storage, sizeof storage);
    write_text(console, text);
    write_text(console, name);
    flush(console);
}
