# One ctest entry per test suite of a GoogleTest program, not one per test.
#
# A test program under the sanitizers costs a start and a leak check at its
# end; one process per test paid that some two thousand times a run. An
# entry runs the program on one suite (--gtest_filter=<Suite>.*), so a
# failure names its suite in ctest's summary and its test in gtest's output,
# and each suite still gets a process of its own.
#
# The suites are listed when ctest starts (the program's --gtest_list_tests,
# again only when the program is newer than the list), so a new test or suite
# needs no edit here.
#
#   veltrana_add_test_suites(<target> NAME <short name> [ENVIRONMENT VAR=value ...]
#                            [LONG <regex>])
#
# The entries are named <short name>/<suite>. The suites whose names match
# LONG take minutes each (whole games): ctest starts them first, so that a
# run on several cores does not end on one of them alone.

set(VELTRANA_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/test_suites_list.cmake)

function(veltrana_add_test_suites target)
  cmake_parse_arguments(arg "" "NAME;LONG" "ENVIRONMENT" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(list [==[${base}.cmake]==])
if(NOT EXISTS \"\${list}\" OR \"\${program}\" IS_NEWER_THAN \"\${list}\")
  execute_process(
    COMMAND [==[${CMAKE_COMMAND}]==] -E env ${arg_ENVIRONMENT}
      [==[${CMAKE_COMMAND}]==] -D \"PROGRAM=\${program}\" -D \"LIST=\${list}\"
      -D [==[NAME=${arg_NAME}]==] -D [==[ENVIRONMENT=${arg_ENVIRONMENT}]==]
      -D [==[LONG=${arg_LONG}]==]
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
