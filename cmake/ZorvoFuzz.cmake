# libFuzzer targets. clang++ builds them apart from the g++ tree, and only when it and its
# fuzzer and sanitizer runtimes are installed (ZV_FUZZ_AVAILABLE). Every target is built so
# that any sanitizer report ends the run: an undefined-behaviour report that only printed
# would let a fuzz run pass over the fault it found.
find_program(ZV_CLANGXX NAMES clang++ clang++-14)
set(ZV_FUZZ_FLAGS -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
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

# zv_fuzz_target(NAME target OUTPUT binary SOURCES ... [INCLUDES folders...] [DEFINES ...] [ALL])
# One custom command compiles and links the sources into the binary; the target builds it.
function(zv_fuzz_target)
  cmake_parse_arguments(ARG "ALL" "NAME;OUTPUT" "SOURCES;INCLUDES;DEFINES;DEPENDS" ${ARGN})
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
    COMMAND ${ZV_CLANGXX} ${ZV_FUZZ_FLAGS} ${define_flags} ${include_flags} ${ARG_SOURCES} -o ${ARG_OUTPUT}
    DEPENDS ${ARG_SOURCES} ${ARG_DEPENDS}
    COMMENT "Building the libFuzzer target ${ARG_NAME} with clang++"
    VERBATIM)
  if(ARG_ALL)
    add_custom_target(${ARG_NAME} ALL DEPENDS ${ARG_OUTPUT})
  else()
    add_custom_target(${ARG_NAME} DEPENDS ${ARG_OUTPUT})
  endif()
endfunction()
