# Helpers shared by every folder.

# Project headers are included by their path from the project root
# (#include "common/core/Bytes.h"), so every file shows where what it uses lives.

# Sources that keep a compile unit of their own in unity builds: they define file-local
# helpers under the same names as their neighbours, or what linking them in does matters.
#   zv_compile_apart(file ...)
function(zv_compile_apart)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# A library of plain C++ (standard library only): no moc, uic or rcc.
function(zv_plain_library name)
  add_library(${name} STATIC ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A library that uses Qt.
function(zv_qt_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A codec plug-in: a shared library loaded at run time, named without the "lib" prefix
# ("zvTap.so"), with only its exports (ZV_PLUGIN_EXPORT) visible; the static libraries it
# links stay hidden inside it. Built beside ZORVOLAN unless OUTPUT_DIRECTORY says otherwise.
#   zv_plugin_module(name [OUTPUT_DIRECTORY dir] SOURCES ... [LIBS ...])
function(zv_plugin_module name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lan)
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
    AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
endfunction()

# A GoogleTest executable registered with CTest. Qt tests run offscreen. PREFIX goes before
# every CTest name (Suite.Test), so that a group of tests can be run by a plain name. ALONE runs
# its tests while no other test runs: tests that start many programs at once against bounds of
# real time, which a machine busy with other tests' work could stretch. SCREEN (WIDTHxHEIGHT)
# gives the offscreen platform a screen of that size in place of its own. Each test's process
# may take TIMEOUT seconds (120 unless given); the test is told the bound as ZV_TEST_TIMEOUT,
# so that its waits end before it (tests/support/ProgressWait.h).
#   zv_add_test(NAME name SOURCES ... LIBS ... [QT] [ALONE] [PREFIX text] [SCREEN WxH] [TIMEOUT s])
function(zv_add_test)
  cmake_parse_arguments(ARG "QT;ALONE" "NAME;PREFIX;SCREEN;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  if(ARG_QT)
    target_link_libraries(${ARG_NAME} PRIVATE zv_test_main_qt ${ARG_LIBS} GTest::gtest GTest::gmock)
  else()
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_compile_definitions(${ARG_NAME} PRIVATE ZV_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(prefix_arguments)
  if(ARG_PREFIX)
    set(prefix_arguments TEST_PREFIX ${ARG_PREFIX})
  endif()
  set(alone_properties)
  if(ARG_ALONE)
    set(alone_properties RUN_SERIAL TRUE)
  endif()
  set(platform offscreen)
  if(ARG_SCREEN)
    string(REGEX MATCH "^([0-9]+)x([0-9]+)$" size "${ARG_SCREEN}")
    if(NOT size)
      message(FATAL_ERROR "zv_add_test(${ARG_NAME}): SCREEN ${ARG_SCREEN} is not WIDTHxHEIGHT")
    endif()
    set(screen_file ${PROJECT_BINARY_DIR}/screens/${ARG_SCREEN}.json)
    file(WRITE ${screen_file}
      "{\"screens\": [{\"name\": \"OffscreenScreen\", \"x\": 0, \"y\": 0, "
      "\"width\": ${CMAKE_MATCH_1}, \"height\": ${CMAKE_MATCH_2}, \"logicalDpi\": 96, "
      "\"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
    set(platform "offscreen:configfile=${screen_file}")
  endif()
  gtest_discover_tests(${ARG_NAME}
    ${prefix_arguments}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform}"
               ENVIRONMENT_MODIFICATION "ZV_TEST_TIMEOUT=set:${ARG_TIMEOUT}"
               TIMEOUT ${ARG_TIMEOUT} ${alone_properties})
endfunction()

# A program's language modules: each translation translations/<base>.<ext>.ts is compiled
# beside the program as "<base>.<ext>" (target <base>_language_modules); <base>_lupdate
# regenerates translations/<base>.ts and the modules' sources with UPDATE_SCRIPT.
function(zv_language_modules base update_script)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/${base}.*.ts)
  set(modules)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME)
    string(REGEX REPLACE "^${base}\\.([a-z]+)\\.ts$" "\\1" extension ${name})
    set(module ${CMAKE_CURRENT_BINARY_DIR}/${base}.${extension})
    add_custom_command(OUTPUT ${module}
      COMMAND Qt6::lrelease -idbased -silent ${source} -qm ${module}
      DEPENDS ${source}
      COMMENT "Language module ${base}.${extension}")
    list(APPEND modules ${module})
  endforeach()
  add_custom_target(${base}_language_modules ALL DEPENDS ${modules})
  set_property(GLOBAL APPEND PROPERTY ZV_LANGUAGE_MODULE_FILES ${modules})
  add_custom_target(${base}_lupdate
    COMMAND ${CMAKE_COMMAND} -E env LUPDATE=$<TARGET_FILE:Qt6::lupdate>
            bash ${CMAKE_SOURCE_DIR}/translations/${update_script}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    VERBATIM)
endfunction()
