// The path list of a listing, done the slow, obvious way and sharing no code
// with the tool: the one model of the format that the unit tests, the fuzzer
// and the DOS suite's large listing are checked against. Ctrl-Z ends the
// text, every CR goes, lines under two characters are skipped, a line with a
// backslash is the prefix (with a backslash added where it ends in none),
// and any other line is written as prefix + name + CR LF.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

inline std::string model_path_list(std::string_view bytes)
{
    std::string text;
    for (char c : bytes) {
        if (c == 0x1A)
            break;
        if (c != '\r')
            text += c;
    }
    std::string out, prefix;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lf = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, lf - start);
        start = lf + 1;
        if (line.size() < 2)
            continue;
        if (line.find('\\') != std::string::npos) {
            prefix = line;
            if (prefix.back() != '\\')
                prefix += '\\';
        } else {
            out += prefix + line + "\r\n";
        }
    }
    return out;
}
