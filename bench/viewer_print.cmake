# The design viewer's print: a million-stitch design on one page to a PDF file.
add_executable(bench_viewer_print ${CMAKE_CURRENT_LIST_DIR}/viewer_print.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
target_link_libraries(bench_viewer_print PRIVATE zv_widgets zv_bench_qt_main)
