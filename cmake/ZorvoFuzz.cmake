# libFuzzer targets. clang++ builds them apart from the g++ tree, and only when it and its
# fuzzer and sanitizer runtimes are installed (ZV_FUZZ_AVAILABLE). Every target is built so
# that any sanitizer report ends the run: an undefined-behaviour report that only printed
# would let a fuzz run pass over the fault it found.
find_program(ZV_CLANGXX NAMES clang++ clang++-14)
set(ZV_FUZZ_FLAGS -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
    -Wall -Wextra -Werror)
# Objects for a fuzz library: instrumented the same way, without libFuzzer's main.
set(ZV_FUZZ_OBJECT_FLAGS -std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -Wall -Wextra -Werror)

set(ZV_FUZZ_AVAILABLE OFF)
if(ZV_CLANGXX)
  set(zv_probe_dir ${CMAKE_BINARY_DIR}/fuzz-probe)
  file(MAKE_DIRECTORY ${zv_probe_dir})
  file(WRITE ${zv_probe_dir}/probe.cpp
    "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
  execute_process(
    COMMAND ${ZV_CLANGXX} ${ZV_FUZZ_FLAGS} ${zv_probe_dir}/probe.cpp -o ${zv_probe_dir}/probe
    RESULT_VARIABLE zv_probe_result OUTPUT_QUIET ERROR_QUIET)
  if(zv_probe_result EQUAL 0)
    set(ZV_FUZZ_AVAILABLE ON)
  else()
    message(STATUS "clang++ cannot build libFuzzer targets: the fuzz targets are left out")
  endif()
endif()

# The compiles go through ccache when it is there, with the source folder as ccache's base so
# that another clone of the project hits the same cache entries. ccache then gives the compiler
# paths relative to the folder the command runs in, the current binary folder, which is where
# Ninja reads a dependency file's relative paths from (CMP0116).
set(zv_fuzz_compiler ${ZV_CLANGXX})
if(ZV_CCACHE)
  set(zv_fuzz_compiler ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
      ${ZV_CCACHE} ${ZV_CLANGXX})
endif()
# lld links the targets against the large shared archive several times faster.
set(ZV_FUZZ_LINK_FLAGS)
if(ZV_FUZZ_AVAILABLE)
  execute_process(
    COMMAND ${ZV_CLANGXX} ${ZV_FUZZ_FLAGS} -fuse-ld=lld ${zv_probe_dir}/probe.cpp -o ${zv_probe_dir}/probe-lld
    RESULT_VARIABLE zv_probe_lld_result OUTPUT_QUIET ERROR_QUIET)
  if(zv_probe_lld_result EQUAL 0)
    set(ZV_FUZZ_LINK_FLAGS -fuse-ld=lld)
  endif()
endif()

# zv_fuzz_objects(OUT variable DIRECTORY folder SOURCES ... [FLAGS ...] [DEPENDS ...])
# Each source compiled into its own object in the folder (in parallel, again only when it or
# a header it includes changes).
function(zv_fuzz_objects)
  cmake_parse_arguments(ARG "" "OUT;DIRECTORY" "SOURCES;FLAGS;DEPENDS" ${ARGN})
  file(MAKE_DIRECTORY ${ARG_DIRECTORY})
  set(objects)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(base ${source} NAME_WE)
    string(MD5 tag ${source})
    string(SUBSTRING ${tag} 0 8 tag)
    set(object ${ARG_DIRECTORY}/${base}-${tag}.o)
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${zv_fuzz_compiler} ${ZV_FUZZ_OBJECT_FLAGS} ${ARG_FLAGS} -I${PROJECT_SOURCE_DIR}
              -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source} ${ARG_DEPENDS}
      DEPFILE ${object}.d
      COMMENT "Compiling ${base} for the fuzz targets"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(${ARG_OUT} ${objects} PARENT_SCOPE)
endfunction()

# zv_fuzz_library(NAME target OUTPUT archive SOURCES ... [DEPENDS ...])
# The sources' objects archived, so that every fuzz target linking the archive compiles only
# its own few files. The target builds the archive; nothing builds it unasked.
function(zv_fuzz_library)
  cmake_parse_arguments(ARG "" "NAME;OUTPUT" "SOURCES;DEPENDS" ${ARGN})
  zv_fuzz_objects(OUT objects DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.objects
    SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS})
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${ARG_OUTPUT}
    COMMAND ${CMAKE_AR} qc ${ARG_OUTPUT} ${objects}
    COMMAND ${CMAKE_RANLIB} ${ARG_OUTPUT}
    DEPENDS ${objects}
    COMMENT "Archiving the fuzz library ${ARG_NAME}"
    VERBATIM)
  add_custom_target(${ARG_NAME} DEPENDS ${ARG_OUTPUT})
  set_property(GLOBAL PROPERTY ${ARG_NAME}_ARCHIVE ${ARG_OUTPUT})
