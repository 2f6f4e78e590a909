# Outline conversion: 20 letters of a generated font (each two satin columns, a satin arc and three
# runs) converted into stitches at the window's template scale 3/28, and a 20-letter line of
# outline-font characters loaded through emfcodec.so by the binder (20 load-call-release cycles),
# converted and placed.
add_executable(bench_change_font ${CMAKE_CURRENT_LIST_DIR}/change_font.cpp)
set_target_properties(bench_change_font PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_change_font PRIVATE zv_lan_lettering_model zv_sample_files zv_core benchmark::benchmark
  benchmark::benchmark_main)
add_dependencies(bench_change_font emfcodec)
target_compile_definitions(bench_change_font PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:emfcodec>")
