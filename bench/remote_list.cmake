# The machine's pattern list dialog: a list of 4,096 patterns (the collected M "PPM" pages)
# shown until it is painted.
add_executable(bench_remote_list ${CMAKE_CURRENT_LIST_DIR}/remote_list.cpp)
target_link_libraries(bench_remote_list PRIVATE zv_lan_remote zv_bench_qt_main)
