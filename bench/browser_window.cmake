# The design browser window: a folder of 500 designs of 30,000 stitches until every thumbnail is
# shown, and a folder of 5,000 designs listed while its thumbnails stream, with the longest stretch
# the UI thread spent in one turn of its loop.
add_executable(bench_browser_window ${CMAKE_CURRENT_LIST_DIR}/browser_window.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
target_link_libraries(bench_browser_window PRIVATE zv_lan_browser zv_bench_qt_main)
