# The design viewer: a million-stitch design from its file to the first drawn picture.
add_executable(bench_viewer_open ${CMAKE_CURRENT_LIST_DIR}/viewer_open.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
target_link_libraries(bench_viewer_open PRIVATE zv_lan_viewer zv_bench_qt_main)
