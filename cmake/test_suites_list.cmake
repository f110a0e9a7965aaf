# Run by ctest (through TestSuites.cmake): writes LIST, the ctest entries for
# the test suites that PROGRAM lists. Each suite runs in exactly one entry: a
# suite that LONG matches has an entry of its own, NAME/<suite>, or, when EACH
# matches it too, an entry for each of its tests, NAME/<suite>.<test>; the
# others go in listing order, SUITES at a time, to entries named
# NAME/<first suite>+<how many more> (NAME/<suite> when alone).
#
#
# COSTS, when given, names a file of lines "<NAME>/<suite> <seconds>" (or
# "<NAME>/<suite>.<test> <seconds>" for a test of an EACH suite; "#" starts a
# comment): an entry's COST is the sum of its suites' seconds, a suite not in
# the file counting one (a LONG one sixty), so that ctest starts the costliest
# entries first.
#
#   cmake -D PROGRAM=... -D LIST=... -D NAME=... -D ENVIRONMENT=... \
#         -D WORKING_DIRECTORY=... -D SUITES=<n> [-D LONG=<regex>] \
#         [-D EACH=<regex>] [-D COSTS=<file>] -P test_suites_list.cmake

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
    # A match, even a failed one, sets CMAKE_MATCH_1 anew.
    set(test "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT test MATCHES "^DISABLED_")
      list(APPEND suites "${suite}")
      string(MAKE_C_IDENTIFIER "${suite}" suite_id)
      list(APPEND "tests_of_${suite_id}" "${test}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
if(suites STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} lists no tests")
endif()

if(NOT SUITES MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "SUITES must be a count of suites, not '${SUITES}'")
endif()

# The seconds of each suite, whole; ctest runs the costliest entries first
# until it has timed them once.
if(NOT "${COSTS}" STREQUAL "" AND EXISTS "${COSTS}")
  file(STRINGS "${COSTS}" cost_lines)
  foreach(line IN LISTS cost_lines)
    if(line MATCHES "^${NAME}/([^ #]+)[ \t]+([0-9]+)")
      string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" cost_id)
      set("cost_of_${cost_id}" "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()
function(cost_of key default out)
  string(MAKE_C_IDENTIFIER "${key}" cost_id)
  if(DEFINED "cost_of_${cost_id}")
    set(${out} "${cost_of_${cost_id}}" PARENT_SCOPE)
  else()
    set(${out} ${default} PARENT_SCOPE)
  endif()
endfunction()

set(script "")
function(add_entry first count filter cost)
  set(name "${NAME}/${first}")
  if(count GREATER 1)
    math(EXPR more "${count} - 1")
    string(APPEND name "+${more}")
  endif()
  string(APPEND script
    "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES"
    " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " ENVIRONMENT [==[${ENVIRONMENT}]==] COST ${cost})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

set(first "")
set(count 0)
set(filter "")
foreach(suite IN LISTS suites)
  if(NOT LONG STREQUAL "" AND suite MATCHES "${LONG}")
    if(NOT EACH STREQUAL "" AND suite MATCHES "${EACH}")
      string(MAKE_C_IDENTIFIER "${suite}" suite_id)
      foreach(test IN LISTS "tests_of_${suite_id}")
        cost_of("${suite}.${test}" 60 cost)
        add_entry("${suite}.${test}" 1 "${suite}.${test}" ${cost})
      endforeach()
    else()
      cost_of("${suite}" 60 cost)
      add_entry("${suite}" 1 "${suite}.*" ${cost})
    endif()
    continue()
  endif()
  cost_of("${suite}" 1 suite_cost)
  if(count EQUAL 0)
    set(first "${suite}")
    set(filter "${suite}.*")
    set(cost ${suite_cost})
  else()
    string(APPEND filter ":${suite}.*")
    math(EXPR cost "${cost} + ${suite_cost}")
  endif()
  math(EXPR count "${count} + 1")
  if(count EQUAL SUITES)
    add_entry("${first}" ${count} "${filter}" ${cost})
    set(count 0)
  endif()
endforeach()
if(count GREATER 0)
  add_entry("${first}" ${count} "${filter}" ${cost})
endif()
file(WRITE "${LIST}.tmp" "${script}")
file(RENAME "${LIST}.tmp" "${LIST}")
