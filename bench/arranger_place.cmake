# Placing in the layout window: one typed letter (the tape plug-in bound, the letter file read,
# placed in a line of 20 letters and the layout drawn again), letters of 1,500 stitches.
add_executable(bench_arranger_place ${CMAKE_CURRENT_LIST_DIR}/arranger_place.cpp)
target_link_libraries(bench_arranger_place PRIVATE zv_lan_lettering zv_formats zv_bench_qt_main)
add_dependencies(bench_arranger_place zvTap)
target_compile_definitions(bench_arranger_place PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
