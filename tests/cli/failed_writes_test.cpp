// Writes that fail part of the way (a full disk, the file size limit) end the
// run with "Cannot write", the output cut back to its last whole line: never
// a path cut short, which would name a file that may exist.
#include "cli/scratch.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A listing whose path list passes `size` bytes, its first name `shift`
// bytes longer than the rest, so that the places where room runs out fall at
// each byte of a line across the shifts.
struct listing_and_path_list {
    std::string listing, path_list;
};

listing_and_path_list past(std::size_t size, std::size_t shift)
{
    listing_and_path_list made{"C:\\UPLOAD\r\n" + std::string(2 + shift, 'F') + "\r\n",
                               "C:\\UPLOAD\\" + std::string(2 + shift, 'F') + "\r\n"};
    while (made.path_list.size() <= size) {
        made.listing += "FIRST.ZIP\r\n";
        made.path_list += "C:\\UPLOAD\\FIRST.ZIP\r\n";
    }
    return made;
}

// The lines of `path_list` that fit whole in its first `room` bytes.
std::string whole_lines_within(const std::string& path_list, std::size_t room)
{
    const std::size_t end = path_list.rfind('\n', room - 1);
    return room == 0 || end == std::string::npos ? std::string() : path_list.substr(0, end + 1);
}

// Runs with the file size limit at `limit` bytes: past it a write fails like
// one on a full disk, with no SIGXFSZ.
run_result run_with_file_size_limit(rlim_t limit, const std::string& dir, const std::string& output)
{
    rlimit old{};
    if (getrlimit(RLIMIT_FSIZE, &old) != 0)
        return {-1, "getrlimit failed", {}};
    rlimit small = old;
    small.rlim_cur = limit;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0)
        return {-1, "setrlimit failed", {}};
    run_result r = run_lstpaths(dir, {output});
    setrlimit(RLIMIT_FSIZE, &old);
    return r;
}

TEST(failed_writes, file_size_limit_leaves_whole_lines)
{
    for (rlim_t limit : {1, 11, 20, 21, 22, 41, 42, 4095, 4096, 100000, 262144, 262145, 600000}) {
        for (std::size_t shift : {0, 7}) {
            scratch_dir dir;
            const listing_and_path_list made = past(limit, shift);
            dir.write("korvex.vdx", made.listing);
            run_result r = run_with_file_size_limit(limit, dir.path, "out.lst");
            EXPECT_EQ(r.status, 1) << limit;
            EXPECT_EQ(r.output, "\r\nERROR.  Cannot write out.lst") << limit;
            EXPECT_EQ(r.errors, "") << limit;
            EXPECT_EQ(dir.read("out.lst"), whole_lines_within(made.path_list, limit)) << limit << " " << shift;
        }
    }
}

// A small file system of its own, mounted over a scratch folder for the
// test's life (which needs root), and the bytes a file can fill of it.
struct small_file_system {
    std::string path;
    bool mounted = false;
    std::size_t room = 0;

    explicit small_file_system(const std::string& at) : path(at)
    {
        mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=48k") == 0;
        if (!mounted)
            return;
        const std::string fill = path + "/fill";
        const int fd = open(fill.c_str(), O_WRONLY | O_CREAT, 0600);
        char zeros[4096] = {};
        for (long n; fd >= 0 && (n = write(fd, zeros, sizeof zeros)) > 0;)
            room += static_cast<std::size_t>(n);
        close(fd);
        unlink(fill.c_str());
    }
    ~small_file_system()
    {
        if (mounted)
            umount2(path.c_str(), MNT_DETACH);
    }
    small_file_system(const small_file_system&) = delete;
    small_file_system& operator=(const small_file_system&) = delete;
};

// A full disk at each byte of a line, with the output new and existing: what
// fitted stays, less the line that did not fit whole.
TEST(failed_writes, full_disk_leaves_whole_lines)
{
    scratch_dir dir;
    mkdir(dir.at("disk").c_str(), 0755);
    const small_file_system disk(dir.at("disk"));
    if (!disk.mounted)
        GTEST_SKIP() << "skipped: no small file system to fill (mounting a tmpfs needs root): "
                     << std::strerror(errno);
    ASSERT_GT(disk.room, 0u);
    for (std::size_t shift = 0; shift < 21; ++shift) {
        const listing_and_path_list made = past(disk.room + 300, shift);
        dir.write("korvex.vdx", made.listing);
        if (shift % 2 == 0)
            unlink(dir.at("disk/out.lst").c_str());
        run_result r = run_lstpaths(dir.path, {"disk/out.lst"});
        EXPECT_EQ(r.status, 1) << shift;
        EXPECT_EQ(r.output, "\r\nERROR.  Cannot write disk/out.lst") << shift;
        EXPECT_EQ(r.errors, "") << shift;
        EXPECT_EQ(dir.read("disk/out.lst"), whole_lines_within(made.path_list, disk.room)) << shift;
    }
}

} // namespace
