# The USB link over FIFOs in a device folder: 1 MiB echoed through the pipes (MB/s), and the
# longest the event loop waits while the link reads at full rate.
add_executable(bench_usb_link ${CMAKE_CURRENT_LIST_DIR}/usb_link.cpp)
target_link_libraries(bench_usb_link PRIVATE zv_serial_link zv_bench_qt_main)
