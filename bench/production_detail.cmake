# The production detail window of the other machine types: its per-head bar chart of 32 heads
# drawn anew (target 50 ms).
add_executable(bench_production_detail ${CMAKE_CURRENT_LIST_DIR}/production_detail.cpp)
target_link_libraries(bench_production_detail PRIVATE zv_lan_production zv_simulator zv_bench_qt_main Qt6::Charts)
