// The console through a pseudo-terminal: a run clears the screen and nothing else.
#include <gtest/gtest.h>

#include "cli/scratch.hpp"

#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace {

// Runs lstpaths out.lst in `dir` on a raw pseudo-terminal with TERM as given.
run_result run_on_terminal(const std::string& dir, const char* term)
{
    termios raw{};
    cfmakeraw(&raw);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, &raw, nullptr);
    if (pid == 0) {
        setenv("TERM", term, 1);
        if (chdir(dir.c_str()) == 0)
            exec_lstpaths({}, {"out.lst"});
        _exit(127);
    }
    run_result result{-1, {}, {}};
    if (pid < 0)
        return result;
    char chunk[256];
    // The terminal reports EIO once the child has gone and closed its side.
    for (ssize_t n; (n = read(master, chunk, sizeof chunk)) > 0;)
        result.output.append(chunk, static_cast<std::size_t>(n));
    close(master);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

TEST(console, terminal_is_cleared_only_when_it_takes_control_codes)
{
    struct terminal_case {
        const char* term;
        std::string written;
    };
    const terminal_case cases[] = {{"xterm", "\x1b[H\x1b[2J"}, {"dumb", ""}, {"", ""}};
    for (const terminal_case& c : cases) {
        scratch_dir dir;
        dir.write("korvex.vdx", "C:\\A\r\nB.C\r\n");
        run_result r = run_on_terminal(dir.path, c.term);
        EXPECT_EQ(r.status, 0) << "TERM=" << c.term;
        EXPECT_EQ(r.output, c.written) << "TERM=" << c.term;
        EXPECT_EQ(dir.read("out.lst"), "C:\\A\\B.C\r\n");
    }
}

} // namespace
