# Edit actions: 1,000 moves of a line of designs (loaded through zvTap.so), recorded in a
# history of capacity 1,000, all undone and all redone.
add_executable(bench_undo ${CMAKE_CURRENT_LIST_DIR}/undo.cpp)
set_target_properties(bench_undo PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_undo PRIVATE zv_lan_lettering_model zv_core benchmark::benchmark
  benchmark::benchmark_main)
add_dependencies(bench_undo zvTap)
target_compile_definitions(bench_undo PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
