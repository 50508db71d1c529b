/*
 * Converts names between UTF-16 and WTF-8, a character at a time. wide_from_wtf8 repeats
 * next_wide_units, which moves the caller's position itself, so whole names and pieces share one
 * decoder. Neither direction reports an error: the decoder goes by the lead byte and expects
 * sequences as the encoder writes them.
 */
#include "cli/host/windows/wtf8_names.hpp"

std::string wtf8_from_wide(const std::wstring& wide)
{
    std::string out;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        unsigned long c = static_cast<unsigned short>(wide[i]);
        // Only a high surrogate with a low one after it is joined: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. A lone one keeps its value and takes the three-byte form
        // below.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
            const unsigned long low = static_cast<unsigned short>(wide[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::size_t next_wide_units(const char*& at, const char* end, wchar_t* out)
{
    // Read before `end` is looked at, so `at` must be below `end`.
    const auto lead = static_cast<unsigned char>(*at);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned long c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    std::size_t n = 1;
    // A sequence cut off by `end` stops there; n is at least 1, so a caller's loop moves on.
    for (; n < length && at + n < end; ++n)
        c = (c << 6) | (static_cast<unsigned char>(at[n]) & 0x3F);
    at += n;
    if (c >= 0x10000) {
        c -= 0x10000;
        out[0] = static_cast<wchar_t>(0xD800 + (c >> 10));
        out[1] = static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        return 2;
    }
    out[0] = static_cast<wchar_t>(c);
    return 1;
}

std::wstring wide_from_wtf8(const std::string& wtf8)
{
    std::wstring out;
    const char* const end = wtf8.data() + wtf8.size();
    for (const char* at = wtf8.data(); at < end;) {
        wchar_t units[2];
        // The units are filled in before append runs, as its arguments are evaluated first.
        out.append(units, next_wide_units(at, end, units));
    }
    return out;
}
