# The production main window's refresh without the window: 1,000 master entries over 20 machine
# columns, every allocated order with its order file (the merge reads them all), the order list
# and both detail panels (target 50 ms or less).
add_executable(bench_production_plan ${CMAKE_CURRENT_LIST_DIR}/production_plan.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchFolder.h)
set_target_properties(bench_production_plan PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_production_plan PRIVATE zv_lan_production_model benchmark::benchmark
  benchmark::benchmark_main)
