# The hoop check's arithmetic: the reload and redraw of a million-stitch pattern (plain, adjusted,
# 4 x 4 repeats) into the 320 x 320 view, and one arrow tick.
add_executable(bench_hoop_check ${CMAKE_CURRENT_LIST_DIR}/hoop_check.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
set_target_properties(bench_hoop_check PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_hoop_check PRIVATE zv_formats benchmark::benchmark benchmark::benchmark_main)
