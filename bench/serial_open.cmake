# zorvolink's opening of patterns: a million-stitch TAP opened by path to the first paint of its
# window, and its preview in the Open dialog with the longest stretch the UI thread is held.
add_executable(bench_serial_open ${CMAKE_CURRENT_LIST_DIR}/serial_open.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
target_link_libraries(bench_serial_open PRIVATE zv_serial_app zv_bench_qt_main)
