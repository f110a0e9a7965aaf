# Compiler settings shared by every target: warnings are errors, sanitizers
# in test builds, ccache and lld when the machine has them.

find_program(VELTRANA_CCACHE ccache)
if(VELTRANA_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VELTRANA_CCACHE})
endif()

# Paths in the objects (__FILE__, debug information) are relative to the
# source folder, so that two checkouts compile alike and share the cache.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# lld links a test program under the sanitizers in about a quarter of the
# time the default linker takes.
option(VELTRANA_LLD "Link with lld when the compiler can" ON)
if(VELTRANA_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld VELTRANA_HAVE_LLD)
  if(VELTRANA_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# UndefinedBehaviorSanitizer leaves out three checks that AddressSanitizer
# makes already: a null pointer read or written stops the program with
# AddressSanitizer's report of the access, an access past an object's end is
# its overflow report, and an access through pointer arithmetic that wrapped
# lands outside every object. Checked twice, the rules compiled in a fifth more time (a group of
# src/combat: 2.5 MB of code rather than 3.2 MB). Every other check stays,
# alignment too (the tables keep their records in byte buffers).
if(VELTRANA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=null,object-size,pointer-overflow
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The Qt views (UNSANITIZED) compile without the sanitizers: they hold no
# rule code, the rules they call keep their checks, and the views compile in
# under half the time. The standard library's containers carry no sanitizer
# annotations, so code compiled with and without the sanitizers may share
# them; the program still links the sanitizers' runtime.
#
#   veltrana_target_defaults(<target> [UNSANITIZED])
function(veltrana_target_defaults target)
  cmake_parse_arguments(arg "UNSANITIZED" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Clang's -Wall holds three warnings GCC's -Wall -Wextra leave out; the
    # code keeps GCC's set under either compiler.
    target_compile_options(${target} PRIVATE
      -Wno-overloaded-virtual -Wno-mismatched-tags -Wno-unused-private-field)
  endif()
  if(VELTRANA_SANITIZE AND arg_UNSANITIZED)
    get_target_property(options ${target} COMPILE_OPTIONS)
    list(REMOVE_ITEM options -fsanitize=address,undefined
      -fno-sanitize=null,object-size,pointer-overflow -fno-sanitize-recover=all)
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
  endif()
endfunction()
