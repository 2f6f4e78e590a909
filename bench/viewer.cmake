# Design viewer drawing: a full redraw of a million-stitch design into the viewer's back buffer.
add_executable(bench_viewer_draw ${CMAKE_CURRENT_LIST_DIR}/viewer_draw.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
target_link_libraries(bench_viewer_draw PRIVATE zv_widgets benchmark::benchmark)
