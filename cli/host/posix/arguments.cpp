/*
 * Passes argv on uncopied, less the program's name.
 */
#include "cli/host/arguments.hpp"

argument_list program_arguments(int argc, char** argv)
{
    // Otherwise argc - 1 would wrap to a huge count.
    if (argc < 1)
        return {0, argv};
    return {static_cast<std::size_t>(argc - 1), argv + 1};
}
