// Starts one command by itself, with no shell between, and prints what the
// kernel counted for that child alone: wall seconds, user and system seconds
// and peak resident KiB.
//   launch [--stdin FILE] [--stdout FILE] COMMAND [ARG...]
// --stdout FILE is opened (created, or emptied) by the child before the
// command starts, as a shell's > would, so its cost is the command's.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const char* in = nullptr;
    const char* out = nullptr;
    int first = 1;
    for (; first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
        if (std::strcmp(argv[first], "--stdin") == 0)
            in = argv[first + 1];
        else if (std::strcmp(argv[first], "--stdout") == 0)
            out = argv[first + 1];
        else
            break;
    }
    if (first >= argc) {
        std::fputs("usage: launch [--stdin FILE] [--stdout FILE] COMMAND [ARG...]\n", stderr);
        return 2;
    }
    timespec start{}, stop{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        if (in != nullptr) {
            const int fd = open(in, O_RDONLY);
            if (fd < 0 || dup2(fd, STDIN_FILENO) < 0)
                _exit(126);
        }
        if (out != nullptr) {
            const int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0)
                _exit(126);
        }
        execvp(argv[first], argv + first);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        std::perror("launch");
        return 2;
    }
    clock_gettime(CLOCK_MONOTONIC, &stop);
    const double wall = static_cast<double>(stop.tv_sec - start.tv_sec) + static_cast<double>(stop.tv_nsec - start.tv_nsec) / 1e9;
    std::printf("%.6f %.6f %.6f %ld\n", wall, seconds(usage.ru_utime), seconds(usage.ru_stime), usage.ru_maxrss);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "launch: %s ended with status %d\n", argv[first], status);
        return 1;
    }
    return 0;
}
