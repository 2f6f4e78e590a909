# Production control's order feed: one main-feed pass over 20 machines of 50 order files each
# (the machines answer at once), and 200 simulated machines fed 3 orders each over loopback.
add_executable(bench_production_control ${CMAKE_CURRENT_LIST_DIR}/production_control.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/EventLoopWait.h ${CMAKE_CURRENT_LIST_DIR}/BenchFolder.h)
target_link_libraries(bench_production_control PRIVATE zv_lan_wiring zv_lan_transfer zv_simulator zv_bench_qt_main)
