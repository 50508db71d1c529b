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
    // A value of 1000 bytes shows its first 400, then "... (1000 bytes)".
    return bytes.size() <= 400 ? bytes : bytes.substr(0, 400) + "... (" + std::to_string(bytes.size()) + " bytes)";
}

// Plays one row in a scratch folder: makes its folders and files, performs its runs in order, then
// checks what is left. Every key yields a list, and an empty one skips its step, except that a
// status and a run are required.
class behaviour_test : public testing::Test {
public:
    explicit behaviour_test(behaviour row) : row_(std::move(row)) {}

    void TestBody() override
    {
        scratch_dir dir;
        const std::string name = dir.path.substr(dir.path.rfind('/') + 1);
        // Placeholders are filled in before the row's own decoding, so <DIR> and <NAME> work in
        // names, contents, arguments and expected output alike.
        const auto bytes = [&](std::string written) {
            replace_all(written, "<DIR>", dir.path);
            replace_all(written, "<NAME>", name);
            return behaviour_bytes(row_, written);
        };
        // NAME BYTES: the name decoded, and the rest as written.
        const auto split = [&](const std::string& value, std::string& rest) {
            // "a.txt one two" gives the name "a.txt" and the rest "one two"; only the first space
            // separates. With no space the whole value is the name and the rest is empty.
            const std::size_t space = value.find(' ');
            rest = space == std::string::npos ? "" : value.substr(space + 1);
            return bytes(value.substr(0, space));
        };
        for (const std::string& folder : row_["folder"])
            ASSERT_EQ(mkdir(dir.at(bytes(folder)).c_str(), 0755), 0) << folder;
        for (const std::string& file : row_["file"]) {
            std::string written;
            const std::string file_name = split(file, written);
            dir.write(file_name, bytes(written));
        }
        ASSERT_EQ(row_["status"].size(), 1u) << "a row needs one status";
        const int status = std::stoi(row_["status"][0]);
        // Without a run the loop below would check nothing and the row could pass unnoticed.
        ASSERT_FALSE(row_["run"].empty()) << "a row needs a run";
        // The runs share one folder, so a later run sees the files an earlier one left. Each must
        // end with the same status.
        for (const std::string& run : row_["run"]) {
            std::vector<std::string> args;
            // The line is cut into words before decoding, so bytes that decoding produces cannot
            // split an argument.
            for (const std::string& word : behaviour_words(run))
                args.push_back(bytes(word));
            const run_result r = run_lstpaths(dir.path, args);
            EXPECT_EQ(r.status, status) << "run " << run;
            for (const std::string& console : row_["console"]) {
                std::string expected = console;
                replace_all(expected, "<ARG>", behaviour_words(run).empty() ? "" : behaviour_words(run)[0]);
                EXPECT_EQ(r.output, bytes(expected)) << "run " << run;
            }
            EXPECT_EQ(r.errors, "") << "run " << run;
        }
        for (const std::string& after : row_["after"]) {
            std::string written;
            const std::string file_name = split(after, written);
            struct stat st;
            // lstat does not follow links, so a symbolic link counts as present even when its
            // target is gone.
            ASSERT_EQ(lstat(dir.at(file_name).c_str(), &st), 0) << file_name << " is missing";
            const std::string expected = bytes(written), actual = dir.read(file_name);
            EXPECT_TRUE(actual == expected) << file_name << " holds " << shown(actual) << "\nexpected " << shown(expected);
        }
        for (const std::string& names : row_["names"]) {
            std::vector<std::string> expected;
            for (const std::string& word : behaviour_words(names))
                expected.push_back(bytes(word));
            // Sorted so that a row may list its names in any order.
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(dir.names(), expected);
        }
    }

private:
    behaviour row_;
};

// Initialising this constant registers the tests before main runs, early enough for GoogleTest to
// list and filter them. The factory captures its row by value because it is called after the loop
// has ended.
const bool registered = [] {
    for (const behaviour& row : read_behaviours(LSTPATHS_BEHAVIOURS_DIR, "posix"))
        testing::RegisterTest("run", row.name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                              [row]() -> testing::Test* { return new behaviour_test(row); });
    return true;
}();

} // namespace
