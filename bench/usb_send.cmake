# The USB pattern send of the serial program: a 1 MiB pattern from the main window through the
# FIFO pair of a device folder to the simulated machine.
add_executable(bench_usb_pattern_send ${CMAKE_CURRENT_LIST_DIR}/usb_pattern_send.cpp)
target_link_libraries(bench_usb_pattern_send PRIVATE zv_serial_app zv_simulator zv_bench_qt_main)
