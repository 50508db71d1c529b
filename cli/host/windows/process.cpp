#include "cli/host/process.hpp"

// Windows has no SIGPIPE: a write into a closed pipe already fails with an
// error the writer keeps.
void prepare_process() {}
