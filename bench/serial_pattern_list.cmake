# zorvolink's pattern list over a pty pair: 4,096 patterns arriving as M "PPM" pages, collected by
# the main window's dispatcher and shown by the pattern list dialog; the time after the last page.
add_executable(bench_serial_pattern_list ${CMAKE_CURRENT_LIST_DIR}/serial_pattern_list.cpp)
target_link_libraries(bench_serial_pattern_list PRIVATE zv_serial_app zv_serial_remote zv_simulator zv_bench_qt_main)
