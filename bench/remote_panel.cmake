# zorvolink's remote panel over a pty pair: the simulated machine sends 200 status frames M "PI"
# a second for 10 s; every one is shown, and the longest time the event loop was held.
add_executable(bench_remote_panel ${CMAKE_CURRENT_LIST_DIR}/remote_panel.cpp)
target_link_libraries(bench_remote_panel PRIVATE zv_serial_app zv_serial_remote zv_simulator zv_bench_qt_main)
