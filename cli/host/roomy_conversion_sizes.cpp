// The conversion sizes of the hosts with memory to spare: POSIX and Windows.
#include "cli/host/files.hpp"

conversion_sizes host_conversion_sizes()
{
    return ROOMY_CONVERSION_SIZES;
}
