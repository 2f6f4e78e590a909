# The atomic file writer: one write of a machine log into folders of 10, 2,000 and 10,000 files.
add_executable(bench_file_write ${CMAKE_CURRENT_LIST_DIR}/file_write.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchFolder.h)
set_target_properties(bench_file_write PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_file_write PRIVATE zv_core benchmark::benchmark benchmark::benchmark_main)
