// The arguments as a POSIX host hands them to the run.
#include "cli/host/arguments.hpp"

#include <gtest/gtest.h>

namespace {

// An empty argument vector (argc 0, as the BSDs and older Linux kernels pass
// it to a program started so) has no program name to skip: no argument,
// which the run answers with its usage.
TEST(arguments, empty_vector_gives_no_argument)
{
    char* none[] = {nullptr};
    const argument_list arguments = program_arguments(0, none);
    EXPECT_EQ(arguments.count, 0u);

    char name[] = "lstpaths", output[] = "out.lst";
    char* one[] = {name, output, nullptr};
    const argument_list given = program_arguments(2, one);
    ASSERT_EQ(given.count, 1u);
    EXPECT_STREQ(given.values[0], "out.lst");
}

} // namespace
