#include "cli/scratch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

scratch_dir::scratch_dir()
{
    std::string pattern = (fs::temp_directory_path() / "lstpaths-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "cannot make a scratch folder";
    path = pattern;
}

scratch_dir::~scratch_dir()
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

void scratch_dir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(at(name), std::ios::binary) << bytes;
}

std::string scratch_dir::read(const std::string& name) const
{
    std::ifstream in(at(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> scratch_dir::names() const
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

run_result run_lstpaths(const std::string& dir, const std::vector<std::string>& args)
{
    int out[2];
    if (pipe(out) != 0)
        return {-1, "pipe failed"};
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>("lstpaths")};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // A terminal type is set so that only the missing terminal keeps the
        // clearing codes out of the pipe.
        setenv("TERM", "xterm", 1);
        if (chdir(dir.c_str()) == 0)
            execv(LSTPATHS_EXE, argv.data());
        _exit(127);
    }
    close(out[1]);
    run_result result{-1, {}};
    char chunk[4096];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;)
        result.output.append(chunk, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}
