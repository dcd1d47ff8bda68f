# Builds libxmp as a static library from a source tree that fetch-source.sh
# unpacked (Debian's own source package), with the current C compiler and
# the flags given, and makes an imported target of it that links like the
# system's libxmp. For builds that need libxmp compiled another way: the
# instrumented fuzz build, the WebAssembly edition.
#
#   include(tools/libxmp/libxmp.cmake)
#   qv_libxmp_from_source(TARGET NAME SOURCE_DIR DIR
#                         [C_FLAGS FLAG...]            # default: CMAKE_C_FLAGS
#                         [CONFIGURE_LAUNCHER CMD...]) # e.g. emconfigure
#
# The tree is copied into the build directory and built there, so the
# fetched source stays as it was.
include(ExternalProject)

function(qv_libxmp_from_source)
  cmake_parse_arguments(ARG "" "TARGET;SOURCE_DIR" "C_FLAGS;CONFIGURE_LAUNCHER" ${ARGN})
  if(NOT ARG_TARGET OR NOT EXISTS "${ARG_SOURCE_DIR}/include/xmp.h")
    message(FATAL_ERROR "qv_libxmp_from_source: needs TARGET and a SOURCE_DIR with include/xmp.h "
                        "(tools/libxmp/fetch-source.sh DIR prints one)")
  endif()
  if(NOT DEFINED ARG_C_FLAGS)
    set(ARG_C_FLAGS ${CMAKE_C_FLAGS})
  endif()
  string(JOIN " " _cflags ${ARG_C_FLAGS})
  set(_tree ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}-source)
  cmake_host_system_information(RESULT _cores QUERY NUMBER_OF_LOGICAL_CORES)
  if(_cores GREATER 4)
    set(_cores 4)
  endif()
  set(_library ${_tree}/lib/libxmp.a)
  ExternalProject_Add(${ARG_TARGET}_build
    DOWNLOAD_COMMAND ${CMAKE_COMMAND} -E copy_directory ${ARG_SOURCE_DIR} ${_tree}
    SOURCE_DIR ${_tree}
    BUILD_IN_SOURCE 1
    CONFIGURE_COMMAND ${ARG_CONFIGURE_LAUNCHER} ./configure --disable-shared --enable-static
                      "CC=${CMAKE_C_COMPILER}" "CFLAGS=${_cflags}"
    BUILD_COMMAND make -j${_cores}
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${_library}
    LOG_CONFIGURE 1
    LOG_BUILD 1
    LOG_OUTPUT_ON_FAILURE 1)
  add_library(${ARG_TARGET} STATIC IMPORTED GLOBAL)
  set_target_properties(${ARG_TARGET} PROPERTIES
    IMPORTED_LOCATION ${_library}
    INTERFACE_INCLUDE_DIRECTORIES ${ARG_SOURCE_DIR}/include
    INTERFACE_LINK_LIBRARIES m)
  add_dependencies(${ARG_TARGET} ${ARG_TARGET}_build)
endfunction()
