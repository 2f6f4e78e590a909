# The detail window of the listed machine types fetching a full detailed history (4096 records,
# one request per record) from a simulated machine over loopback TCP and showing it.
add_executable(bench_production_history_fetch ${CMAKE_CURRENT_LIST_DIR}/production_history_fetch.cpp
                                              ${CMAKE_CURRENT_LIST_DIR}/EventLoopWait.h)
target_link_libraries(bench_production_history_fetch PRIVATE zv_lan_wiring zv_simulator zv_bench_qt_main)
