#include "cli/host/process.hpp"

#include <csignal>

void prepare_process()
{
    // Without this, a write into a pipe whose reader has gone ends the run
    // by SIGPIPE, and one past the file size limit (ulimit -f) by SIGXFSZ,
    // with no message and a status that is neither 0 nor 1; ignored, the
    // write fails with EPIPE or EFBIG and is reported as a failed write.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}
