// The table of the run's behaviours (tests/behaviours) on this host: one
// test run.NAME for each row that holds here, its set-up and its checks from
// the row.
#include "cli/scratch.hpp"
#include "support/behaviours.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What a failed comparison shows of bytes that may be megabytes long.
std::string shown(const std::string& bytes)
{
    // A 1000-byte string gives its first 400 bytes and then "... (1000 bytes)".
    return bytes.size() <= 400 ? bytes : bytes.substr(0, 400) + "... (" + std::to_string(bytes.size()) + " bytes)";
}

class behaviour_test : public testing::Test {
public:
    explicit behaviour_test(behaviour row) : row_(std::move(row)) {}

    void TestBody() override
    {
        scratch_dir dir;
        const decoded_behaviour d = decode_behaviour(row_, dir.path);
        // mkdir makes one level only, so a row must list a parent before its child; a failure ends
        // the test here.
        for (const std::string& folder : d.folders)
            ASSERT_EQ(mkdir(dir.at(folder).c_str(), 0755), 0) << folder;
        for (const behaviour_file& file : d.files)
            dir.write(file.name, file.bytes);
        // The runs share one folder, so a later run meets the files an earlier one left.
        for (std::size_t k = 0; k < d.runs.size(); ++k) {
            const run_result r = run_lstpaths(dir.path, d.runs[k].args);
            const std::string& written = row_["run"][k];
            EXPECT_EQ(r.status, d.status) << "run " << written;
            // A row without console text leaves the output unchecked, while status and errors are
            // still compared.
            if (d.runs[k].console) {
                EXPECT_EQ(r.output, *d.runs[k].console) << "run " << written;
            }
            EXPECT_EQ(r.errors, "") << "run " << written;
        }
        for (const behaviour_file& after : d.after) {
            struct stat st;
            ASSERT_EQ(lstat(dir.at(after.name).c_str(), &st), 0) << after.name << " is missing";
            const std::string actual = dir.read(after.name);
            // Compared as a bool, since EXPECT_EQ would print both contents in full.
            EXPECT_TRUE(actual == after.bytes)
                << after.name << " holds " << shown(actual) << "\nexpected " << shown(after.bytes);
        }
        // Sorted because the vectors are compared element by element, so an extra file fails as a
        // missing one does.
        if (d.names) {
            std::vector<std::string> expected = *d.names;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(dir.names(), expected);
        }
    }

private:
    behaviour row_;
};

// Initialised before main, so the rows are registered by the time RUN_ALL_TESTS looks for tests.
const bool registered = [] {
    // Each factory keeps its own copy of the row, as it is called after this loop's rows are gone.
    for (const behaviour& row : read_behaviours(LSTPATHS_BEHAVIOURS_DIR, "posix"))
        testing::RegisterTest("run", row.name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                              [row]() -> testing::Test* { return new behaviour_test(row); });
    return true;
}();

} // namespace
