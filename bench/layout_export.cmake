# The layout's export: the output list of 3 lines x 20 letters of about 1,500 stitches written
# as a TAP through zvTap.so and squeezed, and the 33 display pictures of a 50,000-stitch design.
add_executable(bench_layout_export ${CMAKE_CURRENT_LIST_DIR}/layout_export.cpp)
set_target_properties(bench_layout_export PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_layout_export PRIVATE zv_lan_lettering_model zv_formats benchmark::benchmark
  benchmark::benchmark_main)
add_dependencies(bench_layout_export zvTap)
target_compile_definitions(bench_layout_export PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
