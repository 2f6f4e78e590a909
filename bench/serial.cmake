# The serial program: from start to its shown main window, and one tick of the pattern
# hand-over between starts.
add_executable(bench_serial_start ${CMAKE_CURRENT_LIST_DIR}/serial_start.cpp)
target_link_libraries(bench_serial_start PRIVATE zv_serial_app benchmark::benchmark)
