#include "cli/host/console.hpp"

#include "listing/dos_text/writer.hpp"
#include "cli/host/files.hpp"
#include "cli/host/windows/wtf8_names.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>


namespace {

// Where standard output is a console, it can be cleared and takes UTF-16.
bool stdout_is_console(HANDLE& out)
{
    out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return out != INVALID_HANDLE_VALUE && out != nullptr && GetConsoleMode(out, &mode) != 0;
}

// Writes a piece of the name: UTF-16 to a console; to a file or pipe, in the
// console's code page, where what it cannot show becomes a stand-in.
void write_wide(dos_text_writer& console, HANDLE out, bool to_console, const wchar_t* wide, std::size_t length)
{
    if (length == 0)
        return;
    if (to_console) {
        DWORD written = 0;
        WriteConsoleW(out, wide, static_cast<DWORD>(length), &written, nullptr);
        return;
    }
    UINT code_page = GetConsoleOutputCP();
    if (code_page == 0)
        code_page = GetACP();
    char bytes[4 * 64];
    const int n = WideCharToMultiByte(code_page, 0, wide, static_cast<int>(length), bytes, sizeof bytes,
                                      nullptr, nullptr);
    if (n > 0)
        write_bytes(console, std::string_view(bytes, static_cast<std::size_t>(n)));
    flush(console);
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
    // On the stack, and the name in pieces: a message must go out even when
    // memory has run out.
    char storage[512];
    dos_text_writer console = open_dos_text_writer(file_sink(1), storage, sizeof storage);
    write_text(console, text);
    flush(console);
    HANDLE out;
    const bool to_console = stdout_is_console(out);
    // The name's line ends as CR LF, like the rest of the console's text.
    wchar_t wide[64];
    std::size_t length = 0;
    const char* const end = name.data() + name.size();
    for (const char* at = name.data(); at < end;) {
        if (length + 3 > sizeof wide / sizeof wide[0]) {
            write_wide(console, out, to_console, wide, length);
            length = 0;
        }
        if (*at == '\n')
            wide[length++] = L'\r';
        length += next_wide_units(at, end, wide + length);
    }
    write_wide(console, out, to_console, wide, length);
}
