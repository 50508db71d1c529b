// The built lstpaths running out of memory at each of its allocations in
// turn, through a preloaded allocator that fails from the k-th call on.
#include "cli/scratch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using names = std::vector<std::string>;

const std::string NO_MEMORY = "\r\nERROR.  Not enough memory";
const std::string CANNOT_READ = "\r\nERROR.  Cannot read korvex.vdx";
// A name before the first directory line, so that a prefix that cannot be
// kept leaves a path already written.
const std::string LISTING = "BARE.TXT\r\nC:\\UPLOAD\r\nFIRST.ZIP\r\n";
const std::string PATH_LIST = "BARE.TXT\r\nC:\\UPLOAD\\FIRST.ZIP\r\n";
const std::string OLD_OUTPUT = "what the output held before";

run_result run_failing_from(unsigned k, const scratch_dir& dir, const std::vector<std::string>& args)
{
    return run_lstpaths_with({"LD_PRELOAD=" LSTPATHS_FAILING_ALLOCATIONS,
                              "LSTPATHS_FAIL_ALLOCATION_FROM=" + std::to_string(k)},
                             dir.path, args);
}

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

TEST(memory, no_memory_for_the_buffers_is_reported_before_any_file_is_touched)
{
    if (sanitized())
        GTEST_SKIP() << "the sanitizers' runtime must be loaded before any other";
    for (bool output_exists : {false, true}) {
        scratch_dir dir;
        dir.write("korvex.vdx", LISTING);
        if (output_exists)
            dir.write("out.lst", OLD_OUTPUT);
        run_result r = run_failing_from(1, dir, {"out.lst"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, NO_MEMORY);
        EXPECT_EQ(r.errors, "");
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
    if (sanitized())
        GTEST_SKIP() << "the sanitizers' runtime must be loaded before any other";
    scratch_dir dir;
    run_result usage = run_failing_from(1, dir, {});
    EXPECT_EQ(usage.status, 1);
    EXPECT_EQ(usage.output, "\r\nInvalid command.  Usage: lstpaths outfile.ext\r\n");
    EXPECT_EQ(dir.names(), names{});
}

// Whichever allocation fails first, the run converts in full or ends with
// status 1 and a message that says why, keeping what it converted.
TEST(memory, every_allocation_failing_in_turn_ends_as_documented)
{
    if (sanitized())
        GTEST_SKIP() << "the sanitizers' runtime must be loaded before any other";
    constexpr unsigned LAST_TRIED = 40;  // well past the last allocation of this run
    for (unsigned k = 1; k <= LAST_TRIED; ++k) {
        scratch_dir dir;
        dir.write("korvex.vdx", LISTING);
        dir.write("out.lst", OLD_OUTPUT);
        const run_result r = run_failing_from(k, dir, {"out.lst"});
        const std::string written = dir.read("out.lst");
        EXPECT_EQ(r.errors, "") << "k=" << k;
        if (r.status == 0) {
            EXPECT_EQ(r.output, "") << "k=" << k;
            EXPECT_EQ(written, PATH_LIST) << "k=" << k;
        } else if (r.output == NO_MEMORY) {
            EXPECT_EQ(r.status, 1) << "k=" << k;
            EXPECT_EQ(written, OLD_OUTPUT) << "k=" << k;
        } else {
            EXPECT_EQ(r.status, 1) << "k=" << k;
            EXPECT_EQ(r.output, CANNOT_READ) << "k=" << k;
            EXPECT_EQ(PATH_LIST.compare(0, written.size(), written), 0) << "k=" << k << ": " << written;
        }
        if (k == LAST_TRIED) {
            EXPECT_EQ(r.status, 0) << "no allocation is left to fail";
        }
    }
}

} // namespace
