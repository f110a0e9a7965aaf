# Source and test files spend most of their compile on the same headers (the test
# framework, the standard library, the session). Compiled in groups of a few
# files each, those headers are read once a group. A group holds files of one
# folder, in name order, so a new file regroups only the files of its folder
# that follow it and the compiler cache keeps serving the others.
#
# In a group, file-local names (an anonymous namespace, a static function)
# meet those of the other files: give each file-local helper a name of its
# own, or share it through a header when it is the same helper.
#
# A test file's own code is small beside what it instantiates from the test
# framework, the standard library and the shared test helpers, which every
# group compiles again under the sanitizers: the five groups of tests/combat
# took 173 s of processor time and its forty files 95 s as one group (its 43
# files now: 125 s as groups of 24, 114 s as one). The test
# programs take their group size from VELTRANA_TEST_UNITY_GROUP_SIZE, larger
# than the rules' own: a test file keeps its local helpers in a namespace
# named after the file wherever they would meet another file's.
#
# The presets set both sizes too, so that a build folder configured with
# older sizes takes the current ones at its next configure.
#
# ACROSS_FOLDERS groups the target's files in name order whatever their
# folder: for a target of many small folders (the views' tests), where a group
# per folder would read and instantiate the same headers ten times over. Its
# files then meet those of other folders: each includes what it uses.
#
#   veltrana_unity_groups(<target> [SIZE <files per group>] [ACROSS_FOLDERS])
option(VELTRANA_UNITY "Compile the source and test files in groups" ON)
set(VELTRANA_UNITY_GROUP_SIZE 32 CACHE STRING "Source files compiled together")
set(VELTRANA_TEST_UNITY_GROUP_SIZE 48 CACHE STRING "Test files compiled together")

function(veltrana_unity_groups target)
  if(NOT VELTRANA_UNITY)
    return()
  endif()
  cmake_parse_arguments(arg "ACROSS_FOLDERS" "SIZE" "" ${ARGN})
  set(size ${VELTRANA_UNITY_GROUP_SIZE})
  if(arg_SIZE)
    set(size ${arg_SIZE})
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  list(SORT sources)
  set(folder "")
  set(count 0)
  set(chunk 0)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(dir ${source} DIRECTORY)
    file(RELATIVE_PATH rel_dir ${source_dir} ${dir})
    if(arg_ACROSS_FOLDERS)
      set(rel_dir "all")
    endif()
    if(NOT rel_dir STREQUAL folder)
      set(folder "${rel_dir}")
      set(count 0)
      set(chunk 0)
    endif()
    if(count EQUAL size)
      set(count 0)
      math(EXPR chunk "${chunk} + 1")
    endif()
    math(EXPR count "${count} + 1")
    string(MAKE_C_IDENTIFIER "${rel_dir}_${chunk}" group)
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${group}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
