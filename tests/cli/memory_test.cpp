// The built lstpaths running out of memory at each of its allocations in
// turn, through a preloaded allocator that fails either the k-th allocation
// alone or every one from the k-th on.
#include "cli/scratch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using names = std::vector<std::string>;

const std::string NO_MEMORY = "\r\nERROR.  Not enough memory";
const std::string CANNOT_READ = "\r\nERROR.  Cannot read korvex.vdx";
const std::string OLD_OUTPUT = "what the output held before";

struct memory_case {
    const char* what;
    std::string listing, path_list;
    // Whether a line is longer than the room the run has before it opens a
    // file: only then may memory run out once one is touched.
    bool long_lines;
};

// A name before the first directory line, so that a prefix that cannot be
// kept leaves a path already written; lines of ordinary length, one with a
// stray CR; then, in the second, a name with a stray CR and a directory, both
// past the ordinary lengths, that must be copied and kept in memory of their
// own.
const memory_case CASES[] = {
    {"ordinary lines", "BARE.TXT\r\nC:\\UPLOAD\r\nFIRST.ZIP\r\nSEC\rOND.ARC\r\n" + std::string(62, 'D') + "\\\r\nX\r\nLAST\r\n",
     "BARE.TXT\r\nC:\\UPLOAD\\FIRST.ZIP\r\nC:\\UPLOAD\\SECOND.ARC\r\n" + std::string(62, 'D') + "\\LAST\r\n", false},
    {"long lines", "BARE.TXT\r\nC:\\UPLOAD\r\nFIRST.ZIP\r\n" + std::string(100, 'N') + "\r" + std::string(100, 'M') + "\r\n"
     "C:\\" + std::string(200, 'D') + "\r\nLAST.ZIP\r\n",
     "BARE.TXT\r\nC:\\UPLOAD\\FIRST.ZIP\r\nC:\\UPLOAD\\" + std::string(100, 'N') + std::string(100, 'M') + "\r\n"
     "C:\\" + std::string(200, 'D') + "\\LAST.ZIP\r\n", true},
};

struct failing_run {
    run_result result;
    bool failed;  // an allocation failed during the run
};

// Runs lstpaths with the k-th allocation failing, alone or with every one
// after it.
failing_run run_failing(unsigned k, bool from_k_on, const scratch_dir& dir, const std::vector<std::string>& args)
{
    scratch_dir marks;
    const std::string mark = marks.at("failed");
    std::vector<std::string> settings = preloading(LSTPATHS_FAILING_ALLOCATIONS);
    settings.push_back(std::string(from_k_on ? "LSTPATHS_FAIL_ALLOCATION_FROM=" : "LSTPATHS_FAIL_ALLOCATION=") +
                       std::to_string(k));
    settings.push_back("LSTPATHS_FAILED_MARK=" + mark);
    const run_result r = run_lstpaths_with(settings, dir.path, args);
    return {r, marks.names() == names{"failed"}};
}

TEST(memory, no_memory_for_the_buffers_is_reported_before_any_file_is_touched)
{
    if (!runs_take_preloads())
        GTEST_SKIP() << "the sanitizers' runtime must be loaded before any other";
    for (bool output_exists : {false, true}) {
        scratch_dir dir;
        dir.write("korvex.vdx", CASES[0].listing);
        if (output_exists)
            dir.write("out.lst", OLD_OUTPUT);
        const failing_run run = run_failing(1, true, dir, {"out.lst"});
        ASSERT_TRUE(run.failed) << "no allocation failed";
        EXPECT_EQ(run.result.status, 1);
        EXPECT_EQ(run.result.output, NO_MEMORY);
        EXPECT_EQ(run.result.errors, "");
        if (output_exists) {
            EXPECT_EQ(dir.read("out.lst"), OLD_OUTPUT);
        } else {
            EXPECT_EQ(dir.names(), (names{"korvex.vdx"}));
        }
    }
}

