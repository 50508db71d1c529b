# Included after project() (CMAKE_PROJECT_INCLUDE) by the release's builds:
# the source and build folders mapped out of everything compiled, so that
# the programs are the same bytes wherever they are built. The build folder
# is named last, as the more specific: the last matching map applies.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
