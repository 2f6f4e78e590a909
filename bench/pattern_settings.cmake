# zorvolink's set-up of a freshly opened million-stitch pattern: its settings, undo copy and
# needle-table backup, and the main window's indicators.
add_executable(bench_pattern_settings ${CMAKE_CURRENT_LIST_DIR}/pattern_settings.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
target_link_libraries(bench_pattern_settings PRIVATE zv_serial_app zv_bench_qt_main)
