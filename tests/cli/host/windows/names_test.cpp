// Windows unit tests: the names the run opens, and the identity check before
// the output is emptied.
#include "cli/host/files.hpp"
#include "cli/host/process.hpp"
#include "cli/host/windows/file_identity.hpp"
#include "cli/host/windows/long_paths.hpp"
#include "cli/host/windows/wtf8_names.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <io.h>

namespace {

// Each check with the sentence that says what it holds to.
void expect(bool ok, const char* what)
{
    EXPECT_TRUE(ok) << what;
}

TEST(windows, names_survive_the_trip_through_wtf8)
{
    const std::wstring names[] = {
        L"plain.lst",
        L"Pfad-\u00e4\u00f6\u00fc-\u65e5\u672c.lst",
        L"emoji-\U0001F600.lst",
        std::wstring(L"a") + wchar_t(0xD800) + L"b.lst",  // unpaired surrogates, as NTFS allows
        std::wstring(L"a") + wchar_t(0xDC00) + L"b.lst",
        std::wstring(L"end") + wchar_t(0xDBFF),
    };
    for (const std::wstring& name : names)
        expect(wide_from_wtf8(wtf8_from_wide(name)) == name, "a name comes back exactly");
    expect(wtf8_from_wide(names[3]) != wtf8_from_wide(names[4]),
           "two unpaired surrogates stay two names");
    expect(wtf8_from_wide(L"\u00e4") == "\xc3\xa4", "paired text is plain UTF-8");
    expect(wtf8_from_wide(names[2]) == "emoji-\xf0\x9f\x98\x80.lst", "a surrogate pair is one character");

    // Each side of the edges of the encodings, both ways.
    const struct {
        std::wstring wide;
        const char* wtf8;
    } edges[] = {
        {L"\u007f", "\x7f"},
        {L"\u0080", "\xc2\x80"},
        {L"\u07ff", "\xdf\xbf"},
        {L"\u0800", "\xe0\xa0\x80"},
        {L"\uffff", "\xef\xbf\xbf"},
        {L"\U00010000", "\xf0\x90\x80\x80"},
        {L"\U0010ffff", "\xf4\x8f\xbf\xbf"},
        {std::wstring(1, wchar_t(0xD7FF)), "\xed\x9f\xbf"},
        {std::wstring(1, wchar_t(0xDBFF)), "\xed\xaf\xbf"},
        {std::wstring(1, wchar_t(0xDC00)), "\xed\xb0\x80"},
        {std::wstring(1, wchar_t(0xE000)), "\xee\x80\x80"},
    };
    for (const auto& edge : edges) {
        expect(wtf8_from_wide(edge.wide) == edge.wtf8, "an edge of the encodings in WTF-8");
        expect(wide_from_wtf8(edge.wtf8) == edge.wide, "and back");
    }
}

TEST(windows, long_names_are_opened_in_the_extended_form)
{
    expect(extended_length_form(L"C:\\a\\b.lst") == L"\\\\?\\C:\\a\\b.lst", "drive path");
    expect(extended_length_form(L"\\\\server\\share\\b.lst") == L"\\\\?\\UNC\\server\\share\\b.lst",
           "UNC path");
    expect(extended_length_form(L"\\\\?\\C:\\b.lst") == L"\\\\?\\C:\\b.lst", "already extended");
    expect(name_to_open(L"short.lst") == L"short.lst", "a short name is used as typed");

    const std::wstring folder(200, L'f');
    const std::wstring long_name = folder + L"/../" + folder + L"/" + std::wstring(100, L'n') + L".lst";
    const std::wstring opened = name_to_open(long_name);
    expect(opened.compare(0, 4, L"\\\\?\\") == 0, "a long name gets the \\\\?\\ form");
    expect(opened.find(L'/') == std::wstring::npos && opened.find(L"\\..\\") == std::wstring::npos,
           "with its slashes and .. resolved");
    expect(opened.size() > folder.size() + 100 && opened.compare(opened.size() - 104, 104,
                                                                  std::wstring(100, L'n') + L".lst") == 0,
           "ending in the name typed");
}

// The root a name starts with, in every form: a name right after it is in
// that root folder.
TEST(windows, roots_in_every_form)
{
    const struct {
        const char* name;
        std::size_t root;
    } roots[] = {
        {"KORVEX.VDX", 0},
        {"sub\\KORVEX.VDX", 0},
        {"C:KORVEX.VDX", 0},
        {"\\KORVEX.VDX", 1},
        {"/KORVEX.VDX", 1},
        {"C:\\KORVEX.VDX", 3},
        {"C:/KORVEX.VDX", 3},
        {"\\\\?\\C:\\KORVEX.VDX", 7},
        {"\\\\.\\C:\\KORVEX.VDX", 7},
        {"\\\\?\\UNC\\server\\share\\KORVEX.VDX", 21},
        {"\\\\?\\unc\\server\\share\\KORVEX.VDX", 21},
        {"\\\\server\\share\\KORVEX.VDX", 15},
        {"//server/share/KORVEX.VDX", 15},
        {"\\\\?\\Volume{0}\\KORVEX.VDX", 14},
        {"\\\\server", 0},
        {"\\\\?\\UNC\\server", 0},
    };
    for (const auto& row : roots)
        expect(root_length(row.name) == row.root, row.name);
}

// What decides is the length of the full path, not of the name typed: a short
// name in a deep folder passes the limit too.
TEST(windows, the_full_path_decides_the_extended_form)
{
    const std::wstring deep = L"C:\\" + std::wstring(300, L'd') + L"\\";
    expect(name_to_open_for(L"a.lst", deep + L"a.lst") == L"\\\\?\\" + deep + L"a.lst",
           "a short name in a deep folder gets the \\\\?\\ form");
    expect(name_to_open_for(L"a.lst", L"C:\\work\\a.lst") == L"a.lst", "a short full path keeps the name typed");
    expect(name_to_open_for(L"a.lst", L"") == L"a.lst", "no full path: the name typed");

    // The same through the current folder itself, where wine lets it be deep.
    wchar_t before[4096];
    GetCurrentDirectoryW(4096, before);
    std::wstring folder = L"\\\\?\\" + std::wstring(before);
    bool made = true;
    for (int i = 0; i < 3 && made; ++i) {
        folder += L"\\" + std::wstring(100, wchar_t(L'a' + i));
        made = CreateDirectoryW(folder.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
    }
    if (made && SetCurrentDirectoryW(folder.c_str()) != 0) {
        expect(name_to_open(L"short.lst").compare(0, 4, L"\\\\?\\") == 0,
               "a short name in a deep current folder gets the \\\\?\\ form");
        SetCurrentDirectoryW(before);
    }
}

// A refused output leaves nothing behind: here the listing cannot be told
// apart from anything (its handle is not valid).
TEST(windows, a_refused_output_creates_nothing)
{
    const wchar_t* name = L"refused-output.tmp";
    DeleteFileW(name);
    const int fd = open_output("refused-output.tmp", "korvex.vdx", -1);
    if (fd >= 0)
        _close(fd);
    expect(fd >= 0 || GetFileAttributesW(name) == INVALID_FILE_ATTRIBUTES, "refused, and no file made");
    DeleteFileW(name);

    HANDLE held = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(held, "kept", 4, &written, nullptr);
    CloseHandle(held);
    expect(open_output("refused-output.tmp", "korvex.vdx", -1) < 0, "an existing file is refused");
    WIN32_FILE_ATTRIBUTE_DATA data;
    expect(GetFileAttributesExW(name, GetFileExInfoStandard, &data) != 0 && data.nFileSizeLow == 4,
           "and is not emptied");
    DeleteFileW(name);
}

// A drive with no disk must fail the open or write, not wait on a dialog box.
TEST(windows, critical_errors_fail_without_a_dialog)
{
    prepare_process();
    const UINT mode = SetErrorMode(0);
    SetErrorMode(mode);
    expect((mode & SEM_FAILCRITICALERRORS) != 0, "critical errors fail at once");
}

TEST(windows, files_that_cannot_be_told_apart_are_not_other_files)
{
    const wchar_t* name = L"identity-check.tmp";
    HANDLE a = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE b = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    expect(a != INVALID_HANDLE_VALUE && b != INVALID_HANDLE_VALUE, "the scratch file opens");
    expect(!known_to_be_other_files(a, b), "one file twice is not two files");
    expect(!known_to_be_other_files(a, INVALID_HANDLE_VALUE), "no identity, no emptying");
    expect(!known_to_be_other_files(INVALID_HANDLE_VALUE, a), "no identity, no emptying either way");
    CloseHandle(a);
    CloseHandle(b);
    DeleteFileW(name);
}

} // namespace
