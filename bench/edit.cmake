# The simple editor: one edit with its recount, and a revert, on a million-stitch design.
add_executable(bench_edit_session ${CMAKE_CURRENT_LIST_DIR}/edit_session.cpp)
set_target_properties(bench_edit_session PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_edit_session PRIVATE zv_formats benchmark::benchmark benchmark::benchmark_main)
