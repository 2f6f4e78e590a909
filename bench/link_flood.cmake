# One machine that sends without pause beside machines asking for the folder listing, against
# the LAN program running as a process of its own.
add_executable(bench_link_flood ${CMAKE_CURRENT_LIST_DIR}/link_flood.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchFolder.h)
target_link_libraries(bench_link_flood PRIVATE zv_protocol_transfer zv_simulator zv_bench_qt_main)
target_compile_definitions(bench_link_flood PRIVATE ZV_LAN_PROGRAM="$<TARGET_FILE:ZORVOLAN>")
add_dependencies(bench_link_flood ZORVOLAN)
