# Start-up: each program from its start until its first window is shown, in turns with an
# empty Qt Widgets program and with the least main window that has menus.
add_executable(bench_startup_empty ${CMAKE_CURRENT_LIST_DIR}/StartupEmptyProgram.cpp)
target_link_libraries(bench_startup_empty PRIVATE Qt6::Widgets)
add_executable(bench_startup_window ${CMAKE_CURRENT_LIST_DIR}/StartupWindowProgram.cpp)
target_link_libraries(bench_startup_window PRIVATE Qt6::Widgets)
add_library(zv_bench_shown_shim SHARED ${CMAKE_CURRENT_LIST_DIR}/StartupShownShim.cpp)
set_target_properties(zv_bench_shown_shim PROPERTIES AUTOMOC OFF)
target_link_libraries(zv_bench_shown_shim PRIVATE Qt6::Gui)
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchFolder.h)
set_target_properties(bench_startup PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_include_directories(bench_startup PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_startup PRIVATE benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(bench_startup PRIVATE
  ZV_EMPTY_PROGRAM="$<TARGET_FILE:bench_startup_empty>"
  ZV_WINDOW_PROGRAM="$<TARGET_FILE:bench_startup_window>"
  ZV_SHOWN_SHIM="$<TARGET_FILE:zv_bench_shown_shim>"
  ZV_LAN_PROGRAM="$<TARGET_FILE:ZORVOLAN>"
  ZV_SERIAL_PROGRAM="$<TARGET_FILE:zorvolink>")
add_dependencies(bench_startup bench_startup_empty bench_startup_window zv_bench_shown_shim ZORVOLAN zorvolink)
