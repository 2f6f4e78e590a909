# The production design list: listing and grouping 4096 registered designs.
add_executable(bench_production_design_list ${CMAKE_CURRENT_LIST_DIR}/production_design_list.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/BenchFolder.h)
set_target_properties(bench_production_design_list PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_production_design_list PRIVATE zv_lan_production_model benchmark::benchmark
                                                           benchmark::benchmark_main)
