// The table of the run's behaviours (tests/behaviours/NAME.txt, described in
// its README.md), read as it holds on one host.
#pragma once

#include "support/conversion_cases.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// One row file as one host sees it. Values stay encoded as written; behaviour_bytes decodes them
// later and uses tests_dir to find a file named by @PATH.
struct behaviour {
    std::string name;
    bool holds = false;  // on the host it was read for
    // Each key's values as written, the host's own variant where it has one.
    std::map<std::string, std::vector<std::string>> values;
    std::filesystem::path tests_dir;  // where @conversions/... is found

    // A key without a line gives a shared empty list, so callers can loop over it unchecked, and
    // the lookup adds nothing to the map. The reference lasts only as long as the row is
    // unchanged.
    const std::vector<std::string>& operator[](const std::string& key) const
    {
        static const std::vector<std::string> none;
        const auto found = values.find(key);
        return found == values.end() ? none : found->second;
    }
};

// Whether a selector list ("windows,dos") names `host` (dos: dosbox and dosbox-x).
inline bool behaviour_selects(const std::string& selectors, const std::string& host)
{
    for (std::size_t start = 0; start <= selectors.size();) {
        // min turns npos into the list's length, so the step past the last comma ends the loop;
        // npos + 1 would wrap to 0 and start over.
        std::size_t comma = std::min(selectors.find(',', start), selectors.size());
        const std::string selector = selectors.substr(start, comma - start);
        // rfind from position 0 is a prefix test, so "dos" takes in each host whose name starts
        // with "dosbox".
        if (selector == host || (selector == "dos" && host.rfind("dosbox", 0) == 0))
            return true;
        start = comma + 1;
    }
    return false;
}

// Splits at single spaces.
inline std::vector<std::string> behaviour_words(const std::string& written)
{
    std::vector<std::string> words;
    if (written.empty())
        return words;
    // Two spaces in a row give an empty word between them: "a", two spaces, "b" makes three words.
    for (std::size_t start = 0;;) {
        const std::size_t space = written.find(' ', start);
        words.push_back(written.substr(start, space - start));
        if (space == std::string::npos)
            return words;
        start = space + 1;
    }
}

inline void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    // Steps over the text just put in, so a replacement that contains `from` is not replaced
    // again. `from` must not be empty, as an empty string is found at every position.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

// The bytes a value as written stands for; @PATH is a file's under tests/.
inline std::string behaviour_bytes(const behaviour& row, std::string v)
{
    // The file's bytes are returned as they are, with no <...> in them decoded.
    if (!v.empty() && v[0] == '@')
        return file_bytes(row.tests_dir / v.substr(1));
    // These come before the repeats so that a repeat can hold one: <3*<CR>> becomes three CRs.
    // <LT> and <GT> come last, so the brackets they give are never read as a code: "<LT>CR>" ends
    // as the literal text "<CR>".
    replace_all(v, "<CRLF>", "\r\n");
    replace_all(v, "<CR>", "\r");
    replace_all(v, "<LF>", "\n");
    replace_all(v, "<SUB>", "\x1a");
    replace_all(v, "<SP>", " ");
    replace_all(v, "<TAB>", "\t");
    // <N*TEXT>, TEXT without < or >.
    for (std::size_t open = 0; (open = v.find('<', open)) != std::string::npos;) {
        const std::size_t star = v.find('*', open), close = v.find('>', open);
        const std::size_t inner_open = v.find('<', open + 1);
        // What is not digits, a star and a bracket-free text stays as written, and the search
        // moves on by one byte. The digits must run right up to the star, and there must be at
        // least one, or stoul would throw.
        if (star == std::string::npos || close == std::string::npos || star > close ||
            (inner_open != std::string::npos && inner_open < close) ||
            v.find_first_not_of("0123456789", open + 1) != star || star == open + 1) {
            ++open;
            continue;
        }
        const std::size_t count = std::stoul(v.substr(open + 1, star - open - 1));
        const std::string text = v.substr(star + 1, close - star - 1);
        // Doubled up to the size, as rows repeat a byte millions of times.
        std::string repeated = count > 0 ? text : std::string();
        if (!text.empty()) {
            while (repeated.size() * 2 <= count * text.size())
                repeated += repeated;
            // Fills the rest from the front of the doubled text: for <5*ab> doubling stops at 8
            // bytes, since 16 would pass the 10 wanted, and 2 more are added here.
            repeated += repeated.substr(0, count * text.size() - repeated.size());
        }
        v.replace(open, close + 1 - open, repeated);
        open += repeated.size();
    }
    replace_all(v, "<LT>", "<");
    replace_all(v, "<GT>", ">");
    return v;
}

inline behaviour read_behaviour(const std::filesystem::path& file, const std::string& host)
{
    behaviour row;
    row.name = file.stem().string();
    row.tests_dir = file.parent_path().parent_path();
    // Kept apart until the whole file is read, so a host's own lines win wherever they stand in
    // it.
    std::map<std::string, std::vector<std::string>> plain, own;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t space = line.find(' ');
        std::string key = line.substr(0, space);
        // A key with no space after it still counts as present, with one empty value.
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        const std::size_t at = key.find('@');
        if (at == std::string::npos) {
            plain[key].push_back(value);
        } else if (behaviour_selects(key.substr(at + 1), host)) {
            // All the lines that select the host add up: on dosbox, KEY@dos and KEY@dosbox both
            // give a value.
            own[key.substr(0, at)].push_back(value);
        }
    }
    row.values = plain;
    // The host's values replace the plain ones instead of joining them: plain "KEY a" and "KEY@dos
    // b" leave only b on dosbox.
    for (const auto& [key, values] : own)
        row.values[key] = values;
    // Only the plain hosts lines count, and a row without one holds nowhere. Looking the key up
    // here may add it to plain, but row.values was copied before that.
    for (const std::string& hosts : plain["hosts"])
        for (const std::string& named : behaviour_words(hosts))
            row.holds = row.holds || behaviour_selects(named, host);
    return row;
}

// The rows that hold on `host`, by name.
inline std::vector<behaviour> read_behaviours(const std::filesystem::path& folder, const std::string& host)
{
    std::vector<behaviour> rows;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".txt") {
            behaviour row = read_behaviour(entry.path(), host);
            if (row.holds)
                rows.push_back(row);
        }
    // A directory is listed in no set order, so sorting keeps the rows in the same order on each
    // run.
    std::sort(rows.begin(), rows.end(), [](const behaviour& a, const behaviour& b) { return a.name < b.name; });
    return rows;
}