// Every message still goes out with no memory left at all.
TEST(memory, messages_need_no_memory)
{
    if (!runs_take_preloads())
        GTEST_SKIP() << "the sanitizers' runtime must be loaded before any other";
    scratch_dir dir;
    const failing_run usage = run_failing(1, true, dir, {});
    EXPECT_EQ(usage.result.status, 1);
    EXPECT_EQ(usage.result.output, "\r\nInvalid command.  Usage: lstpaths outfile.ext\r\n");
    EXPECT_EQ(dir.names(), names{});
}

// The listing only in another letter case: memory that runs out in the
// search for it is no memory, not a missing listing.
TEST(memory, no_memory_in_the_search_for_the_listing_is_reported)
{
    if (!runs_take_preloads())
        GTEST_SKIP() << "the sanitizers' runtime must be loaded before any other";
    scratch_dir dir;
    dir.write("KORVEX.VDX", CASES[0].listing);
    dir.write("out.lst", OLD_OUTPUT);
    bool met_the_search = false;
    for (unsigned k = 1; k < 100; ++k) {
        const failing_run run = run_failing(k, true, dir, {"out.lst"});
        if (!run.failed)
            break;
        EXPECT_EQ(run.result.status, 1) << "k=" << k;
        EXPECT_EQ(run.result.output, NO_MEMORY) << "k=" << k;
        EXPECT_EQ(dir.read("out.lst"), OLD_OUTPUT) << "k=" << k;
        met_the_search = met_the_search || k > 2;
    }
    EXPECT_TRUE(met_the_search) << "no allocation after the buffers' failed";
}

// Whichever allocation fails, alone or with all that follow, the run converts
// in full or ends with status 1 and a message that says why: "Not enough
// memory" with the output as it was, or, only where a line is longer than
// the room had before any file was opened, "Cannot read" keeping what it
// converted before: the path list's first lines, whole.
TEST(memory, every_allocation_failing_in_turn_ends_as_documented)
{
    if (!runs_take_preloads())
        GTEST_SKIP() << "the sanitizers' runtime must be loaded before any other";
    for (const memory_case& c : CASES) {
        for (bool from_k_on : {false, true}) {
            unsigned k = 1;
            for (;; ++k) {
                ASSERT_LT(k, 100u) << c.what << ": allocations go on failing";
                scratch_dir dir;
                dir.write("korvex.vdx", c.listing);
                dir.write("out.lst", OLD_OUTPUT);
                const failing_run run = run_failing(k, from_k_on, dir, {"out.lst"});
                const run_result& r = run.result;
                const std::string written = dir.read("out.lst");
                const std::string at = std::string(c.what) + (from_k_on ? ", from " : ", only ") + std::to_string(k);
                EXPECT_EQ(r.errors, "") << at;
                if (!run.failed) {
                    EXPECT_EQ(r.status, 0) << at << ": no allocation failed";
                    EXPECT_EQ(written, c.path_list) << at;
                    break;
                }
                if (r.status == 0) {
                    EXPECT_EQ(r.output, "") << at;
                    EXPECT_EQ(written, c.path_list) << at;
                } else if (r.output == NO_MEMORY || !c.long_lines) {
                    EXPECT_EQ(r.status, 1) << at;
                    EXPECT_EQ(r.output, NO_MEMORY) << at;
                    EXPECT_EQ(written, OLD_OUTPUT) << at;
                } else {
                    // The path list's first lines, whole: nothing wrong, no
                    // line cut short.
                    EXPECT_EQ(r.status, 1) << at;
                    EXPECT_EQ(r.output, CANNOT_READ) << at;
                    EXPECT_LT(written.size(), c.path_list.size()) << at;
                    EXPECT_TRUE(written.empty() || written.compare(written.size() - 2, 2, "\r\n") == 0)
                        << at << ": a cut line in " << written;
                    EXPECT_EQ(c.path_list.compare(0, written.size(), written), 0) << at << ": " << written;
                }
            }
            EXPECT_GT(k, 2u) << c.what << ": fewer allocations than the buffers need";
        }
    }
}

} // namespace
