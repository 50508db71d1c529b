// The shared table of conversion cases: tests/conversions/NAME.vdx, the
// listing, and NAME.lst, the path list it must give.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct conversion_case {
    std::string what;  // NAME
    std::string listing;
    std::string path_list;
};

// Binary mode keeps CR LF and Ctrl-Z as they are on hosts whose text mode would change them. A
// file that cannot be opened gives an empty string, not an error.
inline std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<conversion_case> read_conversion_cases(const std::filesystem::path& folder)
{
    std::vector<conversion_case> cases;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Cases are found by their listing alone; a .lst with no .vdx beside it is passed over.
        if (entry.path().extension() != ".vdx")
            continue;
        std::filesystem::path expected = entry.path();
        expected.replace_extension(".lst");
        cases.push_back({entry.path().stem().string(), file_bytes(entry.path()), file_bytes(expected)});
    }
    // Directory order is unspecified, so the sort makes the cases run in the same order
    // everywhere.
    std::sort(cases.begin(), cases.end(),
              [](const conversion_case& a, const conversion_case& b) { return a.what < b.what; });
    return cases;
}
