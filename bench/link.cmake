# Machine link: frame assembly throughput, many simulated machines over loopback, and status
# frames through one machine window of the running program.
add_executable(bench_link_assembler ${CMAKE_CURRENT_LIST_DIR}/link_assembler.cpp)
set_target_properties(bench_link_assembler PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_link_assembler PRIVATE zv_protocol benchmark::benchmark benchmark::benchmark_main)

add_executable(bench_link_loopback ${CMAKE_CURRENT_LIST_DIR}/link_loopback.cpp)
target_link_libraries(bench_link_loopback PRIVATE zv_lan_link zv_simulator benchmark::benchmark)

add_executable(bench_link_status_frames ${CMAKE_CURRENT_LIST_DIR}/link_status_frames.cpp)
target_link_libraries(bench_link_status_frames PRIVATE zv_lan_wiring zv_simulator benchmark::benchmark)
target_compile_definitions(bench_link_status_frames PRIVATE ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The running main window with 500 simulated machines reporting at once.
add_executable(bench_link_storm ${CMAKE_CURRENT_LIST_DIR}/link_storm.cpp)
target_link_libraries(bench_link_storm PRIVATE zv_lan_wiring zv_simulator zv_bench_qt_main)
