# zorvolink's Needle selection on a million-stitch pattern of 250 colour blocks: the dialog
# opened (work copies, rows, panels, shown), and OK committing the work copies and writing the
# sidecar.
add_executable(bench_needle_dialog ${CMAKE_CURRENT_LIST_DIR}/needle_dialog.cpp)
target_link_libraries(bench_needle_dialog PRIVATE zv_serial_app zv_bench_qt_main)
