# zorvolink's pattern window: a full redraw of a million-stitch pattern in its window, and the
# wheel's stretched preview.
add_executable(bench_pattern_window ${CMAKE_CURRENT_LIST_DIR}/pattern_window.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
target_link_libraries(bench_pattern_window PRIVATE zv_serial_patterns zv_bench_qt_main)
