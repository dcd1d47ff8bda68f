# The web edition's dependencies, for a configure under Emscripten (emcmake).
#
# - libxmp, zlib and libpng: Debian's source packages, fetched into the build
#   tree (or taken from QUORVELINE_LIBXMP_SOURCE, QUORVELINE_ZLIB_SOURCE,
#   QUORVELINE_LIBPNG_SOURCE) and compiled with Emscripten. zlib and libpng
#   only serve the capture tool's PNG files.
# - The generators the build runs (artgen, qv-psid, xmgen, issuegen,
#   quorveline-icon) and the
#   native capture tool the comparison test runs: from a native build tree,
#   QUORVELINE_NATIVE_BUILD, made here at configure time when not given.
set(QUORVELINE_NATIVE_BUILD "" CACHE PATH "Native build tree with the generators (empty: build one in the web build tree)")
set(QUORVELINE_LIBXMP_SOURCE "" CACHE PATH "libxmp source tree (empty: fetch Debian's)")
set(QUORVELINE_ZLIB_SOURCE "" CACHE PATH "zlib source tree (empty: fetch Debian's)")
set(QUORVELINE_LIBPNG_SOURCE "" CACHE PATH "libpng source tree (empty: fetch Debian's)")

set(_deps ${CMAKE_BINARY_DIR}/_deps)
# The web build's own tests (tests/web) run under ctest.
enable_testing()

# WebAssembly's 128-bit vectors: the compiler's loops vectorise as they do
# natively (the SID synthesizer runs twice as fast). Every browser of the
# last years has them; the results are the same bit for bit.
add_compile_options(-msimd128)

function(_qv_fetch var script)
  if(${var})
    return()
  endif()
  execute_process(COMMAND ${script} ${ARGN}
                  OUTPUT_VARIABLE _out RESULT_VARIABLE _rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${script} ${ARGN} failed (${_rc})")
  endif()
  set(${var} ${_out} CACHE PATH "" FORCE)
endfunction()
_qv_fetch(QUORVELINE_LIBXMP_SOURCE ${CMAKE_SOURCE_DIR}/tools/libxmp/fetch-source.sh ${_deps}/libxmp)
_qv_fetch(QUORVELINE_ZLIB_SOURCE ${CMAKE_SOURCE_DIR}/tools/fetch-debian-source.sh zlib zlib1g-dev ${_deps}/zlib)
_qv_fetch(QUORVELINE_LIBPNG_SOURCE ${CMAKE_SOURCE_DIR}/tools/fetch-debian-source.sh libpng1.6 libpng-dev ${_deps}/libpng)

# libxmp, by its own configure and make under Emscripten
# (display/web/configure-libxmp.sh), as the desktop's XMP target. Its
# exported names go by visibility, as in its own build; the define also keeps
# xmp.h from including emscripten.h inside extern "C".
include(${CMAKE_SOURCE_DIR}/tools/libxmp/libxmp.cmake)
find_program(QV_EMCONFIGURE emconfigure REQUIRED)
set(QUORVELINE_NODE_PATH /usr/share/nodejs CACHE PATH "Node module path for Emscripten's optimiser")
qv_libxmp_from_source(TARGET qv_libxmp SOURCE_DIR ${QUORVELINE_LIBXMP_SOURCE} C_FLAGS -O2
                      CONFIGURE_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QUORVELINE_NODE_PATH}
                                         ${CMAKE_SOURCE_DIR}/display/web/configure-libxmp.sh ${QV_EMCONFIGURE})
add_library(qv_xmp INTERFACE)
target_link_libraries(qv_xmp INTERFACE qv_libxmp)
target_compile_definitions(qv_xmp INTERFACE XMP_SYM_VISIBILITY)
add_library(PkgConfig::XMP ALIAS qv_xmp)

# zlib and libpng, as the desktop's PNG target.
set(_z ${QUORVELINE_ZLIB_SOURCE})
add_library(qv_zlib STATIC
  ${_z}/adler32.c ${_z}/compress.c ${_z}/crc32.c ${_z}/deflate.c ${_z}/infback.c ${_z}/inffast.c
  ${_z}/inflate.c ${_z}/inftrees.c ${_z}/trees.c ${_z}/uncompr.c ${_z}/zutil.c)
