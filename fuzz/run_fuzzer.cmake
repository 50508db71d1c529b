# Runs the fuzz target for FUZZ_SECONDS (from the environment, 60 unless set)
# on a fresh corpus folder seeded from the corpus in the sources; fails when
# libFuzzer finds a crash, a leak or a failed check, and shows the end of its
# log (without the progress lines) either way.
#   cmake -DFUZZER=convert_listing_fuzz -DSEEDS=fuzz/corpus -DCORPUS=dir -DLOG=file -P run_fuzzer.cmake
cmake_minimum_required(VERSION 3.25)
set(seconds 60)
if(DEFINED ENV{FUZZ_SECONDS})
  set(seconds "$ENV{FUZZ_SECONDS}")
endif()
file(REMOVE_RECURSE "${CORPUS}")
file(MAKE_DIRECTORY "${CORPUS}")
execute_process(COMMAND "${FUZZER}" -max_total_time=${seconds} -max_len=4096 -print_final_stats=1
                        "${CORPUS}" "${SEEDS}"
                RESULT_VARIABLE status OUTPUT_FILE "${LOG}" ERROR_FILE "${LOG}")
file(STRINGS "${LOG}" lines)
list(FILTER lines EXCLUDE REGEX "^#[0-9]+")
list(LENGTH lines count)
if(count GREATER 30)
  math(EXPR first "${count} - 30")
  list(SUBLIST lines ${first} 30 lines)
endif()
list(JOIN lines "\n" tail)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fuzzing for ${seconds} s failed with status ${status}:\n${tail}")
endif()
message(STATUS "fuzzed for ${seconds} s:\n${tail}")
