# The serial program: from start to its shown main window, and one tick of the pattern
# hand-over between starts.
add_executable(bench_serial_start ${CMAKE_CURRENT_LIST_DIR}/serial_start.cpp)
target_link_libraries(bench_serial_start PRIVATE zv_serial_app benchmark::benchmark)

# The serial link over a pty pair: frames in from the simulated machine to the dispatcher, and how long the
# event loop is held while 1 MiB goes out.
add_executable(bench_serial_link ${CMAKE_CURRENT_LIST_DIR}/serial_link.cpp)
target_link_libraries(bench_serial_link PRIVATE zv_serial_app zv_simulator zv_bench_qt_main)

# The serial pattern send of the main window over a pty pair to the simulated machine: 1 MiB
# unpaced, and 256 KiB with the machine reading at 115200 and 240000 baud.
add_executable(bench_serial_pattern_send ${CMAKE_CURRENT_LIST_DIR}/serial_pattern_send.cpp)
target_link_libraries(bench_serial_pattern_send PRIVATE zv_serial_app zv_simulator zv_bench_qt_main)
