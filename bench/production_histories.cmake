# Production histories: the files made of a full detailed history (4096 records): report text,
# schema and both CSV files.
add_executable(bench_production_histories ${CMAKE_CURRENT_LIST_DIR}/production_histories.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/BenchFolder.h)
set_target_properties(bench_production_histories PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_production_histories PRIVATE zv_lan_production_model benchmark::benchmark
                                                         benchmark::benchmark_main)
