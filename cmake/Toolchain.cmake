# Compiler settings shared by every target: warnings are errors, sanitizers
# in test builds, ccache when the machine has it.

find_program(VELTRANA_CCACHE ccache)
if(VELTRANA_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VELTRANA_CCACHE})
endif()

# Paths in the objects (__FILE__, debug information) are relative to the
# source folder, so that two checkouts compile alike and share the cache.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

if(VELTRANA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(veltrana_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
