# Every header of src compiles on its own. The groups of cmake/Unity.cmake
# hide a header that leans on what an earlier file of its group included;
# here each header is the one include of a file of its own (twice, which
# also tries its include guard), compiled without optimisation, debug
# information or sanitizers. The objects are never linked. The rules'
# headers compile with the rules' include path, the views' headers (src/qt, src/host,
# the forms folders) with Qt's as well.
#
# The build of everything (tools/run-tests) builds the checks; a build of
# a named target does not. Cold, the headers cost some 250 s of processor
# time with the standard and Qt headers precompiled (over 500 s without);
# the compiler cache and the build's own dependencies then redo only the
# headers whose includes changed.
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
  # The standard headers most headers include, read once: they were two
  # thirds of each check. That a header includes those it uses is checked by
  # tools/check-std-includes instead (a ctest entry).
  target_precompile_headers(veltrana_header_check PRIVATE
    <array> <cstdint> <functional> <memory> <optional> <string> <string_view> <vector>)

  if(TARGET veltrana_qt AND view_files)
    add_library(veltrana_qt_header_check OBJECT ${view_files})
    # The host's headers lean on Qt HttpServer and Qt Sql as well.
    target_link_libraries(veltrana_qt_header_check PRIVATE veltrana_qt veltrana_host)
    set_target_properties(veltrana_qt_header_check PROPERTIES AUTOMOC OFF)
    veltrana_target_defaults(veltrana_qt_header_check UNSANITIZED)
    target_compile_options(veltrana_qt_header_check PRIVATE -O0 -g0)
    # Qt's widget headers, read once: they were nine tenths of each view
    # header's check (three seconds apiece). What a view header itself
    # includes of the project is still tried alone.
    target_precompile_headers(veltrana_qt_header_check PRIVATE <QDialog> <QImage> <QPointer> <QWidget>)
  endif()
endfunction()
