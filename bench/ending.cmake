# Ending: the LAN program, as a process of its own with a full hall connected, ended by SIGTERM.
add_executable(bench_ending_hall ${CMAKE_CURRENT_LIST_DIR}/ending_hall.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchFolder.h)
set_target_properties(bench_ending_hall PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_include_directories(bench_ending_hall PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_ending_hall PRIVATE zv_simulator benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(bench_ending_hall PRIVATE ZV_LAN_PROGRAM="$<TARGET_FILE:ZORVOLAN>")
add_dependencies(bench_ending_hall ZORVOLAN)
