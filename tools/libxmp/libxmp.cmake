# libxmp built from its source tree (tools/libxmp/fetch-source.sh) by the
# compiler of the including project: the WebAssembly edition and the
# instrumented fuzz build link this instead of the system library.
#
#   include(tools/libxmp/libxmp.cmake)
#   libxmp_add_library(NAME SOURCE_DIR [WITH_DEPACKERS])
#
# makes the static library target NAME with xmp.h on its interface. Without
# WITH_DEPACKERS the archive depackers and the ProWizard converters are left
# out (as libxmp's own --disable-depackers --disable-prowizard): the magazine
# loads plain XM images from memory, so they only add size.
function(libxmp_add_library name src)
  cmake_parse_arguments(PARSE_ARGV 2 _xmp "WITH_DEPACKERS" "" "")
  if(NOT EXISTS ${src}/include/xmp.h)
    message(FATAL_ERROR "libxmp_add_library: no libxmp source tree at '${src}'")
  endif()
  file(GLOB _core ${src}/src/*.c)
  file(GLOB _loaders ${src}/src/loaders/*.c)
  set(_sources ${_core} ${_loaders})
  set(_defines HAVE_MKSTEMP HAVE_FNMATCH HAVE_UMASK HAVE_ROUND HAVE_POWF HAVE_DIRENT_H HAVE_ALLOCA_H)
  if(_xmp_WITH_DEPACKERS)
    file(GLOB _depackers ${src}/src/depackers/*.c)
    file(GLOB _prowizard ${src}/src/loaders/prowizard/*.c)
    list(APPEND _sources ${_depackers} ${_prowizard})
  else()
    list(APPEND _defines LIBXMP_NO_DEPACKERS LIBXMP_NO_PROWIZARD)
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} SYSTEM PUBLIC ${src}/include)
  target_include_directories(${name} PRIVATE ${src}/src)
  # Exported names by visibility, as libxmp's own build does; this also keeps
  # xmp.h from pulling in emscripten.h inside its extern "C" block.
  target_compile_definitions(${name} PUBLIC XMP_SYM_VISIBILITY PRIVATE ${_defines})
  # Third-party code: its own warnings are not ours to fix.
  target_compile_options(${name} PRIVATE -w)
  set_target_properties(${name} PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
endfunction()
