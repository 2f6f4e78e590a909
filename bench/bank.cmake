# The bank plug-in: one character out of a 512 KiB character bank through ptncodec.so loaded by
# the layout editor's binder (load, whole-bank read and release included), and the same read
# as a plain function.
add_executable(bench_bank ${CMAKE_CURRENT_LIST_DIR}/bank_read.cpp)
set_target_properties(bench_bank PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_bank PRIVATE zv_lan_lettering_model zv_formats zv_sample_files benchmark::benchmark
  benchmark::benchmark_main)
add_dependencies(bench_bank ptncodec)
target_compile_definitions(bench_bank PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:ptncodec>")
