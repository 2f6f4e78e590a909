# Codec plug-ins: a 100,000-record TAP read and written through zvTap.so loaded by the layout
# editor's binder (load and release included), and one load-call-release cycle.
add_executable(bench_plugins ${CMAKE_CURRENT_LIST_DIR}/plugins_tap.cpp)
set_target_properties(bench_plugins PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_plugins PRIVATE zv_lan_lettering_model zv_formats benchmark::benchmark
  benchmark::benchmark_main)
add_dependencies(bench_plugins zvTap)
target_compile_definitions(bench_plugins PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