endfunction()

# Every libFuzzer target (ninja fuzz_targets). The test tree builds them all in a test of its
# own (fuzz.build, which CTest runs beside the others) and replays each target's saved corpus
# once, every input through the target itself (fuzz.<target>): a target that no longer builds
# or an input that now fails turns the test run red. ctest -L fuzz runs only these, -LE fuzz
# all but these.
set(ZV_FUZZ_BUILD_JOBS 3)
if(ZV_FUZZ_AVAILABLE)
  add_custom_target(fuzz_targets)
  if(ZV_BUILD_TESTS)
    add_test(NAME fuzz.build
      COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target fuzz_targets --parallel ${ZV_FUZZ_BUILD_JOBS})
    # Started first, as the longest, so that the other tests run while it builds.
    set_tests_properties(fuzz.build PROPERTIES FIXTURES_SETUP zv_fuzz_targets LABELS fuzz
      PROCESSORS ${ZV_FUZZ_BUILD_JOBS} COST 100000 TIMEOUT 1200)
  endif()
elseif(ZV_BUILD_TESTS)
  add_test(NAME fuzz.build COMMAND sh -c
    "echo 'clang++ cannot build the libFuzzer targets: scripts/deps.sh installs clang and libclang-rt-14-dev' >&2; exit 1")
  set_tests_properties(fuzz.build PROPERTIES LABELS fuzz)
endif()

# zv_fuzz_target(NAME target OUTPUT binary SOURCES ... CORPUS globs... [INCLUDES folders...]
#                [DEFINES ...] [DEPENDS ...] [LIBRARIES zv_fuzz_library targets...] [ALL])
# The sources compiled and linked, with the archives of the libraries named, into the binary;
# the target builds it. CORPUS names the target's saved inputs (files only), which the test
# tree replays.
function(zv_fuzz_target)
  cmake_parse_arguments(ARG "ALL" "NAME;OUTPUT" "SOURCES;CORPUS;INCLUDES;DEFINES;DEPENDS;LIBRARIES" ${ARGN})
  set(archives)
  foreach(library IN LISTS ARG_LIBRARIES)
    get_property(archive GLOBAL PROPERTY ${library}_ARCHIVE)
    list(APPEND archives ${archive})
  endforeach()
  set(flags)
  foreach(folder IN LISTS ARG_INCLUDES)
    list(APPEND flags -I${folder})
  endforeach()
  foreach(define IN LISTS ARG_DEFINES)
    list(APPEND flags -D${define})
  endforeach()
  zv_fuzz_objects(OUT objects DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.objects
    SOURCES ${ARG_SOURCES} FLAGS ${flags} DEPENDS ${ARG_DEPENDS})
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${ZV_CLANGXX} ${ZV_FUZZ_FLAGS} ${ZV_FUZZ_LINK_FLAGS} ${objects} ${archives} -o ${ARG_OUTPUT}
    DEPENDS ${objects} ${archives}
    COMMENT "Linking the libFuzzer target ${ARG_NAME}"
    VERBATIM)
  if(ARG_ALL)
    add_custom_target(${ARG_NAME} ALL DEPENDS ${ARG_OUTPUT})
  else()
    add_custom_target(${ARG_NAME} DEPENDS ${ARG_OUTPUT})
  endif()
  if(ARG_LIBRARIES)
    add_dependencies(${ARG_NAME} ${ARG_LIBRARIES})
  endif()
  add_dependencies(fuzz_targets ${ARG_NAME})

  file(GLOB inputs LIST_DIRECTORIES false CONFIGURE_DEPENDS ${ARG_CORPUS})
  if(NOT inputs)
    message(FATAL_ERROR "The fuzz target ${ARG_NAME} has no saved input in ${ARG_CORPUS}")
  endif()
  if(ZV_BUILD_TESTS)
    list(SORT inputs)
    string(REGEX REPLACE "^fuzz_" "" test_name ${ARG_NAME})
    # Files given one by one: libFuzzer runs each once and fuzzes nothing.
    add_test(NAME fuzz.${test_name} COMMAND ${ARG_OUTPUT} ${inputs})
    set_tests_properties(fuzz.${test_name} PROPERTIES FIXTURES_REQUIRED zv_fuzz_targets LABELS fuzz TIMEOUT 300)
  endif()
endfunction()
