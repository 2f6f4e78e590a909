# The serial program: from start to its shown main window, and one tick of the pattern
# hand-over between starts.
add_executable(bench_serial_start ${CMAKE_CURRENT_LIST_DIR}/serial_start.cpp)
target_link_libraries(bench_serial_start PRIVATE zv_serial_app benchmark::benchmark)

# The serial link over a pty pair: frames in from the simulated machine to the dispatcher, and how long the
# event loop is held while 1 MiB goes out.
add_executable(bench_serial_link ${CMAKE_CURRENT_LIST_DIR}/serial_link.cpp)
target_link_libraries(bench_serial_link PRIVATE zv_serial_app zv_simulator zv_bench_qt_main)
