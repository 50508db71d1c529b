// The behaviours table's reader as a program of the build machine, for the
// runners written in CMake (Windows under wine, DOS under DOSBox): the names
// of the rows that hold on a host, or one row decoded for a run in a folder.
//   behaviour_row list FOLDER HOST
//       prints the names of FOLDER's rows that hold on HOST, ;-separated
//   behaviour_row decode ROW HOST DIR OUT
//       writes into the folder OUT the row decoded for a run in the folder
//       the host spells DIR: OUT/row.cmake, which sets
//         row_status       the exit status of every run
//         row_folders      the folders to make, in order
//         row_files        the files' names, their bytes in OUT/file.N
//         row_runs         how many runs; row_args_N the N-th one's arguments
//         row_console      TRUE when the console is checked, run N's in OUT/console.N
//         row_after        the names checked after, their bytes in OUT/after.N
//         row_names_checked  TRUE when row_names are all the folder holds
//       (N from 1), names and arguments as CMake strings; bytes, whatever
//       they are, in files, as CMake cannot hold every byte in a string.
// Anything the reader refuses is a message on standard error and status 1.
#include "support/behaviours.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A CMake quoted argument of `text`; a ; would split a CMake list and a NUL
// ends a CMake string: neither can go over.
std::string quoted(const std::string& text)
{
    std::string q = "\"";
    for (const char c : text) {
        switch (c) {
        case '\\': q += "\\\\"; break;
        case '"': q += "\\\""; break;
        case '$': q += "\\$"; break;
        case '\r': q += "\\r"; break;
        case '\n': q += "\\n"; break;
        case '\t': q += "\\t"; break;
        case ';':
        case '\0': throw behaviour_error("a name or argument with a ; or a NUL, which CMake cannot hand over");
        default: q += c;
        }
    }
    return q + "\"";
}

std::string quoted_list(const std::vector<std::string>& items)
{
    std::string list;
    for (const std::string& item : items)
        list += " " + quoted(item);
    return list;
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw behaviour_error("cannot write " + path.string());
}

void decode(const std::filesystem::path& file, const std::string& host, const std::string& dir,
            const std::filesystem::path& out)
{
    const behaviour row = read_behaviour(file, host);
    if (!row.holds)
        throw behaviour_error(row.name + " does not hold on " + host);
    const decoded_behaviour d = decode_behaviour(row, dir);
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    std::string script = "set(row_status " + std::to_string(d.status) + ")\n";
    script += "set(row_folders" + quoted_list(d.folders) + ")\n";
    std::vector<std::string> names;
    for (std::size_t n = 0; n < d.files.size(); ++n) {
        names.push_back(d.files[n].name);
        write_bytes(out / ("file." + std::to_string(n + 1)), d.files[n].bytes);
    }
    script += "set(row_files" + quoted_list(names) + ")\n";
    script += "set(row_runs " + std::to_string(d.runs.size()) + ")\n";
    bool console = false;
    for (std::size_t n = 0; n < d.runs.size(); ++n) {
        script += "set(row_args_" + std::to_string(n + 1) + quoted_list(d.runs[n].args) + ")\n";
        if (d.runs[n].console) {
            console = true;
            write_bytes(out / ("console." + std::to_string(n + 1)), *d.runs[n].console);
        }
    }
    script += std::string("set(row_console ") + (console ? "TRUE" : "FALSE") + ")\n";
    names.clear();
    for (std::size_t n = 0; n < d.after.size(); ++n) {
        names.push_back(d.after[n].name);
        write_bytes(out / ("after." + std::to_string(n + 1)), d.after[n].bytes);
    }
    script += "set(row_after" + quoted_list(names) + ")\n";
    script += std::string("set(row_names_checked ") + (d.names ? "TRUE" : "FALSE") + ")\n";
    script += "set(row_names" + quoted_list(d.names ? *d.names : std::vector<std::string>()) + ")\n";
    write_bytes(out / "row.cmake", script);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "list") {
            std::string names;
            for (const behaviour& row : read_behaviours(args[1], args[2]))
                names += (names.empty() ? "" : ";") + row.name;
            std::cout << names;
            return std::cout.flush() ? 0 : 1;
        }
        if (args.size() == 5 && args[0] == "decode") {
            decode(args[1], args[2], args[3], args[4]);
            return 0;
        }
        std::cerr << "usage: behaviour_row list FOLDER HOST\n"
                     "       behaviour_row decode ROW HOST DIR OUT\n";
    } catch (const std::exception& e) {
        std::cerr << "behaviour_row: " << e.what() << "\n";
    }
    return 1;
}
