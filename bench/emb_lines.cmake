# Object lines: laying out a 100-design arched and turned line again, and re-encoding a line of
# 30 letters of 2,000 stitches each into one output list, as an export does. The designs are TAP
# files loaded once through zvTap.so by the binder.
add_executable(bench_emb_lines ${CMAKE_CURRENT_LIST_DIR}/emb_lines.cpp)
set_target_properties(bench_emb_lines PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_emb_lines PRIVATE zv_lan_lettering_model zv_formats benchmark::benchmark
  benchmark::benchmark_main)
add_dependencies(bench_emb_lines zvTap)
target_compile_definitions(bench_emb_lines PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
