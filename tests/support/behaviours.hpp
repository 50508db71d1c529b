// The table of the run's behaviours (tests/behaviours/NAME.txt, described in
// its README.md): the one reader of its rows, for every host's runner. It is
// strict: a key, host or selector it does not know, or a row without one
// status and a run, is an error (behaviour_error), never a line dropped.
#pragma once

#include "support/conversion_cases.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct behaviour_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline const std::vector<std::string>& behaviour_hosts()
{
    static const std::vector<std::string> hosts{"posix", "windows", "dosbox", "dosbox-x"};
    return hosts;
}

inline const std::vector<std::string>& behaviour_keys()
{
    static const std::vector<std::string> keys{"hosts", "file", "folder", "run", "status", "console", "after", "names"};
    return keys;
}

inline bool behaviour_is_one_of(const std::string& word, const std::vector<std::string>& known)
{
    return std::find(known.begin(), known.end(), word) != known.end();
}

// Splits at single spaces; "" is no word.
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

// Whether a selector list ("windows,dos") names `host` (dos: dosbox and
// dosbox-x); a selector that is no host is an error.
inline bool behaviour_selects(const std::string& selectors, const std::string& host)
{
    bool selected = false;
    for (std::size_t start = 0; start <= selectors.size();) {
        const std::size_t comma = std::min(selectors.find(',', start), selectors.size());
        const std::string selector = selectors.substr(start, comma - start);
        if (selector != "dos" && !behaviour_is_one_of(selector, behaviour_hosts()))
            throw behaviour_error("no host '" + selector + "'");
        selected = selected || selector == host || (selector == "dos" && host.rfind("dosbox", 0) == 0);
        start = comma + 1;
    }
    return selected;
}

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
    if (!v.empty() && v[0] == '@') {
        const std::filesystem::path from = row.tests_dir / v.substr(1);
        if (!std::filesystem::is_regular_file(from))
            throw behaviour_error(row.name + ": no file " + from.string());
        return file_bytes(from);
    }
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
            repeated += repeated.substr(0, count * text.size() - repeated.size());
        }
        v.replace(open, close + 1 - open, repeated);
        open += repeated.size();
    }
    replace_all(v, "<LT>", "<");
    replace_all(v, "<GT>", ">");
    return v;
}

// Reads a row as it holds on `host`; throws behaviour_error, naming the row
// and the line, for anything it does not know.
inline behaviour read_behaviour(const std::filesystem::path& file, const std::string& host)
{
    if (!behaviour_is_one_of(host, behaviour_hosts()))
        throw behaviour_error("no host '" + host + "' to read the behaviours for");
    behaviour row;
    row.name = file.stem().string();
    row.tests_dir = file.parent_path().parent_path();
    std::map<std::string, std::vector<std::string>> plain, own;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw behaviour_error("cannot read " + file.string());
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = file.string() + ":" + std::to_string(number) + ": ";
        const std::size_t space = line.find(' ');
        const std::string key_and_selectors = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        const std::size_t at = key_and_selectors.find('@');
        const std::string key = key_and_selectors.substr(0, at);
        if (!behaviour_is_one_of(key, behaviour_keys()))
            throw behaviour_error(where + "no key '" + key + "'");
        try {
            if (at == std::string::npos) {
                plain[key].push_back(value);
            } else if (key == "hosts") {
                throw behaviour_error("hosts holds on every host");
            } else if (behaviour_selects(key_and_selectors.substr(at + 1), host)) {
                own[key].push_back(value);
            }
            if (key == "hosts")
                for (const std::string& named : behaviour_words(value))
                    row.holds = behaviour_selects(named, host) || row.holds;
        } catch (const behaviour_error& e) {
            throw behaviour_error(where + e.what());
        }
    }
    row.values = plain;
    for (const auto& [key, values] : own)
        row.values[key] = values;
    if (row.holds) {
        const auto& status = row["status"];
        if (status.size() != 1 || (status[0] != "0" && status[0] != "1"))
            throw behaviour_error(file.string() + ": a row needs one status, 0 or 1, on " + host);
        if (row["run"].empty())
            throw behaviour_error(file.string() + ": a row needs a run on " + host);
        if (row["console"].size() > 1 || row["names"].size() > 1)
            throw behaviour_error(file.string() + ": one console and one names at most on " + host);
    }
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

// A row decoded for one run of it in a folder the host spells `dir`: every
// name, argument and byte as the run meets them (<DIR>, <NAME>, <ARG>
// filled in).
struct behaviour_run {
    std::vector<std::string> args;
    std::optional<std::string> console;  // when the row checks it
};
struct behaviour_file {
    std::string name;  // with / between folders
    std::string bytes;
};
struct decoded_behaviour {
    std::vector<std::string> folders;
    std::vector<behaviour_file> files;
    std::vector<behaviour_run> runs;
    int status = 0;
    std::vector<behaviour_file> after;
    std::optional<std::vector<std::string>> names;  // when the row checks them
};

inline decoded_behaviour decode_behaviour(const behaviour& row, const std::string& dir)
{
    const std::string dir_name = dir.substr(dir.find_last_of("/\\") + 1);
    const auto bytes = [&](std::string written) {
        replace_all(written, "<DIR>", dir);
        replace_all(written, "<NAME>", dir_name);
        return behaviour_bytes(row, written);
    };
    // NAME BYTES: the name and the bytes, each decoded.
    const auto file = [&](const std::string& value) {
        const std::size_t space = value.find(' ');
        return behaviour_file{bytes(value.substr(0, space)), bytes(space == std::string::npos ? "" : value.substr(space + 1))};
    };
    decoded_behaviour d;
    for (const std::string& folder : row["folder"])
        d.folders.push_back(bytes(folder));
    for (const std::string& value : row["file"])
        d.files.push_back(file(value));
    d.status = std::stoi(row["status"].at(0));
    for (const std::string& run : row["run"]) {
        behaviour_run r;
        const std::vector<std::string> words = behaviour_words(run);
        for (const std::string& word : words)
            r.args.push_back(bytes(word));
        for (std::string console : row["console"]) {
            replace_all(console, "<ARG>", words.empty() ? "" : words[0]);
            r.console = bytes(console);
        }
        d.runs.push_back(r);
    }
    for (const std::string& value : row["after"])
        d.after.push_back(file(value));
    for (const std::string& names : row["names"]) {
        d.names.emplace();
        for (const std::string& word : behaviour_words(names))
            d.names->push_back(bytes(word));
    }
    return d;
}
