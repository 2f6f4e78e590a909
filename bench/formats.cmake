# Design formats: reading and writing a design of a million stitches in every form, and
# dialect detection on a large file.
add_executable(bench_formats ${CMAKE_CURRENT_LIST_DIR}/formats_readwrite.cpp)
set_target_properties(bench_formats PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_formats PRIVATE zv_formats benchmark::benchmark benchmark::benchmark_main)

# A folder of 5,000 designs read with and without sidecars.
add_executable(bench_formats_folder ${CMAKE_CURRENT_LIST_DIR}/formats_folder.cpp)
set_target_properties(bench_formats_folder PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_formats_folder PRIVATE zv_formats benchmark::benchmark benchmark::benchmark_main)