target_include_directories(qv_zlib SYSTEM PUBLIC ${_z})
target_compile_definitions(qv_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
target_compile_options(qv_zlib PRIVATE -w)
set(_p ${QUORVELINE_LIBPNG_SOURCE})
set(_pngconf ${CMAKE_BINARY_DIR}/_deps/pnglibconf)
configure_file(${_p}/scripts/pnglibconf.h.prebuilt ${_pngconf}/pnglibconf.h COPYONLY)
add_library(qv_libpng STATIC
  ${_p}/png.c ${_p}/pngerror.c ${_p}/pngget.c ${_p}/pngmem.c ${_p}/pngpread.c ${_p}/pngread.c
  ${_p}/pngrio.c ${_p}/pngrtran.c ${_p}/pngrutil.c ${_p}/pngset.c ${_p}/pngtrans.c ${_p}/pngwio.c
  ${_p}/pngwrite.c ${_p}/pngwtran.c ${_p}/pngwutil.c)
target_include_directories(qv_libpng SYSTEM PUBLIC ${_p} ${_pngconf})
target_compile_definitions(qv_libpng PRIVATE PNG_ARM_NEON_OPT=0 PNG_INTEL_SSE_OPT=0)
target_compile_options(qv_libpng PRIVATE -w)
target_link_libraries(qv_libpng PUBLIC qv_zlib)
add_library(PNG::PNG ALIAS qv_libpng)

# The native generators.
if(NOT QUORVELINE_NATIVE_BUILD)
  set(QUORVELINE_NATIVE_BUILD ${CMAKE_BINARY_DIR}/native CACHE PATH "" FORCE)
  set(_native_fresh ON)
endif()
set(_native_tools artgen qv-psid xmgen issuegen quorveline-icon quorveline-capture)
set(_native_missing OFF)
foreach(_t IN LISTS _native_tools)
  if(NOT EXISTS ${QUORVELINE_NATIVE_BUILD}/${_t})
    set(_native_missing ON)
  endif()
endforeach()
if(_native_missing)
  if(NOT _native_fresh AND NOT QUORVELINE_NATIVE_BUILD STREQUAL "${CMAKE_BINARY_DIR}/native")
    message(FATAL_ERROR "QUORVELINE_NATIVE_BUILD=${QUORVELINE_NATIVE_BUILD} lacks one of: ${_native_tools}")
  endif()
  message(STATUS "Building the native generators in ${QUORVELINE_NATIVE_BUILD}")
  # The configure runs outside Emscripten's environment.
  set(_clean_env ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_PATH
                 --unset=CC --unset=CXX --unset=CFLAGS --unset=CXXFLAGS --unset=LDFLAGS --unset=EM_CONFIG)
  execute_process(COMMAND ${_clean_env} ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${QUORVELINE_NATIVE_BUILD}
                          -DCMAKE_BUILD_TYPE=Release
                  RESULT_VARIABLE _rc OUTPUT_FILE ${CMAKE_BINARY_DIR}/native-configure.log
                  ERROR_FILE ${CMAKE_BINARY_DIR}/native-configure.log)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "configuring the native build in ${QUORVELINE_NATIVE_BUILD} failed (see ${CMAKE_BINARY_DIR}/native-configure.log)")
  endif()
  # At most four jobs: the configure should not take a whole shared machine.
  include(ProcessorCount)
  ProcessorCount(_cpus)
  if(_cpus EQUAL 0 OR _cpus GREATER 4)
    set(_cpus 4)
  endif()
  execute_process(COMMAND ${_clean_env} ${CMAKE_COMMAND} --build ${QUORVELINE_NATIVE_BUILD} -j ${_cpus}
                          --target ${_native_tools}
                  RESULT_VARIABLE _rc OUTPUT_FILE ${CMAKE_BINARY_DIR}/native-build.log
                  ERROR_FILE ${CMAKE_BINARY_DIR}/native-build.log)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "building the native generators in ${QUORVELINE_NATIVE_BUILD} failed (see ${CMAKE_BINARY_DIR}/native-build.log)")
  endif()
endif()
foreach(_t artgen qv-psid xmgen issuegen quorveline-icon)
  add_executable(${_t} IMPORTED GLOBAL)
  set_target_properties(${_t} PROPERTIES IMPORTED_LOCATION ${QUORVELINE_NATIVE_BUILD}/${_t})
endforeach()
# The desktop's capture tool, which the comparison test runs beside ours.
add_executable(native-capture IMPORTED GLOBAL)
set_target_properties(native-capture PROPERTIES IMPORTED_LOCATION ${QUORVELINE_NATIVE_BUILD}/quorveline-capture)

# Emscripten's JavaScript optimiser finds its Node modules (acorn, terser) in
# Debian's module folder only when told.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${QUORVELINE_NODE_PATH}")
