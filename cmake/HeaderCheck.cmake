# Every header of src compiles on its own. The groups of cmake/Unity.cmake
# hide a header that leans on what an earlier file of its group included;
# here each header is the one include of a file of its own (twice, which
# also tries its include guard), compiled without optimisation, debug
# information or sanitizers. The objects are never linked. The rules'
# headers compile with the rules' include path, the views' headers (src/qt, src/host,
# the forms folders) with Qt's as well.
#
# The build of everything (tools/run-tests) builds the checks; a build of
# a named target does not. Cold, the 620 headers cost about 400 s of
# processor time, nearly all of it the standard library read again for
# each; the compiler cache and the build's own dependencies then redo only
# the headers whose includes changed.
option(VELTRANA_HEADER_CHECK "Compile every header of src alone" ON)

function(veltrana_header_check)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h)
  set(engine_files "")
  set(view_files "")
  foreach(header ${headers})
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR}/src ${header})
    string(MAKE_C_IDENTIFIER "${name}" id)
    set(file ${CMAKE_BINARY_DIR}/header_check/${id}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "#include \"${name}\"\n#include \"${name}\"\n")
    if(name MATCHES "^(qt|host)/|/forms/")
      list(APPEND view_files ${file})
    else()
      list(APPEND engine_files ${file})
    endif()
  endforeach()

  add_library(veltrana_header_check OBJECT ${engine_files})
  target_link_libraries(veltrana_header_check PRIVATE veltrana_engine)
  target_include_directories(veltrana_header_check PRIVATE ${CMAKE_BINARY_DIR}/generated)
  veltrana_target_defaults(veltrana_header_check UNSANITIZED)
  target_compile_options(veltrana_header_check PRIVATE -O0 -g0)

  if(TARGET veltrana_qt AND view_files)
    add_library(veltrana_qt_header_check OBJECT ${view_files})
    # The host's headers lean on Qt HttpServer and Qt Sql as well.
    target_link_libraries(veltrana_qt_header_check PRIVATE veltrana_qt veltrana_host)
    set_target_properties(veltrana_qt_header_check PROPERTIES AUTOMOC OFF)
    veltrana_target_defaults(veltrana_qt_header_check UNSANITIZED)
    target_compile_options(veltrana_qt_header_check PRIVATE -O0 -g0)
  endif()
endfunction()
