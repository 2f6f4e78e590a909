# One design sent to many simulated machines at once over loopback.
add_executable(bench_transfer ${CMAKE_CURRENT_LIST_DIR}/transfer_send.cpp)
target_link_libraries(bench_transfer PRIVATE zv_lan_transfer zv_simulator benchmark::benchmark)
