# The production report: the fixed-width reader on 100,000 rows of production text, and the
# longest time the event loop is held while zorvolink's production window waits for its reply.
add_executable(bench_production ${CMAKE_CURRENT_LIST_DIR}/production.cpp ${CMAKE_CURRENT_LIST_DIR}/EventLoopWait.h)
target_link_libraries(bench_production PRIVATE zv_serial_app zv_simulator zv_bench_qt_main)
