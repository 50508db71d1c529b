#include "cli/host/console.hpp"

#include "listing/dos_text/writer.hpp"
#include "cli/host/files.hpp"
#include "cli/host/windows/wtf8_names.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

namespace {

// Where standard output is a console, it can be cleared and takes UTF-16.
bool stdout_is_console(HANDLE& out)
{
    out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return out != INVALID_HANDLE_VALUE && out != nullptr && GetConsoleMode(out, &mode) != 0;
}

// A name's line ends as CR LF, like the rest of the console's text.
std::string with_dos_line_ends(std::string_view name)
{
    std::string out;
    for (char c : name) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

void clear_console()
{
    HANDLE out;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!stdout_is_console(out) || !GetConsoleScreenBufferInfo(out, &info))
        return;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home{0, 0};
    DWORD written = 0;
    FillConsoleOutputCharacterW(out, L' ', cells, home, &written);
    FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &written);
    SetConsoleCursorPosition(out, home);
}

void write_console(std::string_view text, std::string_view name)
{
    // The C runtime would turn each LF into CR LF once more: the messages
    // carry their own CR LF, so standard output is binary.
    _setmode(1, _O_BINARY);
    dos_text_writer console = open_dos_text_writer(file_sink(1), 512);
    write_text(console, text);
    flush(console);
    if (name.empty())
        return;
    const std::string shown = with_dos_line_ends(name);
    HANDLE out;
    if (stdout_is_console(out)) {
        const std::wstring wide = wide_from_wtf8(shown);
        DWORD written = 0;
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    write_bytes(console, console_bytes_from_wtf8(shown));
    flush(console);
}
