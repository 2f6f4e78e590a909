# zorvolink's Save As of a million-stitch pattern in the running main window (target 200 ms).
add_executable(bench_pattern_save ${CMAKE_CURRENT_LIST_DIR}/pattern_save.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
target_link_libraries(bench_pattern_save PRIVATE zv_serial_app zv_bench_qt_main)
