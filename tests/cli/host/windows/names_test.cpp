// Windows unit tests without GoogleTest (none is packaged for mingw-w64): the
// names the run opens, and the identity check before the output is emptied.
// Prints each failure; exits with 1 if there was one.
#include "cli/host/windows/file_identity.hpp"
#include "cli/host/windows/wtf8_names.hpp"

#include <cstdio>
#include <string>

namespace {

int failures = 0;

void expect(bool ok, const char* what)
{
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

void names_survive_the_trip_through_wtf8()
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
}

void long_names_are_opened_in_the_extended_form()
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

void files_that_cannot_be_told_apart_are_not_other_files()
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

int main()
{
    names_survive_the_trip_through_wtf8();
    long_names_are_opened_in_the_extended_form();
    files_that_cannot_be_told_apart_are_not_other_files();
    if (failures == 0)
        std::printf("all passed\n");
    return failures == 0 ? 0 : 1;
}
