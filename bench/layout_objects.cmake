# Layout objects: re-encoding a 100,000-stitch design turned by 37 degrees into an output list,
# and loading a 100,000-record TAP design through zvTap.so loaded by the binder (load, read,
# check, measure and release included).
add_executable(bench_layout_objects ${CMAKE_CURRENT_LIST_DIR}/layout_objects.cpp)
set_target_properties(bench_layout_objects PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_layout_objects PRIVATE zv_lan_lettering_model zv_formats benchmark::benchmark
  benchmark::benchmark_main)
add_dependencies(bench_layout_objects zvTap)
target_compile_definitions(bench_layout_objects PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
