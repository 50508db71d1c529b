#include "cli/host/process.hpp"

#include <windows.h>

// Windows has no SIGPIPE: a write into a closed pipe already fails with an
// error the writer keeps. A drive with no disk would show a dialog box and
// wait for a click, hanging a batch file: it is made to fail the open, read
// or write at once instead, as DOS's int 24h handler answers Fail.
void prepare_process()
{
    SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}
