// The built lstpaths end to end: exit status, console bytes, files left behind.
#include "cli/scratch.hpp"
#include "support/conversion_cases.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using names = std::vector<std::string>;

const std::string LISTING = "C:\\UPLOAD\r\nFIRST.ZIP\r\nSECOND.ARC\r\n\r\nD:\\TOOLS\\\r\nX.EXE\r\n";
const std::string PATH_LIST = "C:\\UPLOAD\\FIRST.ZIP\r\nC:\\UPLOAD\\SECOND.ARC\r\nD:\\TOOLS\\X.EXE\r\n";

// The shared table of cases, through the built program.
TEST(run, conversion_table)
{
    for (const conversion_case& c : read_conversion_cases(LSTPATHS_CONVERSIONS_DIR)) {
        scratch_dir dir;
        dir.write("korvex.vdx", c.listing);
        run_result r = run_lstpaths(dir.path, {"out.lst"});
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.output, "") << c.what;
        EXPECT_EQ(dir.read("out.lst"), c.path_list) << c.what;
    }
}

// A new output is made with the mode the umask leaves of 0666.
TEST(run, new_output_takes_the_mode_the_umask_leaves)
{
    scratch_dir dir;
    dir.write("korvex.vdx", "");
    const mode_t old_mask = umask(022);
    run_result r = run_lstpaths(dir.path, {"out.lst"});
    umask(old_mask);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("out.lst"), "");
    struct stat st;
    ASSERT_EQ(stat(dir.at("out.lst").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// An existing output that is already empty is not truncated again: a
// truncation marks its times (and on ext4 makes close() write it back),
// though its bytes stay as they are. One that holds bytes is emptied.
TEST(run, existing_empty_output_is_not_truncated_again)
{
    scratch_dir dir;
    dir.write("korvex.vdx", "");
    dir.write("out.lst", "");
    const timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.at("out.lst").c_str(), long_ago, 0), 0);
    run_result r = run_lstpaths(dir.path, {"out.lst"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
    struct stat st;
    ASSERT_EQ(stat(dir.at("out.lst").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mtim.tv_sec, long_ago[1].tv_sec);

    dir.write("out.lst", "old bytes");
    ASSERT_EQ(utimensat(AT_FDCWD, dir.at("out.lst").c_str(), long_ago, 0), 0);
    r = run_lstpaths(dir.path, {"out.lst"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("out.lst"), "");
    ASSERT_EQ(stat(dir.at("out.lst").c_str(), &st), 0);
    EXPECT_NE(st.st_mtim.tv_sec, long_ago[1].tv_sec);
}

// With standard input closed, the listing is opened as descriptor 0.
TEST(run, closed_standard_input_takes_nothing_away)
{
    scratch_dir dir;
    dir.write("korvex.vdx", LISTING);
    run_result r = run_lstpaths(dir.path, {"out.lst"}, run_streams::no_input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(dir.read("out.lst"), PATH_LIST);
}

// The message shows the name as typed, its line ends as CR LF like the rest.
std::string open_failure(const std::string& name)
{
    std::string shown;
    for (char c : name)
        shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return "\r\nERROR.  Cannot open " + shown;
}

// The listing through a link to it, or an empty name, or one that is only a
// folder and a line end: refused as outputs that cannot be opened.
TEST(run, output_through_a_link_to_the_listing_is_refused)
{
    scratch_dir dir;
    dir.write("korvex.vdx", LISTING);
    ASSERT_EQ(symlink("korvex.vdx", dir.at("soft.lst").c_str()), 0);
    ASSERT_EQ(link(dir.at("korvex.vdx").c_str(), dir.at("hard.lst").c_str()), 0);
    // The listing itself under any name would be emptied before it is read.
    const names outputs = {"", "./korvex.vdx", "soft.lst", "hard.lst", "missing/\n"};
    for (const std::string& output : outputs) {
        run_result r = run_lstpaths(dir.path, {output});
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_EQ(r.output, open_failure(output));
        EXPECT_EQ(dir.read("korvex.vdx"), LISTING) << output;
    }
    EXPECT_EQ(dir.names(), (names{"hard.lst", "korvex.vdx", "soft.lst"}));
}

// A dangling symlink makes its target when it is opened: the rule holds for
// the name it resolves to, through a chain of links and across folders.
TEST(run, output_that_resolves_to_a_name_like_the_listing_is_refused)
{
    scratch_dir dir;
    dir.write("KORVEX.VDX", LISTING);
    ASSERT_EQ(mkdir(dir.at("sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink("korvex.vdx", dir.at("link").c_str()), 0);
    ASSERT_EQ(symlink("link", dir.at("chain").c_str()), 0);
    ASSERT_EQ(symlink("../Korvex.vdx", dir.at("sub/up").c_str()), 0);
    ASSERT_EQ(symlink(dir.at("korvex.Vdx").c_str(), dir.at("absolute").c_str()), 0);
    for (const char* output : {"link", "chain", "sub/up", "absolute"}) {
        run_result r = run_lstpaths(dir.path, {output});
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_EQ(r.output, open_failure(output));
    }
    EXPECT_EQ(dir.names(), (names{"KORVEX.VDX", "absolute", "chain", "link", "sub"}));

    // A dangling link to any other name makes that file, as before: a
    // relative target taken from the link's own folder, an absolute one, a
    // target of one byte.
    ASSERT_EQ(mkdir(dir.at("sub/x").c_str(), 0755), 0);
    ASSERT_EQ(symlink("sub/made.lst", dir.at("other").c_str()), 0);
    ASSERT_EQ(symlink("x/korvex.vdx", dir.at("sub/l").c_str()), 0);
    ASSERT_EQ(symlink(dir.at("sub/absolute.lst").c_str(), dir.at("to_absolute").c_str()), 0);
    // In a subfolder, an absolute target is not taken from the link's folder:
    // a name like the listing's in a folder of its own is an ordinary output.
    ASSERT_EQ(symlink(dir.at("sub/korvex.vdx").c_str(), dir.at("sub/to_absolute").c_str()), 0);
    ASSERT_EQ(symlink("y", dir.at("short").c_str()), 0);
    const struct {
        const char* output;
        const char* made;
    } made_cases[] = {{"other", "sub/made.lst"}, {"sub/l", "sub/x/korvex.vdx"},
                      {"to_absolute", "sub/absolute.lst"}, {"sub/to_absolute", "sub/korvex.vdx"}, {"short", "y"}};
    for (const auto& c : made_cases) {
        run_result r = run_lstpaths(dir.path, {c.output});
        EXPECT_EQ(r.status, 0) << c.output;
        EXPECT_EQ(dir.read(c.made), PATH_LIST) << c.output;
    }
}

// A listing found through a link named like it is refused as an output under
// the name the link points at.
TEST(run, listing_found_through_a_link_is_refused_under_its_target)
{
    scratch_dir dir;
    dir.write("notes.txt", LISTING);
    ASSERT_EQ(symlink("notes.txt", dir.at("KORVEX.VDX").c_str()), 0);
    run_result r = run_lstpaths(dir.path, {"notes.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, open_failure("notes.txt"));
    EXPECT_EQ(dir.read("notes.txt"), LISTING);
    r = run_lstpaths(dir.path, {"out.lst"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("out.lst"), PATH_LIST);

    // A folder part past the system's path limit cannot be looked at, nor
    // take the output.
    std::string deep;
    while (deep.size() <= 4096)
        deep += "sub/../";
    r = run_lstpaths(dir.path, {deep + "korvex.vdx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, open_failure(deep + "korvex.vdx"));
}

// As far as the kernel follows a chain of links (40), the output is made at
// its end; one link more, and the open fails as the kernel's would.
TEST(run, output_through_a_chain_of_links_as_long_as_the_kernel_follows)
{
    for (int links : {39, 40, 41}) {
        scratch_dir dir;
        dir.write("korvex.vdx", LISTING);
        for (int i = 1; i <= links; ++i)
            ASSERT_EQ(symlink(i < links ? ("c" + std::to_string(i + 1)).c_str() : "end.lst", dir.at("c" + std::to_string(i)).c_str()), 0);
        run_result r = run_lstpaths(dir.path, {"c1"});
        if (links <= 40) {
            EXPECT_EQ(r.status, 0) << links << " links";
            EXPECT_EQ(dir.read("end.lst"), PATH_LIST) << links << " links";
        } else {
            EXPECT_EQ(r.status, 1) << links << " links";
            EXPECT_EQ(r.output, open_failure("c1")) << links << " links";
        }
    }
}

// A close that fails may have lost what it was writing back.
TEST(run, failed_close_is_a_failed_write)
{
    if (!runs_take_preloads())
        GTEST_SKIP() << "the sanitizers' runtime must be loaded before any other";
    scratch_dir dir;
    dir.write("korvex.vdx", LISTING);
    run_result r = run_lstpaths_with(preloading(LSTPATHS_FAILING_CLOSE), dir.path, {"out.lst"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "\r\nERROR.  Cannot write out.lst");
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(dir.read("out.lst"), PATH_LIST);
}

// A reader that goes away makes writes fail; that must be a status of 0 or 1
// with the message where one is due, never death by SIGPIPE (status -1 here).
TEST(run, closed_pipe_is_a_failed_write_not_a_signal)
{
    scratch_dir dir;
    std::string listing = "C:\\UPLOAD\r\n";
    while (listing.size() < (1 << 20))
        listing += "FIRST.ZIP\r\n";
    dir.write("korvex.vdx", listing);
    ASSERT_EQ(mkfifo(dir.at("ff").c_str(), 0600), 0);
    // Takes 100 bytes of the path list and goes.
    const pid_t reader = fork();
    if (reader == 0) {
        char taken[100];
        const int fd = open(dir.at("ff").c_str(), O_RDONLY);
        _exit(fd >= 0 && read(fd, taken, sizeof taken) > 0 ? 0 : 1);
    }
    run_result r = run_lstpaths(dir.path, {"ff"});
    waitpid(reader, nullptr, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "\r\nERROR.  Cannot write ff");
    EXPECT_EQ(r.errors, "");

    // The usage message into a pipe nobody reads changes nothing else.
    r = run_lstpaths(dir.path, {}, run_streams::reader_gone);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors, "");
}

TEST(run, failed_read_is_reported_with_the_name_opened)
{
    scratch_dir dir;
    // Reading a process's own memory from address 0 fails with EIO.
    ASSERT_EQ(symlink("/proc/self/mem", dir.at("Korvex.VDX").c_str()), 0);
    run_result r = run_lstpaths(dir.path, {"out.lst"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "\r\nERROR.  Cannot read Korvex.VDX");
    EXPECT_EQ(dir.read("out.lst"), "");
}

// Among names in several letter cases, and beside folders.
TEST(run, listing_chosen_among_names_in_several_cases)
{
    struct lookup_case {
        names files;
        names folders;  // never a listing, nor in the way of one
        std::string used;
    };
    const lookup_case cases[] = {
        {{"KORVEX.VDX"}, {}, "KORVEX.VDX"},
        {{"korvex.VDX", "Korvex.vdx", "KORVEX.VDX"}, {}, "KORVEX.VDX"},
        {{"KORVEX.VDX", "korvex.vdx"}, {}, "korvex.vdx"},
        {{"Korvex.vdx"}, {"KORVEX.VDX"}, "Korvex.vdx"},
        {{"KORVEX.VDX"}, {"korvex.vdx"}, "KORVEX.VDX"},
        // Names that share only a start with it are not it.
        {{"KEEP.TXT", "Korvex.vdx", "korvex.vdx.bak"}, {}, "Korvex.vdx"},
    };
    for (const lookup_case& c : cases) {
        scratch_dir dir;
        for (const std::string& name : c.files)
            dir.write(name, "C:\\" + name + "\r\nF.TXT\r\n");
        for (const std::string& name : c.folders)
            ASSERT_EQ(mkdir(dir.at(name).c_str(), 0755), 0);
        run_result r = run_lstpaths(dir.path, {"k.lst"});
        EXPECT_EQ(r.status, 0) << c.used;
        EXPECT_EQ(dir.read("k.lst"), "C:\\" + c.used + "\\F.TXT\r\n");
    }
}

// A listing that never ends a line: a failed read, nothing written, nothing
// on standard error, memory bounded.
TEST(run, listing_that_never_ends_a_line_fails_the_read)
{
    scratch_dir dir;
    ASSERT_EQ(symlink("/dev/zero", dir.at("Korvex.vdx").c_str()), 0);
    run_result r = run_lstpaths(dir.path, {"out.lst"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "\r\nERROR.  Cannot read Korvex.vdx");
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(dir.read("out.lst"), "");
}

} // namespace
