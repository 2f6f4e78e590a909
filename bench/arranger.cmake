# The layout window's view: a full drawing of 10 lines of 20 objects of 1,500 stitches into the
# back bitmap, one step of a line drag (its outline erased and drawn again) and a ruler redraw.
add_executable(bench_arranger ${CMAKE_CURRENT_LIST_DIR}/arranger.cpp)
target_link_libraries(bench_arranger PRIVATE zv_lan_lettering zv_bench_qt_main)
