#include "cli/host/process.hpp"

#include "cli/host/dos/dos_calls.hpp"

// DOS asks the user "Abort, Retry, Fail?" on a critical error (a drive not
// ready, a write-protected disk), and Abort would end the run with no message
// and an uncertain status. This handler answers Fail, so the call that met
// the error fails and the run reports it.
extern "C" void fail_critical_errors();
asm(".text\n"
    ".globl fail_critical_errors\n"
    "fail_critical_errors:\n"
    "    movb $3, %al\n"
    "    iret\n");

void prepare_process()
{
    // Set interrupt vector 24h; DOS puts the old one back when the program ends.
    dos_call({0x2524, 0, 0, offset_of(reinterpret_cast<const void*>(fail_critical_errors)), 0, 0, false});
}
