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

# zv_fuzz_library(NAME target OUTPUT archive SOURCES ... [DEPENDS ...])
# Each source compiled once into its own object (in parallel, again only when it or a header it
# includes changes) and the objects archived, so that every fuzz target linking the archive
# compiles only its own few files. The target builds the archive; nothing builds it unasked.
function(zv_fuzz_library)
  cmake_parse_arguments(ARG "" "NAME;OUTPUT" "SOURCES;DEPENDS" ${ARGN})
  set(object_dir ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.objects)
  file(MAKE_DIRECTORY ${object_dir})
  set(objects)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(base ${source} NAME_WE)
    string(MD5 tag ${source})
    string(SUBSTRING ${tag} 0 8 tag)
    set(object ${object_dir}/${base}-${tag}.o)
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${ZV_CLANGXX} ${ZV_FUZZ_OBJECT_FLAGS} -I${PROJECT_SOURCE_DIR} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source} ${ARG_DEPENDS}
      DEPFILE ${object}.d
      COMMENT "Compiling ${base} for the fuzz targets"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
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

# zv_fuzz_target(NAME target OUTPUT binary SOURCES ... [INCLUDES folders...] [DEFINES ...]
#                [LIBRARIES zv_fuzz_library targets...] [ALL])
# One custom command compiles the sources and links them, with the archives of the libraries
# named, into the binary; the target builds it.
function(zv_fuzz_target)
  cmake_parse_arguments(ARG "ALL" "NAME;OUTPUT" "SOURCES;INCLUDES;DEFINES;DEPENDS;LIBRARIES" ${ARGN})
  set(archives)
  foreach(library IN LISTS ARG_LIBRARIES)
    get_property(archive GLOBAL PROPERTY ${library}_ARCHIVE)
    list(APPEND archives ${archive})
  endforeach()
  set(include_flags -I${PROJECT_SOURCE_DIR})
  foreach(folder IN LISTS ARG_INCLUDES)
    list(APPEND include_flags -I${folder})
  endforeach()
  set(define_flags)
  foreach(define IN LISTS ARG_DEFINES)
    list(APPEND define_flags -D${define})
  endforeach()
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${ZV_CLANGXX} ${ZV_FUZZ_FLAGS} ${define_flags} ${include_flags} ${ARG_SOURCES} ${archives} -o ${ARG_OUTPUT}
    DEPENDS ${ARG_SOURCES} ${ARG_DEPENDS} ${archives}
    COMMENT "Building the libFuzzer target ${ARG_NAME} with clang++"
    VERBATIM)
  if(ARG_ALL)
    add_custom_target(${ARG_NAME} ALL DEPENDS ${ARG_OUTPUT})
  else()
    add_custom_target(${ARG_NAME} DEPENDS ${ARG_OUTPUT})
  endif()
  if(ARG_LIBRARIES)
    add_dependencies(${ARG_NAME} ${ARG_LIBRARIES})
  endif()
endfunction()
