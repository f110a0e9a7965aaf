# Run by ctest (through TestSuites.cmake): writes LIST, one ctest entry for
# every test suite that PROGRAM lists, named NAME/<suite>.
#
#   cmake -D PROGRAM=... -D LIST=... -D NAME=... -D ENVIRONMENT=... \
#         -D WORKING_DIRECTORY=... [-D LONG=<regex>] -P test_suites_list.cmake

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${errors}${listing}")
endif()

# The listing: a suite's line ("Suite." or "Prefix/Suite.  # TypeParam = ..."),
# then its tests, indented. A suite whose tests are all disabled runs nothing
# and gets no entry.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
    if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      list(APPEND suites "${suite}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
if(suites STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} lists no tests")
endif()

# A long suite gets a high cost: ctest runs the costliest entries first
# until it has timed them once.
set(script "")
foreach(suite IN LISTS suites)
  set(cost "")
  if(NOT LONG STREQUAL "" AND suite MATCHES "${LONG}")
    set(cost " COST 1000")
  endif()
  string(APPEND script
    "add_test([==[${NAME}/${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${NAME}/${suite}]==] PROPERTIES"
    " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " ENVIRONMENT [==[${ENVIRONMENT}]==]${cost})\n")
endforeach()
file(WRITE "${LIST}.tmp" "${script}")
file(RENAME "${LIST}.tmp" "${LIST}")
