// Scratch folders and runs of the built lstpaths inside them.
#pragma once

#include <string>
#include <vector>

// A fresh folder under the temporary directory, removed with its contents.
struct scratch_dir {
    std::string path;
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    std::string at(const std::string& name) const { return path + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    // The names in the folder, sorted.
    std::vector<std::string> names() const;
};

struct run_result {
    int status;          // exit status, or -1 if the process did not exit normally
    std::string output;  // everything written to standard output
    std::string errors;  // everything written to standard error
};

// How standard input and output are set up for a run.
enum class run_streams {
    usual,        // input from /dev/null, output into a pipe read to its end
    reader_gone,  // the pipe's reading end closed first, as in `lstpaths | true`
    no_input,     // standard input closed, as in `lstpaths out.lst <&-`
};

// Runs lstpaths with `args` in `dir`, standard output into a pipe, standard
// error into a file.
run_result run_lstpaths(const std::string& dir, const std::vector<std::string>& args,
                        run_streams streams = run_streams::usual);

// The same with NAME=value settings added to its environment.
run_result run_lstpaths_with(const std::vector<std::string>& settings, const std::string& dir,
                             const std::vector<std::string>& args);

// In a child process: becomes lstpaths with `args` and NAME=value settings
// added to its environment (under the tests' emulator where they have one).
// Returns only if that fails.
void exec_lstpaths(const std::vector<std::string>& settings, const std::vector<std::string>& args);

// The settings that preload one of the tests' modules (LSTPATHS_FAILING_...)
// into a run: LD_PRELOAD names it alone and the library path its folder, as
// the loader splits LD_PRELOAD at blanks, which the folder's path may hold.
std::vector<std::string> preloading(const char* module);

// Whether a module can be preloaded into runs (LD_PRELOAD): not where they
// are built with AddressSanitizer, whose runtime must be loaded first.
inline bool runs_take_preloads()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

// The lstpaths under test: $LSTPATHS_UNDER_TEST when set (to try the tests
// on another build), else the one built with them.
const char* lstpaths_under_test();
