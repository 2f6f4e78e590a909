# The LAN program's production reports: a full detailed history (4096 records) shown in the
# history window's grid model, and printed (207 pages) to a PDF file.
add_executable(bench_production_reports ${CMAKE_CURRENT_LIST_DIR}/production_reports.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/BenchFolder.h
                                        ${CMAKE_CURRENT_LIST_DIR}/SettledAllocator.h)
target_link_libraries(bench_production_reports PRIVATE zv_lan_production zv_bench_qt_main)
