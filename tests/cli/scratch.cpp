/*
 * Makes throwaway folders and runs the built program in them, handing back its exit status and
 * what it wrote. A run forks: the child sets up streams, signals and folder, then becomes the
 * program, while the parent drains the pipe, waits, and only then reads the error file.
 */
#include "cli/scratch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <csignal>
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
    // Links are removed, not followed, so what a test links to outside the folder stays.
    fs::remove_all(path, ignored);
}

void scratch_dir::write(const std::string& name, const std::string& bytes) const
{
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // a run starts.
    std::ofstream(at(name), std::ios::binary) << bytes;
}

std::string scratch_dir::read(const std::string& name) const
{
    // A missing file reads as an empty string, as an empty one does; names() tells them apart.
    std::ifstream in(at(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> scratch_dir::names() const
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
        found.push_back(entry.path().filename().string());
    // Directory order is unspecified; this one goes by bytes, capitals first: KORVEX.VDX,
    // Korvex.vdx, korvex.vdx.
    std::sort(found.begin(), found.end());
    return found;
}

const char* lstpaths_under_test()
{
    const char* other = std::getenv("LSTPATHS_UNDER_TEST");
    return other != nullptr && *other != '\0' ? other : LSTPATHS_EXE;
}

std::vector<std::string> preloading(const char* module)
{
    return {std::string("LD_LIBRARY_PATH=") + LSTPATHS_PRELOADS_DIR, std::string("LD_PRELOAD=") + module};
}

void exec_lstpaths(const std::vector<std::string>& settings, const std::vector<std::string>& args)
{
    // Under an emulator (qemu-user), the emulator is started with the
    // program, and the settings go to the program's environment, not its.
    std::vector<std::string> words;
    // Split at blanks, so an emulator given with options becomes several words; with no words the
    // program is run directly.
    std::istringstream emulator(LSTPATHS_EMULATOR);
    for (std::string word; emulator >> word;)
        words.push_back(word);
    const bool emulated = !words.empty();
    for (const std::string& setting : settings) {
        if (emulated) {
            words.push_back("-E");
            words.push_back(setting);
        } else {
            // putenv keeps the pointer, not a copy, so the caller's strings must live until the
            // exec.
            putenv(const_cast<char*>(setting.c_str()));
        }
    }
    words.push_back(emulated ? lstpaths_under_test() : "lstpaths");
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(emulated ? argv[0] : lstpaths_under_test(), argv.data());
}

namespace {

run_result run(const std::vector<std::string>& settings, const std::string& dir,
               const std::vector<std::string>& args, run_streams streams)
{
    const bool reader_gone = streams == run_streams::reader_gone;
    int out[2];
    if (pipe(out) != 0)
        return {-1, "pipe failed", {}};
    char errors_name[] = "/tmp/lstpaths-stderr-XXXXXX";
    const int errors = mkstemp(errors_name);
    if (errors < 0)
        return {-1, "mkstemp failed", {}};
    // Without a name the file lasts until its last descriptor closes, so nothing is left behind.
    unlink(errors_name);
    // Closed before the fork, so that no process of the run holds a reading end when the program
    // writes.
    if (reader_gone)
        close(out[0]);
    const pid_t pid = fork();
    if (pid == 0) {
        if (streams == run_streams::no_input) {
            close(STDIN_FILENO);
        } else {
            const int devnull = open("/dev/null", O_RDONLY);
            dup2(devnull, STDIN_FILENO);
        }
        dup2(out[1], STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        if (!reader_gone)
            close(out[0]);
        close(out[1]);
        // SIGPIPE and SIGXFSZ as a shell leaves them, whatever the test
        // runner did.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        // A terminal type is set so that only the missing terminal keeps the
        // clearing codes out of the pipe.
        setenv("TERM", "xterm", 1);
        if (chdir(dir.c_str()) == 0)
            exec_lstpaths(settings, args);
        // Skips the exit handlers and stdio buffers inherited from the test runner; a failed chdir
        // or exec shows as status 127.
        _exit(127);
    }
    // While this writing end is open, the read below would never meet the end of the output.
    close(out[1]);
    run_result result{-1, {}, {}};
    char chunk[4096];
    if (!reader_gone) {
        // Drained before waitpid, as a program that fills the pipe blocks until it is read and
        // would never exit.
        for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;)
            result.output.append(chunk, static_cast<std::size_t>(n));
        close(out[0]);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    // The child wrote through the same open file, which left the shared offset after its last
    // byte.
    lseek(errors, 0, SEEK_SET);
    for (ssize_t n; (n = read(errors, chunk, sizeof chunk)) > 0;)
        result.errors.append(chunk, static_cast<std::size_t>(n));
    close(errors);
    return result;
}

} // namespace

run_result run_lstpaths(const std::string& dir, const std::vector<std::string>& args, run_streams streams)
{
    return run({}, dir, args, streams);
}

run_result run_lstpaths_with(const std::vector<std::string>& settings, const std::string& dir,
                             const std::vector<std::string>& args)
{
    return run(settings, dir, args, run_streams::usual);
}
