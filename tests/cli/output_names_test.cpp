// The output's name end to end on POSIX systems: opened wherever the kernel
// opens it, through links and up to the system's path limit, and refused
// where it is, or would make, a name like the listing's beside it.
#include "cli/scratch.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using names = std::vector<std::string>;

const std::string LISTING = "C:\\UPLOAD\r\nFIRST.ZIP\r\n";
const std::string PATH_LIST = "C:\\UPLOAD\\FIRST.ZIP\r\n";

std::string open_failure(const std::string& name)
{
    return "\r\nERROR.  Cannot open " + name;
}

// A name of exactly `length` bytes that the kernel takes for `last`: "./"
// steps, a doubled slash where the count is odd.
std::string padded(std::size_t length, const std::string& last)
{
    std::string name;
    while (name.size() + 2 + last.size() <= length)
        name += "./";
    if (name.size() + last.size() < length)
        name += "/";
    return name + last;
}

// A name of up to PATH_MAX - 1 bytes is the kernel's to open; a longer one
// fails, as a name like the listing's does at any length.
TEST(output_names, names_up_to_the_path_limit)
{
    for (std::size_t length = PATH_MAX - 2; length <= PATH_MAX + 1; ++length) {
        for (const std::string last : {"out.lst", "KORVEX.VDX"}) {
            scratch_dir dir;
            dir.write("korvex.vdx", LISTING);
            const std::string output = padded(length, last);
            ASSERT_EQ(output.size(), length);
            run_result r = run_lstpaths(dir.path, {output});
            if (length < PATH_MAX && last == "out.lst") {
                EXPECT_EQ(r.status, 0) << length;
                EXPECT_EQ(r.output, "") << length;
                EXPECT_EQ(dir.read("out.lst"), PATH_LIST) << length;
            } else {
                EXPECT_EQ(r.status, 1) << length << last;
                EXPECT_EQ(r.output, open_failure(output)) << length << last;
                EXPECT_EQ(dir.names(), names{"korvex.vdx"}) << length << last;
            }
        }
    }
}

// A dangling link makes its target, which is followed from the link's own
// folder however long the two make it: sub/l to 4,095 bytes of ./ steps and
// t.lst makes sub/t.lst, as `echo x > sub/l` does. The target is read
// whole: one that ends in a name like the listing's, in the listing's
// folder, is refused at every length up to the longest a link holds.
TEST(output_names, link_targets_up_to_the_longest_a_link_holds)
{
    for (std::size_t length = PATH_MAX - 5; length < PATH_MAX; ++length) {
        scratch_dir dir;
        dir.write("korvex.vdx", LISTING);
        ASSERT_EQ(mkdir(dir.at("sub").c_str(), 0755), 0);
        const std::string made = padded(length, "t.lst"), refused = padded(length, "KORVEX.VDX");
        ASSERT_EQ(symlink(made.c_str(), dir.at("sub/l").c_str()), 0);
        ASSERT_EQ(symlink(refused.c_str(), dir.at("k").c_str()), 0);

        run_result r = run_lstpaths(dir.path, {"sub/l"});
        EXPECT_EQ(r.status, 0) << length;
        EXPECT_EQ(r.output, "") << length;
        EXPECT_EQ(dir.read("sub/t.lst"), PATH_LIST) << length;

        r = run_lstpaths(dir.path, {"k"});
        EXPECT_EQ(r.status, 1) << length;
        EXPECT_EQ(r.output, open_failure("k")) << length;
        EXPECT_EQ(dir.names(), (names{"k", "korvex.vdx", "sub"})) << length;
    }
}

// A link that leads back to itself is refused as the kernel refuses it, and
// the run ends.
TEST(output_names, loop_of_links_cannot_be_opened)
{
    scratch_dir dir;
    dir.write("korvex.vdx", LISTING);
    ASSERT_EQ(symlink("loop", dir.at("loop").c_str()), 0);
    ASSERT_EQ(symlink("b", dir.at("a").c_str()), 0);
    ASSERT_EQ(symlink("a", dir.at("b").c_str()), 0);
    for (const char* output : {"loop", "a", "./loop"}) {
        run_result r = run_lstpaths(dir.path, {output});
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_EQ(r.output, open_failure(output)) << output;
    }
    EXPECT_EQ(dir.names(), (names{"a", "b", "korvex.vdx", "loop"}));
}

// A link named like the listing is the name a later run reads, wherever it
// points: refused, and what it points at is neither made nor emptied.
TEST(output_names, link_named_like_the_listing_is_refused)
{
    scratch_dir dir;
    dir.write("korvex.vdx", LISTING);
    dir.write("kept.lst", "kept");
    ASSERT_EQ(mkdir(dir.at("sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink("kept.lst", dir.at("KORVEX.VDX").c_str()), 0);
    ASSERT_EQ(symlink("sub/made.lst", dir.at("Korvex.vdx").c_str()), 0);
    for (const char* output : {"KORVEX.VDX", "Korvex.vdx", "sub/../KORVEX.VDX"}) {
        run_result r = run_lstpaths(dir.path, {output});
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_EQ(r.output, open_failure(output)) << output;
    }
    EXPECT_EQ(dir.read("kept.lst"), "kept");
    EXPECT_EQ(dir.names(), (names{"KORVEX.VDX", "Korvex.vdx", "kept.lst", "korvex.vdx", "sub"}));
    EXPECT_EQ(dir.read("korvex.vdx"), LISTING);
}

// The root folder is a folder of its own: /KORVEX.VDX, seen from any other
// folder, is an ordinary output. It is made for real, so only where the
// root can take it and holds no such file.
TEST(output_names, name_like_the_listing_in_the_root_is_another_folders)
{
    struct stat st;
    if (access("/", W_OK) != 0 || lstat("/KORVEX.VDX", &st) == 0)
        GTEST_SKIP() << "skipped: the root folder cannot take a new /KORVEX.VDX";
    scratch_dir dir;
    dir.write("korvex.vdx", LISTING);
    ASSERT_EQ(symlink("/KORVEX.VDX", dir.at("to_root").c_str()), 0);
    for (const char* output : {"/KORVEX.VDX", "to_root"}) {
        run_result r = run_lstpaths(dir.path, {output});
        std::string made;
        if (FILE* f = std::fopen("/KORVEX.VDX", "rb")) {
            char bytes[256];
            made.assign(bytes, std::fread(bytes, 1, sizeof bytes, f));
            std::fclose(f);
        }
        unlink("/KORVEX.VDX");
        EXPECT_EQ(r.status, 0) << output;
        EXPECT_EQ(r.output, "") << output;
        EXPECT_EQ(made, PATH_LIST) << output;
    }
}

} // namespace
