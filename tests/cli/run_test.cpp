// The built lstpaths end to end: exit status, console bytes, files left behind.
#include "cli/scratch.hpp"
#include "support/conversion_cases.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using names = std::vector<std::string>;

const std::string LISTING = "C:\\UPLOAD\r\nFIRST.ZIP\r\nSECOND.ARC\r\n\r\nD:\\TOOLS\\\r\nX.EXE\r\n";
const std::string PATH_LIST = "C:\\UPLOAD\\FIRST.ZIP\r\nC:\\UPLOAD\\SECOND.ARC\r\nD:\\TOOLS\\X.EXE\r\n";
const std::string USAGE = "\r\nInvalid command.  Usage: lstpaths outfile.ext\r\n";

TEST(run, converts_into_the_output_replacing_what_it_held)
{
    for (bool output_exists : {false, true}) {
        scratch_dir dir;
        dir.write("korvex.vdx", LISTING);
        if (output_exists)
            dir.write("out.lst", std::string(1000, 'x'));
        run_result r = run_lstpaths(dir.path, {"out.lst"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(dir.read("out.lst"), PATH_LIST);
        EXPECT_EQ(dir.names(), (names{"korvex.vdx", "out.lst"}));
    }
}

// The shared table of cases, through the built program.
TEST(run, every_conversion_case_end_to_end)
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

// An empty listing empties even a one-byte output; a new output is made with
// the mode the umask leaves of 0666.
TEST(run, empty_listing_gives_empty_output)
{
    for (const bool output_exists : {false, true}) {
        scratch_dir dir;
        dir.write("korvex.vdx", "");
        if (output_exists)
            dir.write("out.lst", "x");
        const mode_t old_mask = umask(022);
        run_result r = run_lstpaths(dir.path, {"out.lst"});
        umask(old_mask);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(dir.read("out.lst"), "");
        struct stat st;
        ASSERT_EQ(stat(dir.at("out.lst").c_str(), &st), 0);
        if (!output_exists) {
            EXPECT_EQ(st.st_mode & 0777, 0644u);
        }
    }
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

TEST(run, wrong_argument_count_shows_usage_and_touches_nothing)
{
    for (const names& args : {names{}, names{"a.lst", "b.lst"}, names{"a", "b", "c"}}) {
        scratch_dir dir;
        dir.write("korvex.vdx", LISTING);
        run_result r = run_lstpaths(dir.path, args);
        EXPECT_EQ(r.status, 1) << args.size() << " arguments";
        EXPECT_EQ(r.output, USAGE);
        EXPECT_EQ(dir.names(), names{"korvex.vdx"});
    }
}

TEST(run, missing_listing_is_silent_and_leaves_the_output_alone)
{
    for (bool listing_is_folder : {false, true}) {
        scratch_dir dir;
        if (listing_is_folder) {
            ASSERT_EQ(mkdir(dir.at("korvex.vdx").c_str(), 0755), 0);
        }
        run_result r = run_lstpaths(dir.path, {"new.lst"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, "");

        dir.write("old.lst", "keep me");
        r = run_lstpaths(dir.path, {"old.lst"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(dir.read("old.lst"), "keep me");
        EXPECT_EQ(dir.names(), listing_is_folder ? (names{"korvex.vdx", "old.lst"}) : names{"old.lst"});
    }
}

// The message shows the name as typed, its line ends as CR LF like the rest.
std::string open_failure(const std::string& name)
{
    std::string shown;
    for (char c : name)
        shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return "\r\nERROR.  Cannot open " + shown;
}

TEST(run, output_that_cannot_be_opened_is_reported_with_its_name)
{
    scratch_dir dir;
    dir.write("korvex.vdx", LISTING);
    ASSERT_EQ(mkdir(dir.at("folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink("korvex.vdx", dir.at("soft.lst").c_str()), 0);
    ASSERT_EQ(link(dir.at("korvex.vdx").c_str(), dir.at("hard.lst").c_str()), 0);
    // The listing itself under any name would be emptied before it is read.
    const names outputs = {"missing/out.lst", "folder", "", "korvex.vdx", "./korvex.vdx",
                           dir.at("korvex.vdx"), "soft.lst", "hard.lst", "missing/%s%n%d",
                           "missing/a\nb", "missing/\n"};
    for (const std::string& output : outputs) {
        run_result r = run_lstpaths(dir.path, {output});
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_EQ(r.output, open_failure(output));
        EXPECT_EQ(dir.read("korvex.vdx"), LISTING) << output;
    }
    EXPECT_EQ(dir.names(), (names{"folder", "hard.lst", "korvex.vdx", "soft.lst"}));
}

// A file made under the listing's name in another letter case would be the
// listing DOS finds, and so would every later run here: refused, as DOS and
// Windows refuse it, wherever the name points into the listing's folder.
TEST(run, output_named_like_the_listing_in_another_case_is_refused)
{
    scratch_dir dir;
    dir.write("KORVEX.VDX", LISTING);
    ASSERT_EQ(mkdir(dir.at("sub").c_str(), 0755), 0);
    for (const std::string& output : {std::string("korvex.vdx"), std::string("./Korvex.Vdx"),
                                      std::string("sub/../korvex.VDX"), dir.at("korvex.vdx")}) {
        run_result r = run_lstpaths(dir.path, {output});
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_EQ(r.output, open_failure(output));
    }
    EXPECT_EQ(dir.names(), (names{"KORVEX.VDX", "sub"}));
    EXPECT_EQ(dir.read("KORVEX.VDX"), LISTING);

    // In another folder the name is an ordinary output.
    run_result r = run_lstpaths(dir.path, {"sub/korvex.vdx"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("sub/korvex.vdx"), PATH_LIST);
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

TEST(run, output_name_is_used_as_typed)
{
    scratch_dir dir;
    dir.write("korvex.vdx", LISTING);
    run_result r = run_lstpaths(dir.path, {"Out%s%n %d.LST"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("Out%s%n %d.LST"), PATH_LIST);
}

TEST(run, failed_write_is_reported)
{
    scratch_dir dir;
    dir.write("korvex.vdx", LISTING);
    run_result r = run_lstpaths(dir.path, {"/dev/full"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "\r\nERROR.  Cannot write /dev/full");

    // A close that fails may have lost what it was writing back.
    if (!runs_take_preloads())
        return;
    r = run_lstpaths_with({"LD_PRELOAD=" LSTPATHS_FAILING_CLOSE}, dir.path, {"out.lst"});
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

// Past the file size limit a write fails like one on a full disk: no SIGXFSZ,
// and what fitted stays in the output.
TEST(run, file_size_limit_is_a_failed_write_not_a_signal)
{
    scratch_dir dir;
    std::string listing = "C:\\UPLOAD\r\n", path_list;
    while (path_list.size() < 100000) {
        listing += "FIRST.ZIP\r\n";
        path_list += "C:\\UPLOAD\\FIRST.ZIP\r\n";
    }
    dir.write("korvex.vdx", listing);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    run_result r = run_lstpaths(dir.path, {"out.lst"});
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "\r\nERROR.  Cannot write out.lst");
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(dir.read("out.lst"), path_list.substr(0, 4096));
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

TEST(run, listing_is_found_in_any_letter_case)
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

TEST(run, lines_of_megabytes_are_converted_whole)
{
    const std::string dir_line = "C:\\" + std::string(3 << 20, 'D');
    scratch_dir dir;
    dir.write("korvex.vdx", dir_line + "\r\n" + std::string(5 << 20, 'N') + "\r\nX\r\nLAST");
    run_result r = run_lstpaths(dir.path, {"out.lst"});
    EXPECT_EQ(r.status, 0);
    const std::string expected =
        dir_line + "\\" + std::string(5 << 20, 'N') + "\r\n" + dir_line + "\\LAST\r\n";
    EXPECT_TRUE(dir.read("out.lst") == expected) << "path list of " << dir.read("out.lst").size()
                                                 << " bytes, not the " << expected.size() << " expected";
}

} // namespace

namespace {

// The longest line taken whole: 16 MiB.
constexpr std::size_t LINE_LIMIT = std::size_t{1} << 24;

// Past the limit the run ends as a failed read, with what came before kept:
// no abort, nothing on standard error, memory bounded however long the line.
TEST(run, line_past_the_limit_fails_the_read_and_keeps_what_came_before)
{
    scratch_dir dir;
    const std::string at_limit(LINE_LIMIT, 'N');
    dir.write("korvex.vdx", "C:\\A\r\nFIRST.ZIP\r\n" + at_limit + "\r\n" + at_limit + "N\r\nLAST.ZIP\r\n");
    run_result r = run_lstpaths(dir.path, {"out.lst"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "\r\nERROR.  Cannot read korvex.vdx");
    EXPECT_EQ(r.errors, "");
    const std::string expected = "C:\\A\\FIRST.ZIP\r\nC:\\A\\" + at_limit + "\r\n";
    EXPECT_TRUE(dir.read("out.lst") == expected) << dir.read("out.lst").size() << " bytes";

    // A listing that never ends a line.
    ASSERT_EQ(unlink(dir.at("korvex.vdx").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.at("Korvex.vdx").c_str()), 0);
    r = run_lstpaths(dir.path, {"out.lst"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "\r\nERROR.  Cannot read Korvex.vdx");
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(dir.read("out.lst"), "");
}

} // namespace
