# zorvolink's hoop check window: the reload and redraw of a million-stitch pattern into its image
# layers (plain, adjusted, 4 x 4 repeats) with the outline combined, and one arrow tick.
add_executable(bench_frame_check_window ${CMAKE_CURRENT_LIST_DIR}/frame_check_window.cpp
               ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
target_link_libraries(bench_frame_check_window PRIVATE zv_serial_hoop zv_bench_qt_main)
