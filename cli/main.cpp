// lstpaths OUTFILE: converts the listing korvex.vdx in the current folder into
// a path list written to OUTFILE. Status 0 after a conversion, 1 otherwise.
//
// cli/ is the run itself (this file) and, in host/, what each host gives it:
// files, console, arguments and process set-up. It may include listing/;
// listing/ never includes cli/.
#include "cli/host/arguments.hpp"
#include "cli/host/console.hpp"
#include "cli/host/files.hpp"
#include "cli/host/process.hpp"
#include "listing/convert_listing.hpp"

#include <cstdlib>

// The program's name and version, where `strings` and a package's checks
// find them; a run prints nothing of it.
extern const char LSTPATHS_VERSION_TEXT[];
__attribute__((used)) const char LSTPATHS_VERSION_TEXT[] = "lstpaths " LSTPATHS_VERSION;

namespace {

constexpr char LISTING_FILE_NAME[] = "korvex.vdx";

constexpr const char* USAGE_MESSAGE = "\nInvalid command.  Usage: lstpaths outfile.ext\n";
constexpr const char* OPEN_FAILED_MESSAGE = "\nERROR.  Cannot open ";
constexpr const char* READ_FAILED_MESSAGE = "\nERROR.  Cannot read ";
constexpr const char* WRITE_FAILED_MESSAGE = "\nERROR.  Cannot write ";
constexpr const char* NO_MEMORY_MESSAGE = "\nERROR.  Not enough memory";

} // namespace

int main(int argc, char** argv)
{
    prepare_process();
    const argument_list arguments = program_arguments(argc, argv);
    if (arguments.count != 1) {
        write_console(USAGE_MESSAGE);
        return EXIT_FAILURE;
    }
    const char* output_name = arguments.values[0];

    clear_console();

    // The buffers come before any file is opened, so that a run without the
    // memory to convert leaves every file as it was.
    conversion run = open_conversion(RUN_CONVERSION_SIZES);
    if (!conversion_ready(run)) {
        write_console(NO_MEMORY_MESSAGE);
        return EXIT_FAILURE;
    }

    // The listing is opened first, so a missing listing leaves an existing
    // output as it was. It is not reported: the screen stays empty.
    char opened_listing_name[sizeof LISTING_FILE_NAME];
    const int listing_fd = open_listing(LISTING_FILE_NAME, opened_listing_name);
    if (listing_fd == NO_MEMORY_FOR_THE_LISTING) {
        write_console(NO_MEMORY_MESSAGE);
        return EXIT_FAILURE;
    }
    if (listing_fd < 0)
        return EXIT_FAILURE;

    const int output_fd = open_output(output_name, LISTING_FILE_NAME, listing_fd);
    if (output_fd < 0) {
        write_console(OPEN_FAILED_MESSAGE, output_name);
        return EXIT_FAILURE;
    }

    run.listing.source = file_source(listing_fd);
    output_account output{output_fd, 0, 0};
    run.output.sink = output_sink(output);
    const conversion_end end = convert_listing(run);

    // What was converted before a failure stays in the output, so the output
    // is flushed and closed either way. A failed write may have left a line
    // cut short, and may have put more of it on disk than it reported: the
    // output is cut back to its last whole line, and where that cannot be
    // done, the failure is the same.
    bool written = flush(run.output);
    if (!written)
        cut_file(output_fd, output.whole_lines);
    written = close_file(output_fd) && written;
    close_file(listing_fd);

    if (end == conversion_end::listing_cut_short) {
        write_console(READ_FAILED_MESSAGE, opened_listing_name);
        return EXIT_FAILURE;
    }
    if (!written) {
        write_console(WRITE_FAILED_MESSAGE, output_name);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
