# The outline plug-in: the last glyph of a 2,000-glyph outline font read through emfcodec.so
# loaded by the layout editor's binder (load and release included).
add_executable(bench_outline ${CMAKE_CURRENT_LIST_DIR}/outline_font.cpp)
set_target_properties(bench_outline PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_outline PRIVATE zv_lan_lettering_model zv_sample_files zv_core benchmark::benchmark
  benchmark::benchmark_main)
add_dependencies(bench_outline emfcodec)
target_compile_definitions(bench_outline PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:emfcodec>")
