# ctest entries for a GoogleTest program, a few test suites to an entry.
#
# A test program under the sanitizers costs a start and a leak check at its
# end. An entry runs the program on VELTRANA_TEST_SUITES_PER_ENTRY suites
# (--gtest_filter=<Suite>.*:<Suite>.*:...), so the run pays that cost once for
# a dozen suites rather than for each; a failure names its entry in ctest's
# summary and its test in gtest's output (--output-on-failure shows it).
# Every suite runs in exactly one entry. Set the count to 1 for an entry per
# suite.
#
# The suites are listed when ctest starts (the program's --gtest_list_tests,
# again only when the program, the count, the listing script or the costs are
# newer than the list), so a new test or suite needs no edit here.
#
# tests/suite_costs.txt gives the seconds a suite (or a test of an EACH suite)
# takes: an entry's COST is the sum of its suites', so that ctest starts the
# costliest entries first and the cores of a parallel run end together. A
# suite missing from it counts a second, a LONG one a minute.
#
#   veltrana_add_test_suites(<target> NAME <short name> [ENVIRONMENT VAR=value ...]
#                            [LONG <regex>] [EACH <regex>])
#
# The entries are named <short name>/<first suite>+<how many more>. The suites
# whose names match LONG take minutes each (whole games): each has an entry of
# its own, <short name>/<suite>, which ctest starts first, so that a run on
# several cores does not end on one of them alone. A long suite that EACH
# matches too, whose tests take minutes each, has an entry for each test,
# <short name>/<suite>.<test>.

set(VELTRANA_TEST_SUITES_PER_ENTRY 12 CACHE STRING "Test suites run by one ctest entry")
set(VELTRANA_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/test_suites_list.cmake)
set(VELTRANA_TEST_SUITE_COSTS ${PROJECT_SOURCE_DIR}/tests/suite_costs.txt)

function(veltrana_add_test_suites target)
  cmake_parse_arguments(arg "" "NAME;LONG;EACH" "ENVIRONMENT" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  set(per_entry ${VELTRANA_TEST_SUITES_PER_ENTRY})
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(script [==[${VELTRANA_TEST_SUITES_SCRIPT}]==])
set(list [==[${base}_by${per_entry}.cmake]==])
set(costs [==[${VELTRANA_TEST_SUITE_COSTS}]==])
if(NOT EXISTS \"\${list}\" OR \"\${program}\" IS_NEWER_THAN \"\${list}\"
   OR \"\${script}\" IS_NEWER_THAN \"\${list}\" OR \"\${costs}\" IS_NEWER_THAN \"\${list}\")
  execute_process(
    COMMAND [==[${CMAKE_COMMAND}]==] -E env ${arg_ENVIRONMENT}
      [==[${CMAKE_COMMAND}]==] -D \"PROGRAM=\${program}\" -D \"LIST=\${list}\"
      -D [==[NAME=${arg_NAME}]==] -D [==[ENVIRONMENT=${arg_ENVIRONMENT}]==]
      -D [==[LONG=${arg_LONG}]==] -D [==[EACH=${arg_EACH}]==] -D [==[SUITES=${per_entry}]==]
      -D \"COSTS=\${costs}\"
      -D [==[WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}]==]
      -P [==[${VELTRANA_TEST_SUITES_SCRIPT}]==]
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR \"Listing the test suites of \${program} failed\")
  endif()
endif()
include(\"\${list}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
